// PsdImage: our PSD reader, the subset the layer-tree import needs.
//
// Loads a version 1 PSD file (not the large document format) in RGB or
// grayscale at 8 or 16 bits per channel: its canvas size and its layer
// records, bottom layer first, each with its pixels decoded from raw,
// PackBits, zip or predicted zip channel data. Layer records stored in a
// 16-bit file's 'Lr16' block are read as well. The image resources are
// skipped; the merged image is not decoded, only checked to be complete.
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
};

PsdStatus PsdImage_LoadFile(const char* path, PsdImage* image, const PsdLimits& limits = PsdLimits());
PsdStatus PsdImage_LoadMemory(const uint8_t* bytes, uint64_t size, PsdImage* image,
                              const PsdLimits& limits = PsdLimits());

} // namespace psdparser
