// PsdImage: our PSD reader, the subset the layer-tree import needs.
//
// Loads a version 1 PSD file (not the large document format) in RGB or
// grayscale at 8 or 16 bits per channel: its canvas size and its layer
// records, bottom layer first, each with its pixels decoded from raw,
// PackBits, zip or predicted zip channel data. Layer records stored in a
// 16-bit file's 'Lr16' block are read as well. The image resources are
// skipped. The merged image is checked to be complete; it is decoded only
// for a file without layer records (a flat picture, as many exporters
// write one), into `merged_image`, with the fourth channel of an RGB file
// (the second of a grayscale one) as its transparency.
//
// Every length is checked against its section and the file; sizes are
// computed in 64 bits; the caps of `PsdLimits` bound the canvas and layer
// sides, channels, layer count, group nesting and decoded pixels. A refused
// file leaves `image` empty and answers the status of the first fault.
// The caller owns the `PsdImage`; it owns all that it holds.
#pragma once

#include "psdparser/reader/PsdLayerRecord.h"
#include "psdparser/reader/PsdLimits.h"
#include "psdparser/reader/PsdStatus.h"

#include <cstdint>
#include <vector>

namespace psdparser {

enum PsdColorMode : int { PsdColorModeGrayscale = 1, PsdColorModeRGB = 3 };

struct PsdImage {
    int32_t width = 0;
    int32_t height = 0;
    int channels = 0;
    int depth = 0;
    int color_mode = 0;
    std::vector<PsdLayerRecord> layers;  // bottom first
    // width x height words 0xAARRGGBB, rows top first, colour straight;
    // empty unless the file has no layer records.
    std::vector<uint32_t> merged_image;
};

PsdStatus PsdImage_LoadFile(const char* path, PsdImage* image, const PsdLimits& limits = PsdLimits());
PsdStatus PsdImage_LoadMemory(const uint8_t* bytes, uint64_t size, PsdImage* image,
                              const PsdLimits& limits = PsdLimits());

} // namespace psdparser
