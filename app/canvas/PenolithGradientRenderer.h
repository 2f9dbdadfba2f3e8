// PenolithGradientRenderer: paints the fill tool's gradients into an RGBA
// buffer, pixel by pixel.
//
// The buffer is 8-bit sRGB R, G, B, A with premultiplied alpha, 4 × width
// bytes a row, and is read the way a bitmap context with y upwards lays out
// its memory: the first row in memory is the top of a picture whose
// coordinates count y upwards from the bottom edge. The two points of a
// drawing are given in those coordinates (pixel (x, row) has its centre at
// (x + 0.5, height − row − 0.5)). The engine takes such a buffer with its
// first row as its texture's first row, so positions measured from the top
// of the drawing come out where they were pressed.
//
// Kinds:
//   Linear     c0 at `from`, c1 at `to`, the ramp along the axis between
//              them, each colour extended beyond its end;
//   Radial     c0 at the centre `from`, c1 at the distance of `to` and
//              beyond;
//   DotScreen  a black-to-white ramp from `from` to `to`, halftoned into
//              dots `dotWidth` pixels apart (the screen turned by
//              `dotAngle` about `dotCenter`, edges as sharp as
//              `dotSharpness`), used as a mask: c0 where it is black (the
//              dots), c1 where it is white.
// Colours are unpremultiplied sRGB, components clamped to 0..1, blended
// component-wise and premultiplied on writing. A drawing whose two points
// coincide has no axis and leaves the buffer clear, as does one with a
// point or colour that is not a number.
#pragma once

#include "kit/Color.h"
#include "kit/Geometry.h"

#include <cstdint>

enum class PenolithGradientKind { Linear, Radial, DotScreen };

struct PenolithGradientDrawing {
    PenolithGradientKind kind = PenolithGradientKind::Linear;
    kit::Point from;
    kit::Point to;
    kit::Color c0;
    kit::Color c1;
    // Dot screen only; a width below one pixel is taken as one pixel.
    double dotWidth = 1.0;
    double dotAngle = 0.0; // radians
    kit::Point dotCenter;
    double dotSharpness = 0.95;
};

// Clears the width × height buffer (4 × width bytes a row), then paints the
// drawing into it. Nothing for a size that is not positive or a null buffer.
void PenolithGradient_Render(uint8_t* rgba, int width, int height, const PenolithGradientDrawing& drawing);
