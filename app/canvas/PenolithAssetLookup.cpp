/*
 * Resolves an asset path by trying it as given, then under the resource folder, accepting regular
 * files only.
 */
#include "canvas/PenolithAssetLookup.h"

#include "foundation/StandardDirectories.h"

#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string PenolithAssetLookup_Locate(const std::string& path)
{
    if (path.empty())
        return std::string();
    if (IsRegularFile(path))
        return path;
    std::string resources = foundation::ResourcesDirectory();
    // Without a resource folder the candidate stays empty, which IsRegularFile rejects; a bare
    // "/assets/" prefix would search from the root.
    std::string inAssets = resources.empty() ? std::string() : resources + "/assets/" + path;
    return IsRegularFile(inAssets) ? inAssets : std::string();
}
