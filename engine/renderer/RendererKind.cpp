/*
 * Works out what kind of renderer is current and hands out typed pointers to it or to its inner
 * brushes. The kind comes from comparing the deallocator kept beside `currentRenderer` with the
 * free function of each known kind, so the two globals must change together. Each getter asks anew
 * and answers null on a mismatch, so callers can chain them as tests.
 */
#include "renderer/RendererKind.h"

#include "brushes/AlphaBrush.h"
#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/Pixelator.h"
#include "brushes/Smudge.h"
#include "renderer/DrawingRenderer.h"

RendererKind RendererKind_Of(const void* renderer, ObjectDeallocator deallocator)
{
    // The null test comes first, so a leftover deallocator can't give a kind to a missing
    // renderer.
    if (!renderer)
        return RendererKind::None;
    if (deallocator == Brush_Free)
        return RendererKind::Brush;
    if (deallocator == Pixelator_Free)
        return RendererKind::Pixelator;
    if (deallocator == Smudge_Free)
        return RendererKind::Smudge;
    if (deallocator == Eraser_Free)
        return RendererKind::Eraser;
    if (deallocator == AlphaBrush_Free)
        return RendererKind::AlphaBrush;
    if (deallocator == DualBrush_Free)
        return RendererKind::DualBrush;
    return RendererKind::Other;
}

RendererKind RendererKind_Current()
{
    return RendererKind_Of(currentRenderer, rendererDeallocator);
}

Smudge* RendererKind_CurrentSmudge()
{
    if (RendererKind_Current() != RendererKind::Smudge)
        return nullptr;
    // The cast checks nothing itself; it is valid because the kind test above has passed.
    return static_cast<Smudge*>(static_cast<void*>(currentRenderer));
}

Pixelator* RendererKind_CurrentPixelator()
{
    if (RendererKind_Current() != RendererKind::Pixelator)
        return nullptr;
    return static_cast<Pixelator*>(static_cast<void*>(currentRenderer));
}

Brush* RendererKind_CurrentBrush()
{
    if (RendererKind_Current() != RendererKind::Brush)
        return nullptr;
    return static_cast<Brush*>(static_cast<void*>(currentRenderer));
}

Eraser* RendererKind_CurrentEraser()
{
    if (RendererKind_Current() != RendererKind::Eraser)
        return nullptr;
    return static_cast<Eraser*>(static_cast<void*>(currentRenderer));
}

AlphaBrush* RendererKind_CurrentAlphaBrush()
{
    if (RendererKind_Current() != RendererKind::AlphaBrush)
        return nullptr;
    return static_cast<AlphaBrush*>(static_cast<void*>(currentRenderer));
}

DualBrush* RendererKind_CurrentDualBrush()
{
    if (RendererKind_Current() != RendererKind::DualBrush)
        return nullptr;
    return static_cast<DualBrush*>(static_cast<void*>(currentRenderer));
}

Brush* RendererKind_CurrentPaintingBrush()
{
    // A dual brush is asked which of its brushes paints; an eraser or an alpha brush falls through
    // to null.
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return DualBrush_GetPaintingBrush(dual);
    return RendererKind_CurrentBrush();
}

Brush* RendererKind_CurrentBrushOfInterest()
{
    // Unlike the painting brush, this picks a dual brush's alpha brush and also reaches inside an
    // eraser.
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return DualBrush_GetAlphaBrush(dual);
    if (Eraser* eraser = RendererKind_CurrentEraser())
        return Eraser_GetBrush(eraser);
    return RendererKind_CurrentBrush();
}

Brush* RendererKind_CurrentBrushAtIndex(int32_t index)
{
    // The index matters for a dual brush alone: 0 is its alpha brush, 1 its other brush, and 2 or
    // -1 gives null. An eraser or a plain brush answers the same brush for any index.
    if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        if (index == 0)
            return DualBrush_GetAlphaBrush(dual);
        return index == 1 ? DualBrush_GetBrush(dual) : nullptr;
    }
    if (Eraser* eraser = RendererKind_CurrentEraser())
        return Eraser_GetBrush(eraser);
    return RendererKind_CurrentBrush();
}
