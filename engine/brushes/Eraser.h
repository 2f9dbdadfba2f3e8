// Eraser: the renderer of the eraser tool, a wrapper around one Brush.
//
// On a drawing layer (main layer index above 0) the brush stamps into the
// render layer as usual and the eraser asks for the render layer's eraser
// compositing (`IsEraserNeeded`), which takes the stroke away from the
// layer below. On the paper layer (index 0) nothing is stamped into the
// render layer: the set-up paints the paper back into it
// (`WillRenderOnLayer`), the stroke is stamped into the alpha layer as a
// mask, and alpha mode 2 ("multiply") lets the mask reveal the paper.
// While wet paint waits to dry the inner brush is turned into a white brush
// (blend GL_ZERO, GL_ONE_MINUS_SRC_COLOR) that clears the wet paint; the
// preset's colours and blend factors come back, bit for bit, at the first
// stroke without wet paint.
//
// An eraser begins with its `Renderer` (one static operation table), so an
// `Eraser*` is a `Renderer*`. Ownership: the eraser owns its inner brush.
// GL thread, under the engine lock.
#pragma once

#include "brushes/Renderer.h"

#include <cstdint>

struct Brush;

struct Eraser {
    Renderer renderer;
    float savedColor[3];      // the brush's rgb while wetPaintMode is on
    int32_t savedBlendSrc;
    int32_t savedBlendDst;
    float savedTapColor[3];
    int32_t savedTapBlendSrc;
    int32_t savedTapBlendDst;
    bool wetPaintMode;        // the brush clears wet paint
    bool erasesDrawingLayer;  // the main layer was a drawing layer at the last dry set-up
    Brush* brush;             // owned
};

Eraser* Eraser_Alloc();        // null when it cannot be allocated
void* Eraser_Create();         // ObjectAllocator form
void Eraser_Free(void* eraser); // ObjectDeallocator; frees the inner brush; null does nothing
Brush* Eraser_GetBrush(Eraser* eraser);

// The set-up of a stroke or a tap: follows the wet paint (white clearing
// brush or the preset's brush back) and, when dry, notes whether the main
// layer is a drawing layer.
void Eraser_Setup(Eraser* eraser);
