// PsdChannel: decoding one channel's image data into an 8-bit plane.
//
// Takes the bytes of one channel data block (its 2-byte compression code
// first: 0 raw, 1 PackBits with per-row byte counts, 2 zip, 3 zip with
// per-row delta prediction) and the layer's width, height and depth (8 or 16
// bits). Fills `plane` with width x height bytes, rows top first; 16-bit
// samples are scaled to 8 bits with rounding. Every row count and every
// decoded size is checked against the block; the block itself is borrowed.
#pragma once

#include "psdparser/reader/PsdStatus.h"

#include <cstdint>
#include <vector>

namespace psdparser {

PsdStatus PsdChannel_Decode(const uint8_t* block, uint64_t block_size, int64_t width, int64_t height,
                            int depth, std::vector<uint8_t>* plane);

} // namespace psdparser
