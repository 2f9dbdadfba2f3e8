// PsdLimits: the caps the PSD reader and the layer tree hold a file to.
//
// Every size read from a file is checked against these before anything is
// allocated. `pixel_budget_bytes` bounds the decoded pixels of one file (a
// small file can claim large compressed layers); the fuzz target lowers it.
#pragma once

#include <cstdint>

namespace psdparser {

inline constexpr int64_t kPsdMaxDimension = 30000;   // canvas and layer sides
inline constexpr int kPsdMaxChannels = 56;           // header and per layer
inline constexpr int kPsdMaxLayers = 8000;           // layer records per file
inline constexpr int kPsdMaxNestingDepth = 8;        // groups inside groups

struct PsdLimits {
    int64_t max_dimension = kPsdMaxDimension;
    int max_channels = kPsdMaxChannels;
    int max_layers = kPsdMaxLayers;
    int max_nesting_depth = kPsdMaxNestingDepth;
    uint64_t pixel_budget_bytes = uint64_t(16) << 30;  // decoded 0xAARRGGBB words
};

} // namespace psdparser
