/*
 * Paints a plain or rounded box in one stored colour. Both setters store their value and request a
 * redisplay, and drawing reads whatever is stored then, so of several changes made before a draw
 * only the last shows.
 */
#include "panels/color-layers/PenolithLayerBackedView.h"

#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithLayerBackedView::StaticClass()
{
    static const foundation::Class type("PenolithLayerBackedView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithLayerBackedView> PenolithLayerBackedView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithLayerBackedView>::Adopt(new (std::nothrow) PenolithLayerBackedView(frame));
}

void PenolithLayerBackedView::setLayerBackgroundColor(kit::Color color)
{
    backgroundColor = color;
    SetNeedsDisplay(true);
}

void PenolithLayerBackedView::setCornerRadius(double value)
{
    radius = value;
    SetNeedsDisplay(true);
}

void PenolithLayerBackedView::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context || backgroundColor.alpha <= 0.0)
        return;
    context->SetFillColor(backgroundColor);
    // A zero or negative radius is filled as a plain rectangle and never reaches the rounded path.
    if (radius <= 0.0) {
        context->FillRect(Bounds());
        return;
    }
    context->AppendRoundedRect(Bounds(), radius, radius);
    context->FillPath();
}
