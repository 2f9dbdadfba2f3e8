// RenderLayerScissor: a dirty rectangle in layer points as a GL scissor box,
// on the bound layer or on the screen.
//
// The rectangle is clamped to the main layer, its corners rounded outwards
// to whole screen points through the drawing frame (pan and zoom), and a
// margin of one point and one pixel kept on every side, so that antialiased
// stamp edges are never cut. `RectNull` means no scissor: Begin enables
// none and End disables none.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct ScissorBox {
    int32_t x, y, width, height; // pixels, y from the bottom
};

// The box for rect, with the main layer's size (pixels), frame and bounds,
// the content scale and, on the screen, the screen height in pixels.
ScissorBox RenderLayerScissor_Box(bool toScreen, Rect rect, Point layerPixels, Rect frame, Rect bounds,
                                  Point scale, float screenHeight);

// The box DrawingRenderer_BeginScissor would set for rect; false (and no
// box) for RectNull or without a main layer.
bool DrawingRenderer_ScissorBox(bool toScreen, Rect rect, ScissorBox* box);
void DrawingRenderer_BeginScissor(bool toScreen, Rect rect);
void DrawingRenderer_EndScissor(Rect rect);
