// PixelBlur: an in-place gaussian blur of an RGBA byte buffer on the CPU.
//
// Two separable passes through a float buffer of the caller's size; taps
// beyond an edge read the edge pixel. Each channel is blurred on its own
// (premultiplied buffers stay consistent). Plain CPU code, any thread; the
// caller owns the buffer.
#pragma once

#include <cstdint>

// Kernel radius r = ceil(2 sigma); sigma 0 (or any r below 1) copies the
// buffer through the float pass unchanged. pixels: width x height x 4
// bytes. Refuses (logged, buffer untouched) sizes below 1, a negative or
// non-finite sigma and a radius above PixelBlur_MaxRadius.
void DrawingRenderer_BlurPixels(uint8_t* pixels, int32_t width, int32_t height, float sigma);

constexpr int32_t PixelBlur_MaxRadius = 4096;
