/*
 * Fills the view's bounds with one translucent near-white, as a rounded path or a plain rectangle
 * depending on a radius fixed at creation.
 */
#include "canvas/PenolithPanelBoxView.h"

#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithPanelBoxView::StaticClass()
{
    static const foundation::Class type("PenolithPanelBoxView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithPanelBoxView> PenolithPanelBoxView::make(kit::Rect frame, double cornerRadius)
{
    // A negative or NaN radius fails the comparison and becomes 0, which DrawRect paints as a
    // square box.
    return foundation::Ref<PenolithPanelBoxView>::Adopt(new (std::nothrow) PenolithPanelBoxView(
        frame, cornerRadius > 0.0 ? cornerRadius : 0.0));
}

void PenolithPanelBoxView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(kit::Color_MakeWhite(0.93, 0.96));
    if (cornerRadius_ > 0.0) {
        // The shape follows the bounds, not dirtyRect, so a partial redraw keeps the corners in
        // place.
        context->AppendRoundedRect(Bounds(), cornerRadius_, cornerRadius_);
        context->FillPath();
    } else {
        context->FillRect(Bounds());
    }
}
