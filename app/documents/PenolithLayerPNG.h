// PenolithLayerPNG: a layer's pixels as the PNG file a package stores.
//
// `PenolithLayerPNG_Encode` takes premultiplied RGBA rows (the first row is
// the top of the image, `bytesPerRow` apart) and writes an 8-bit RGBA PNG of
// straight (un-premultiplied) colour, rounded so that premultiplying it again
// gives back the same bytes; a transparent pixel is written as 0, 0, 0, 0.
// `level` is the zlib level (0 .. 9) and `filter` the row filter libpng
// applies before compressing (adaptive tries every filter on every row).
// False, with `png` emptied, when the
// size is not one a PNG can have or the encoder fails (out of memory).
//
// Safe to call from several threads at once, each with its own output: the
// save encodes its layers in parallel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PenolithLayerPNGFilter { Adaptive, None, Sub, Up, Paeth };

// What the save writes layers with: the sweep of the file benchmark showed
// it as the best trade of time for size on painted layers.
constexpr int PenolithLayerPNGLevel = 1;
constexpr PenolithLayerPNGFilter PenolithLayerPNGSaveFilter = PenolithLayerPNGFilter::Up;

bool PenolithLayerPNG_Encode(const uint8_t* premultiplied, int64_t width, int64_t height, size_t bytesPerRow,
                             int level, PenolithLayerPNGFilter filter, std::vector<uint8_t>* png);
