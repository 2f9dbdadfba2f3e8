// RendererKind: which implementation the current renderer is, told by its
// deallocator (renderer records carry no kind tag).
//
// Only the kinds this engine builds are named; a renderer of any other kind
// is `Other`, and callers leave it alone. Engine thread, under the lock.
#pragma once

#include "brushes/CompositeMember.h"

#include <cstdint>

struct AlphaBrush;
struct Brush;
struct DualBrush;
struct Eraser;
struct Pixelator;
struct Smudge;

enum class RendererKind {
    None,  // no renderer installed
    Brush,      // Brush_Free
    Pixelator,  // Pixelator_Free
    Smudge,     // Smudge_Free
    Eraser,     // Eraser_Free
    AlphaBrush, // AlphaBrush_Free
    DualBrush,  // DualBrush_Free
    Other,
};

RendererKind RendererKind_Of(const void* renderer, ObjectDeallocator deallocator);
// The kind of `currentRenderer`.
RendererKind RendererKind_Current();
// The current renderer as a Brush when it is one, else null.
Brush* RendererKind_CurrentBrush();
// The current renderer as a Smudge or a Pixelator when it is one, else null.
Smudge* RendererKind_CurrentSmudge();
Pixelator* RendererKind_CurrentPixelator();
// The brush whose wet colour mixing counts: a Brush renderer itself, or the
// brush that paints the render layer of a DualBrush (its alpha brush with
// alpha mode 0 or 1, else its colour brush); null for other kinds.
Brush* RendererKind_CurrentPaintingBrush();
// The brush whose width and alpha the host's sliders are read from: a
// Brush renderer itself, a DualBrush's alpha brush, an Eraser's inner
// brush; null for other kinds.
Brush* RendererKind_CurrentBrushOfInterest();
// The brush a host brush index names (SetMinBrushWidth, SetMinBrushAlpha):
// a Brush renderer for any index, a DualBrush's alpha brush for 0 and its
// colour brush for 1, an Eraser's inner brush for any index; else null.
Brush* RendererKind_CurrentBrushAtIndex(int32_t index);
// The current renderer as one of the wrapping renderers, else null.
Eraser* RendererKind_CurrentEraser();
AlphaBrush* RendererKind_CurrentAlphaBrush();
DualBrush* RendererKind_CurrentDualBrush();
