// FilePath: the path rules of the layer export.
//
// `file_path_in_folder` joins a folder and a file name with a new extension:
// the folder, "/" unless it already ends with one, then the file name's last
// component (after the last "/", or failing that the last "\") with
// everything after its last "." replaced by the extension, or "." and the
// extension appended when it has none.
//
// `FolderName_FromGroupName` makes a group's name into one path component
// that stays inside its parent: never empty, "." or "..", no "/", valid
// UTF-8, at most 255 bytes, and not ending in ".png" or ".plist" (so that it
// never takes the place of an exported file or of layers.plist; such a name
// gets "_" appended). A name that already meets these is kept as it is.
#pragma once

#include <string>

namespace psdparser {

std::string file_path_in_folder(const std::string& folder, const std::string& file_name,
                                const std::string& extension);

// `name` may be null.
std::string FolderName_FromGroupName(const char* name);

} // namespace psdparser
