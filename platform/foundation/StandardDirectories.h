// StandardDirectories: where the user's and the process's folders are.
//
//   DocumentsDirectory  the XDG documents directory: $XDG_DOCUMENTS_DIR, else
//                       XDG_DOCUMENTS_DIR in $XDG_CONFIG_HOME/user-dirs.dirs
//                       (~/.config when unset), else ~/Documents.
//   CachesDirectory     $XDG_CACHE_HOME/penolith, else ~/.cache/penolith.
//   ConfigDirectory     $XDG_CONFIG_HOME/penolith, else ~/.config/penolith
//                       (where the user defaults live).
//   TemporaryDirectory  one private folder per process, made on first use
//                       with mkdtemp (mode 0700) under $TMPDIR or /tmp, and
//                       removed with its contents when the process exits.
//                       Empty when it cannot be made.
//   ResourcesDirectory  found from the executable's path: the first existing
//                       of <bin>/../resources (the build tree) and
//                       <bin>/../share/penolith (an installation). Empty when
//                       neither exists; callers may have a fallback of their own.
// Answers are absolute paths without a trailing slash; none of the folders is
// created except the temporary one. Thread-safe.
#pragma once

#include "foundation/Export.h"

#include <string>

namespace foundation {

FOUNDATION_API std::string HomeDirectory();
FOUNDATION_API std::string DocumentsDirectory();
FOUNDATION_API std::string CachesDirectory();
FOUNDATION_API std::string ConfigDirectory();
FOUNDATION_API std::string TemporaryDirectory();
FOUNDATION_API std::string ResourcesDirectory();

} // namespace foundation
