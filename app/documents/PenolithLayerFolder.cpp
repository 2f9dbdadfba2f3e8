/*
 * Turns a list of drawing layers into a folder of PNG files, with blend, opacity and visibility
 * spelled out in the file names. The files are first gathered in memory, so an encoding failure
 * ends the call before the disk is touched. Whether the path is already a folder then decides
 * between adding files to it and building a new one.
 */
#include "documents/PenolithLayerFolder.h"

#include "documents/PenolithImageData.h"
#include "documents/PenolithPackageFolder.h"

#include <cmath>
#include <filesystem>

const char* PenolithLayerFolder_BlendModeName(int32_t compositingMode)
{
    switch (compositingMode) {
    case 1:
        return "Multiply";
    case 2:
        return "Screen";
    default:
        return "Normal";
    }
}

std::string PenolithLayerFolder_FileName(int64_t index, int32_t compositingMode, double opacity, bool hidden)
{
    // llround has no usable result for NaN or infinity, so those count as 100. Index 2, mode 1,
    // opacity 35.5 and hidden give "Layer~2.Multiply.36.Hidden.png".
    long long percent = std::isfinite(opacity) ? std::llround(opacity) : 100;
    return "Layer~" + std::to_string(index) + "." + PenolithLayerFolder_BlendModeName(compositingMode) + "." +
           std::to_string(percent) + "." + (hidden ? "Hidden" : "Visible") + ".png";
}

bool PenolithLayerFolder_Write(const std::string& path, int64_t width, int64_t height,
                               const std::vector<PenolithLayerFolderLayer>& layers, std::string* error)
{
    PenolithPackageContents contents;
    foundation::Ref<foundation::Data> blank; // one transparent PNG serves every empty layer
    for (size_t i = 0; i < layers.size(); ++i) {
        const PenolithLayerFolderLayer& layer = layers[i];
        foundation::Ref<foundation::Data> bytes;
        if (layer.image) {
            bytes = PenolithImageData_PNG(layer.image);
        } else {
            // The bounds keep the casts to int in range and limit the memory taken. Outside them
            // blank stays null, so a layer without an image fails the export, while layers with
            // images do not depend on width and height.
            if (!blank && width > 0 && height > 0 && width <= 16384 && height <= 16384) {
                QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
                if (!pixels.isNull()) {
                    pixels.fill(Qt::transparent);
                    foundation::Ref<kit::Image> image = kit::Image::Make(pixels);
                    blank = PenolithImageData_PNG(image.Get());
                }
            }
            bytes = blank;
        }
        std::string name = PenolithLayerFolder_FileName(static_cast<int64_t>(i), layer.compositingMode,
                                                        layer.opacity, layer.hidden);
        if (!bytes) {
            if (error)
                *error = "cannot encode " + name;
            return false;
        }
        contents.files.push_back({name, bytes});
    }
    // Over a folder that exists, the layer files join what it holds (the
    // person chose the folder, not to empty it); otherwise the folder is made
    // beside and moved into place whole.
    std::error_code ignored;
    // A check that fails answers false, so the call goes on to the whole-folder write, which
    // reports its own error.
    if (std::filesystem::is_directory(path, ignored))
        return PenolithPackageFolder_WriteFilesInto(contents.files, path, error);
    return PenolithPackageFolder_Write(contents, path, error);
}
