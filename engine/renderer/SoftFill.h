// SoftFill: pixel helpers for a soft-edged fill: the coverage of a sample
// against a reference colour, one row's contiguous segment written into a
// mask with that coverage, and the widening of a mask.
//
// No engine code calls these yet; they are kept for hosts and tools that
// build soft fills. Buffers are the caller's: pixels and masks are RGBA
// words (4 bytes, red first, premultiplied pixels), `width` words a row.
// Plain CPU code, any thread.
#pragma once

#include <cstdint>

// Coverage 0 .. 1 of sample against reference (un-premultiplied floats 0 ..
// 1). The difference d is the alpha difference when alphaOnly, else the
// largest of the red, green and blue differences, a sample of alpha 0 then
// covering nothing. tolerance > 0: full coverage up to d = tolerance, a
// linear ramp down to none at 1.5 x tolerance; tolerance <= 0: 1 when d <=
// tolerance, else 0.
float DrawingRenderer_PixelDifference(const float reference[4], const float sample[4], bool alphaOnly,
                                      float tolerance);

// The segment of row y around column x whose pixels cover the reference:
// writes each pixel's coverage byte (also the 0 of the cells that end the
// segment) into all four bytes of its mask word, and in alphaOnly mode
// (any coverage counts as full) two more cells of 255 beyond each end.
// Answers false, writing nothing, when pixel x covers nothing or x lies
// outside 0 .. width - 1; otherwise *left and *right get the first columns
// outside the segment. pixels and mask must hold row y. The eighth argument
// is not used.
bool DrawingRenderer_FindContiguousSegment(const float reference[4], const uint32_t* pixels, uint32_t* mask,
                                           int32_t width, bool alphaOnly, int32_t x, float tolerance, float unused,
                                           int32_t y, int32_t* left, int32_t* right);

// Widens a 0/255 mask (width x height words) by one pixel in all eight
// directions per pass, two passes: a 3 x 3 gaussian over each word's first
// byte, mask into scratch (the caller's, same size) and back; an outside
// neighbour reads the edge cell. A cell is filled (all bytes 255) when the
// weighted sum of bytes exceeds 0.5.
void DrawingRenderer_FloodFillBlur(uint32_t* mask, uint32_t* scratch, int32_t height, int32_t width);
