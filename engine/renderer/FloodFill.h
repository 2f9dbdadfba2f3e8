// FloodFill: the region of a layer connected to a seed pixel, as a mask.
//
// Pixels are RGBA bytes, premultiplied, 4 per pixel, rows bottom-up as GL
// reads a layer back; read as a little-endian word, red is bits 0-7 and
// alpha bits 24-31. A mask is W x H words parallel to the pixels: 0 is not
// filled, 0xFFFFFFFF filled; the caller allocates it zero-filled (any
// non-zero word counts as already filled) and owns it.
//
// The scanline fill is 4-connected and keeps its pending spans on a heap
// stack of unsigned (x << 16 | y) words that starts at 2048 entries and
// doubles; columns and rows must stay below 65536, so larger images are
// refused (logged). Every size and position is checked before a byte is
// read: nothing here reads outside the buffers it is given.
//
// FloodFill reads the layer back through GL (engine thread, GL context
// current); the other functions are plain CPU code.
#pragma once

#include "runtime/Geometry.h"

#include <cstddef>
#include <cstdint>

struct Layer;

// Largest width or height the stack's 16-bit halves can address.
constexpr int32_t FloodFill_MaxSide = 65536;

// Tolerances of the bucket fill: a transparent seed takes pixels fainter
// than 7 %, a coloured one pixels whose un-premultiplied channels differ by
// less than 5 %.
constexpr float FloodFill_TransparentTolerance = 0.07f;
constexpr float FloodFill_ColorTolerance = 0.05f;

// Fills mask (W x H words for the layer's width and height truncated,
// zero-filled by the caller) with the region of layer connected to point
// (layer pixels from the top left, clamped to the layer). The layer is read
// back once. A transparent seed widens the region by one pixel, so it
// slides under anti-aliased outlines. Answers whether the seed pixel was
// fully transparent; false, mask untouched, when the layer has no pixels or
// is larger than FloodFill_MaxSide, or memory runs out (logged). The third
// argument is not used (callers pass null).
bool DrawingRenderer_FloodFill(uint32_t* mask, Layer* layer, void* unused, Point point);

// Scanline fill of pixels (width x height) from (x, y) into mask. Refuses
// (logged, nothing written) sizes outside 1 .. FloodFill_MaxSide and a seed
// outside the image.
void DrawingRenderer_FloodFillScanline(const uint32_t* pixels, uint32_t* mask, int32_t width, int32_t height,
                                       int32_t x, int32_t y, float tolerance, uint32_t seed);

// Whether pixel belongs to the region of seed: for a transparent seed any
// pixel whose alpha / 255 is below tolerance; otherwise an opaque-enough
// pixel whose un-premultiplied red, green and blue each differ from the
// seed's by less than tolerance (alpha is not compared).
bool DrawingRenderer_FloodFillTest(uint32_t pixel, uint32_t seed, float tolerance);

// The seed word as the fill compares it: partly transparent colours are
// un-premultiplied (channel * (255 / alpha) kept to 8 bits) with alpha 255;
// transparent and opaque words are unchanged.
uint32_t FloodFill_SeedWord(uint32_t pixel);

// Widens a 0/255 mask by one pixel in all eight directions: a cell becomes
// filled when it or a neighbour inside the image has a first byte of 128 or
// more. scratch: width x height words of the caller's.
void FloodFill_Dilate(uint32_t* mask, uint32_t* scratch, int32_t width, int32_t height);
