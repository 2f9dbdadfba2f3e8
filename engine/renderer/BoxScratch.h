// BoxScratch: one work layer kept for drawing a small box of a large layer.
//
// What a draw into a framebuffer costs on a tiling rasteriser (llvmpipe)
// grows with the framebuffer's size, not with the area drawn: a stroke's
// commit drawn into a 4096 x 4096 scratch pays for its 4096 tiles even when
// the stroke's box covers a few dozen. A box-sized scratch costs the box.
// The layer is kept between uses (making a texture per commit would cost
// about as much as it saves) and grows to the largest box asked for, within
// BoxScratch_MaximumPixels; a larger box gets none, and the caller draws as
// it would without.
//
// Ownership: the module owns the layer; BoxScratch_TearDown frees it (with
// the document). Engine thread, GL context current.
#pragma once

#include <cstdint>

struct Layer;

// Set (by tests) to answer no scratch at all: the reference the kept
// scratch's results are compared with.
extern bool boxScratchDisabled;

// A quarter of a 4096 x 4096 layer.
constexpr int64_t BoxScratch_MaximumPixels = int64_t{1} << 22;

// A transparent-backed layer at least width x height pixels (its pixels are
// whatever the last use left), or null when the box is empty, above the
// limit, or no layer can be made.
Layer* BoxScratch_Get(int32_t width, int32_t height);
void BoxScratch_TearDown();
