// RendererKind: which implementation the current renderer is, told by its
// deallocator (renderer records carry no kind tag).
//
// Only the kinds this engine builds are named; a renderer of any other kind
// is `Other`, and callers leave it alone. Engine thread, under the lock.
#pragma once

#include "brushes/CompositeMember.h"

struct Brush;
struct Pixelator;
struct Smudge;

enum class RendererKind {
    None,  // no renderer installed
    Brush,     // Brush_Free
    Pixelator, // Pixelator_Free
    Smudge,    // Smudge_Free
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
