// PenolithAssetLookup: where a bundle-relative asset path (a brush preset
// file, a tip image) is found on disk.
//
// The path itself, relative to the process's working directory, when a
// regular file is there; otherwise the path under the "assets" folder of the
// application's resources (foundation::ResourcesDirectory); otherwise none
// (an empty string). No caching: every call looks again.
#pragma once

#include <string>

std::string PenolithAssetLookup_Locate(const std::string& path);
