/*
 * Turns an image name into an asset path, has the asset lookup locate it, and loads a new image
 * from the path found.
 */
#include "panels/tools/PenolithImageResource.h"

#include "canvas/PenolithAssetLookup.h"

std::string PenolithImageResource_AssetPath(std::string_view name)
{
    return "images/" + std::string(name) + ".png";
}

foundation::Ref<kit::Image> PenolithImageResource_Named(std::string_view name)
{
    if (name.empty())
        return nullptr;
    std::string path = PenolithAssetLookup_Locate(PenolithImageResource_AssetPath(name));
    return path.empty() ? nullptr : kit::Image::MakeFromFile(path);
}
