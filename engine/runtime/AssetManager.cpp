/*
 * Turns an asset name into the contents of a file: the name is tried as given and then under a
 * list of root folders, and the first regular file found is read. The setters store their values
 * in one process-wide Settings record under its mutex, and a lookup that gets past the plain name
 * builds its candidate list afresh from that record, so a changed setting takes effect with the
 * next such lookup. The loaded data travels to the caller inside an AssetData record, which
 * AssetManager_ReleaseAssetData empties again.
 */
#include "runtime/AssetManager.h"

#include "runtime/Log.h"

#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"

#include <climits>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using foundation::Ref;
using foundation::String;

namespace {

struct Settings {
    std::mutex mutex;
    Ref<String> cachesDirectory;
    Ref<String> documentsDirectory;
    Ref<String> category;
    std::string resourcesOverride;
};

Settings& CurrentSettings()
{
    static Settings* settings = new Settings(); // lives for the process
    return *settings;
}

// The setting must be a field of CurrentSettings(), since that record's mutex is the one held
// here. Callers take the field's address before the lock, but its content is touched only under
// it.
void Keep(Ref<String>* setting, HostObject value)
{
    Settings& settings = CurrentSettings();
    std::lock_guard<std::mutex> guard(settings.mutex);
    *setting = foundation::RetainRef(foundation::As<String>(value));
}

// Compares whole components between slashes, so "a/../b" matches while "a..b" does not. The loop
// may run once with start equal to the size, for an empty last component; beyond that substr would
// throw.
bool HasParentComponent(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a regular file counts, while folders and devices
    // do not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string Join(std::string_view base, std::string_view component)
{
    return foundation::PathByAppendingComponent(base, component);
}

// The candidates of steps 2 to 4, in order.
std::vector<std::string> RootedCandidates(const char* path)
{
    // Must come before the lock: AssetManager_GetResourcesDirectory takes the same mutex, which is
    // not recursive, so calling it later would deadlock.
    const std::string resources = AssetManager_GetResourcesDirectory();
    Settings& settings = CurrentSettings();
    std::lock_guard<std::mutex> guard(settings.mutex);
    std::vector<std::string> candidates;
    std::string base;
    if (settings.cachesDirectory) {
        base = std::string(settings.cachesDirectory->View());
        if (settings.category)
            base = Join(base, settings.category->View());
    } else {
        // The category subdivides the caches directory alone and has no effect in this branch.
        base = foundation::DocumentsDirectory();
    }
    candidates.push_back(Join(base, path));
    if (settings.documentsDirectory)
        candidates.push_back(Join(Join(settings.documentsDirectory->View(), "assets"), path));
    candidates.push_back(Join(Join(resources, "assets"), path));
    return candidates;
}

} // namespace

void AssetManager_Configure(JNIEnv*, HostObject)
{
}

void AssetManager_SetCachesDirectory(HostObject path)
{
    Keep(&CurrentSettings().cachesDirectory, path);
}

void AssetManager_SetDocumentsDirectory(HostObject path)
{
    Keep(&CurrentSettings().documentsDirectory, path);
}

void AssetManager_SetCategory(HostObject name)
{
    Keep(&CurrentSettings().category, name);
}

void AssetManager_SetResourcesDirectory(const char* path)
{
    Settings& settings = CurrentSettings();
    std::lock_guard<std::mutex> guard(settings.mutex);
    settings.resourcesOverride = path ? path : "";
}

std::string AssetManager_GetResourcesDirectory()
{
    {
        Settings& settings = CurrentSettings();
        std::lock_guard<std::mutex> guard(settings.mutex);
        if (!settings.resourcesOverride.empty())
            return settings.resourcesOverride;
    }
    std::string found = foundation::ResourcesDirectory();
    return found.empty() ? std::string(PENOLITH_RESOURCES_DIR) : found;
}

AssetData AssetManager_GetAssetData(const char* path)
{
    AssetData asset = {0, nullptr, nullptr};
    if (!path)
        return asset;
    if (path[0] != '/' && HasParentComponent(path)) {
        Log(0, "AssetManager", "AssetManager_GetAssetData: refused asset name \"%s\" (\"..\" component)\n", path);
        return asset;
    }
    std::string chosen;
    if (IsRegularFile(path)) {
        chosen = path;
    } else {
        for (const std::string& candidate : RootedCandidates(path)) {
            if (IsRegularFile(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    if (chosen.empty())
        return asset;
    Ref<foundation::Data> data = foundation::Data::MakeWithContentsOfFile(chosen.c_str());
    if (!data)
        return asset;
    // The record's length field is an int32_t, so a larger file is refused here rather than cut
    // off by the cast below.
    if (data->Length() > static_cast<size_t>(INT32_MAX)) {
        Log(0, "AssetManager", "AssetManager_GetAssetData: \"%s\" is too large (%zu bytes)\n", chosen.c_str(),
            data->Length());
        return asset;
    }
    asset.length = static_cast<int32_t>(data->Length());
    // bytes points into the data object; Detach then moves the local reference into the record, so
    // the object outlives this function.
    asset.bytes = data->Bytes();
    asset.data = data.Detach();
    return asset;
}

void AssetManager_ReleaseAssetData(AssetData* asset)
{
    if (!asset)
        return;
    // Clearing the record after the release makes a second call on the same record harmless.
    if (asset->data)
        asset->data->Release();
    *asset = AssetData{0, nullptr, nullptr};
}
