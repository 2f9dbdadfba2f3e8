// DualBrush: a renderer of two Brushes, a mask brush and a colour brush.
//
// With alpha mode 2 or above the alpha brush stamps the stroke's mask into
// the render layer's alpha layer (on buffer set 1) while the colour brush
// paints the render layer; the render layer then combines with its alpha
// layer by that alpha mode. With alpha mode 0 or 1 the alpha brush alone
// paints, like a plain brush. For the mask pass the alpha brush's blend
// factors are replaced (white with GL_ONE, GL_ONE_MINUS_SRC_COLOR for modes
// 2 to 9, its own colour with GL_ONE, GL_ONE_MINUS_SRC_ALPHA for 10 and 11);
// the preset's factors are saved once and put back at every stroke that
// starts with alpha mode 0 or 1. Layer selection, alpha lock and the eraser
// switch change the alpha mode between strokes.
//
// A dual brush begins with its `Renderer` (one static operation table), so
// a `DualBrush*` is a `Renderer*`. Ownership: the dual brush owns both
// brushes and its state and dependency lists (answered lists stay its own).
// GL thread, under the engine lock.
#pragma once

#include "brushes/Renderer.h"

#include <cstdint>

struct Array;
struct Brush;

struct DualBrush {
    Renderer renderer;
    int32_t alphaMode;           // AlphaMode, 2 ("multiply") at first
    float alphaModeLevel;
    float alphaModeWetOpacity;   // 0.5 at first
    Brush* alphaBrush;           // owned: the mask brush
    Brush* brush;                // owned: the colour brush
    Array* state;                // owned; made on first use
    Array* dependencies;         // owned; [alphaBrush, brush], made on first use
    bool alphaFlushed;           // the latest AlphaFlush
    bool blendSaved;             // savedBlendSrc, savedBlendDst hold the preset's factors
    int32_t savedBlendSrc;
    int32_t savedBlendDst;
};

DualBrush* DualBrush_Alloc();         // null when it cannot be allocated
void* DualBrush_Create();             // ObjectAllocator form
void DualBrush_Free(void* dualBrush); // ObjectDeallocator; null does nothing
Brush* DualBrush_GetAlphaBrush(DualBrush* dualBrush);
Brush* DualBrush_GetBrush(DualBrush* dualBrush);
void DualBrush_SetAlphaMode(DualBrush* dualBrush, int32_t mode);
int32_t DualBrush_GetAlphaMode(DualBrush* dualBrush);
// With alpha mode 0 these set and read the alpha brush's texture stroke
// alpha-mode level instead of the dual brush's own level.
void DualBrush_SetAlphaModeLevel(DualBrush* dualBrush, float level);
float DualBrush_GetAlphaModeLevel(DualBrush* dualBrush);
void DualBrush_SetAlphaModeWetOpacity(DualBrush* dualBrush, float opacity);
float DualBrush_GetAlphaModeWetOpacity(DualBrush* dualBrush);
// The brush whose colour mixing and wet pick-up count: the alpha brush
// while it paints alone (alpha mode 0 or 1), else the colour brush.
Brush* DualBrush_GetPaintingBrush(DualBrush* dualBrush);
