/*
 * Finds the application's resource files and answers values from its Info.plist. One process-wide
 * state, guarded by a mutex, holds the folder override and the dictionary read from the current
 * folder. Setting the folder drops that dictionary, and the next lookup reads it again from the
 * new place. The key lookups build on each other: string on object, object on dictionary.
 */
#include "foundation/Bundle.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Dictionary.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"

#include <sys/stat.h>

#include <mutex>

namespace foundation {

namespace {

struct BundleState {
    std::mutex lock;
    std::string overrideDirectory;
    Ref<Dictionary> info; // null until read for the current folder
};

BundleState& State()
{
    static BundleState state;
    return state;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The caller must hold state.lock. Bundle_InfoDictionary comes here because calling
// Bundle_ResourcesDirectory would lock the same non-recursive mutex twice.
std::string ResourcesDirectoryLocked(BundleState& state)
{
    return state.overrideDirectory.empty() ? ResourcesDirectory() : state.overrideDirectory;
}

Ref<Dictionary> ReadInfo(const std::string& resources)
{
    if (resources.empty())
        return Dictionary::Make();
    std::string path = PathByAppendingComponent(resources, "Info.plist");
    if (!IsRegularFile(path))
        return Dictionary::Make();
    std::string error;
    Ref<Object> root = PropertyList_ReadFile(path.c_str(), &error);
    if (Dictionary* dictionary = As<Dictionary>(root.Get()))
        return RetainRef(dictionary);
    ConsoleLog("Bundle: %s is no readable dictionary (%s)", path.c_str(), error.empty() ? "not a dictionary" : error.c_str());
    // The caller caches this empty dictionary like a real one, so the failure is not logged again
    // at the next lookup.
    return Dictionary::Make();
}

} // namespace

std::string Bundle_ResourcesDirectory()
{
    BundleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return ResourcesDirectoryLocked(state);
}

void Bundle_SetResourcesDirectory(const std::string& path)
{
    BundleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.overrideDirectory = path;
    state.info.Reset();
}

std::string Bundle_PathForResource(std::string_view name, std::string_view type, std::string_view subdirectory)
{
    if (name.empty())
        return {};
    std::string resources = Bundle_ResourcesDirectory();
    if (resources.empty())
        return {};
    std::string file(name);
    // Name "round", type "png" and subdirectory "brushes" lead to brushes/round.png under the
    // resources folder; an empty type adds no dot.
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    std::string folder = subdirectory.empty() ? resources : PathByAppendingComponent(resources, subdirectory);
    std::string path = PathByAppendingComponent(folder, file);
    return IsRegularFile(path) ? path : std::string();
}

Ref<Dictionary> Bundle_InfoDictionary()
{
    BundleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The read happens under the lock, so concurrent first callers wait for one result.
    if (!state.info)
        state.info = ReadInfo(ResourcesDirectoryLocked(state));
    return state.info;
}

Ref<Object> Bundle_ObjectForInfoKey(std::string_view key)
{
    Ref<Dictionary> info = Bundle_InfoDictionary();
    // The value gets a reference of its own, since a folder change on another thread may release
    // the dictionary.
    return RetainRef(info ? info->ObjectForKey(key) : nullptr);
}

std::string Bundle_StringForInfoKey(std::string_view key, std::string_view fallback)
{
    Ref<Object> value = Bundle_ObjectForInfoKey(key);
    if (const String* text = As<String>(value.Get()))
        return std::string(text->View());
    return std::string(fallback);
}

} // namespace foundation
