// Bundle: the application's resources (the build tree's `resources/` or the
// installed `share/penolith`) and the information property list inside them.
//
// The resources folder is foundation::ResourcesDirectory (found from the
// executable's path) unless Bundle_SetResourcesDirectory points elsewhere
// (tests, or a setting). Bundle_PathForResource answers the full path of an
// existing regular file "<resources>/<subdirectory>/<name>.<type>" (type and
// subdirectory may be empty), or an empty string. The information property
// list is "<resources>/Info.plist", read on first use and kept until the
// resources folder changes; a missing or unreadable one reads as empty
// (logged once). Answers are shared objects: read them, do not change them.
// Thread-safe.
#pragma once

#include "foundation/Export.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include <string>
#include <string_view>

namespace foundation {

class Dictionary;

FOUNDATION_API std::string Bundle_ResourcesDirectory();
// An empty path returns to foundation::ResourcesDirectory.
FOUNDATION_API void Bundle_SetResourcesDirectory(const std::string& path);

FOUNDATION_API std::string Bundle_PathForResource(std::string_view name, std::string_view type,
                                                  std::string_view subdirectory = {});

// The information property list (an empty dictionary when there is none).
FOUNDATION_API Ref<Dictionary> Bundle_InfoDictionary();
// A value of the information property list; null when missing.
FOUNDATION_API Ref<Object> Bundle_ObjectForInfoKey(std::string_view key);
// A string value of the information property list; `fallback` when missing
// or not a string.
FOUNDATION_API std::string Bundle_StringForInfoKey(std::string_view key, std::string_view fallback = {});

} // namespace foundation
