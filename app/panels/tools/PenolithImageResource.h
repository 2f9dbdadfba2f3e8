// PenolithImageResource: the application's images looked up by name, as
// interface files name them ("tip.02.on", "Import.Resize").
//
// A name is the file "images/<name>.png" of the assets (found as
// PenolithAssetLookup finds assets: relative to the working directory, else
// under the resources' "assets" folder). No caching: every call reads the
// file again. Null when there is no such file or it is no image.
#pragma once

#include "foundation/Ref.h"
#include "kit/Image.h"

#include <string>
#include <string_view>

// The asset path of a named image: "images/<name>.png".
std::string PenolithImageResource_AssetPath(std::string_view name);
foundation::Ref<kit::Image> PenolithImageResource_Named(std::string_view name);
