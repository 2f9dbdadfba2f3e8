// ImageCatalogue: every image the generator makes, by its asset path.
//
// An entry names the asset path (relative to the assets root, as presets
// and the engine name it), its size, its kind (grey or RGB) and its painter.
// A mipmapped entry's path ends in "mipmap0.png"; it also makes the levels
// "mipmap1.png" ... down to 1 x 1, each half the size of the one before and
// painted at that size, which the engine loads as the texture's explicit
// mip levels.
//
// Generation is deterministic: the same catalogue gives the same bytes on
// every run.
#pragma once

#include "imagegen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

struct ImageCatalogueEntry {
    const char* path;
    int width;
    int height;
    int channels; // 1 grey (alpha texture), 3 RGB, 4 RGBA (interface pictures)
    bool mipmapped;
    void (*paint)(Raster* raster);
};

struct GeneratedImage {
    std::string path;          // asset path
    Raster raster;
    std::vector<uint8_t> png;  // the encoded file
};

// The catalogue's entries, in a fixed order (the table lives for the
// process).
const std::vector<ImageCatalogueEntry>& ImageCatalogue_Entries();
// The asset paths of an entry: its own, then its mip levels.
std::vector<std::string> ImageCatalogue_PathsOf(const ImageCatalogueEntry& entry);
// The entry that makes the asset path (mip levels included); null when none
// does. The answer's size is that of level 0.
const ImageCatalogueEntry* ImageCatalogue_Find(const std::string& path);
// Paints and encodes every image, mip levels included, in catalogue order.
// An image that fails to encode has an empty png.
std::vector<GeneratedImage> ImageCatalogue_Generate();
// Writes every image under folder (made with its sub-folders when missing).
// Answers false and tells why on standard error when something can't be
// written.
bool ImageCatalogue_WriteAll(const std::string& folder);
