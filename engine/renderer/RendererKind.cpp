#include "renderer/RendererKind.h"

#include "brushes/Brush.h"
#include "brushes/Pixelator.h"
#include "brushes/Smudge.h"
#include "renderer/DrawingRenderer.h"

RendererKind RendererKind_Of(const void* renderer, ObjectDeallocator deallocator)
{
    if (!renderer)
        return RendererKind::None;
    if (deallocator == Brush_Free)
        return RendererKind::Brush;
    if (deallocator == Pixelator_Free)
        return RendererKind::Pixelator;
    if (deallocator == Smudge_Free)
        return RendererKind::Smudge;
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
