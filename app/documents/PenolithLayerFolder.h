// PenolithLayerFolder: the layer export of a drawing, a folder holding one
// PNG file per engine layer, named "Layer~<i>.<blend>.<opacity>.<visibility>.png":
//   i           the layer index in decimal, 0 the bottom layer;
//   blend       "Multiply" for CompositingMode 1, "Screen" for 2, "Normal"
//               for every other mode;
//   opacity     the percent rounded to the nearest whole number, halves away
//               from zero ("100", "36");
//   visibility  "Hidden" or "Visible".
// A layer the engine gave no pixels for (an empty layer) is written as a
// fully transparent PNG of the document size, so every index has its file.
//
// The folder is written whole or not at all (PenolithPackageFolder.h): what
// was at the path before is replaced only once every file is in place.
// Images are borrowed for the call; holds no state.
#pragma once

#include "documents/PenolithLayerImage.h"

#include <cstdint>
#include <string>
#include <vector>

using PenolithLayerFolderLayer = PenolithLayerImage;

const char* PenolithLayerFolder_BlendModeName(int32_t compositingMode);
std::string PenolithLayerFolder_FileName(int64_t index, int32_t compositingMode, double opacity, bool hidden);

// False with a one-line reason in `error` (may be null) when the folder could
// not be written or an image could not be encoded.
bool PenolithLayerFolder_Write(const std::string& path, int64_t width, int64_t height,
                               const std::vector<PenolithLayerFolderLayer>& layers, std::string* error);
