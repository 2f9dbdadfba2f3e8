/*
 * Turns raw RGBA pixels into a PNG through the engine's codec and writes it beside the resources
 * folder, reporting success only if encoding, writing and closing all worked.
 */
#include "support/BuildFolderPicture.h"

#include "runtime/AssetManager.h"
#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>

#include <cstdio>

std::string BuildFolderPicture_Write(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
{
    RawImageData image = {static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                          static_cast<int32_t>(rgba.size()), GL_RGBA, const_cast<uint8_t*>(rgba.data())};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    std::string resources = AssetManager_GetResourcesDirectory();
    // Cuts after the last slash: "/b/resources" and "a.png" give "/b/a.png".
    std::string path = resources.substr(0, resources.rfind('/') + 1) + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && png.bytes && std::fwrite(png.bytes, 1, png.length, file) == size_t(png.length);
    // fclose comes first in the condition so the file is closed even after a failed write.
    if (file)
        ok = std::fclose(file) == 0 && ok;
    Textures_ReleasePNGData(&png);
    return ok ? path : std::string();
}
