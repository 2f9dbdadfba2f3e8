/*
 * Paints a solid blue oval over the base view's own drawing, sized by the rectangle passed to
 * DrawRect.
 */
#include "panels/tools/DotView.h"

#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* DotView::StaticClass()
{
    static const foundation::Class type("DotView", kit::View::StaticClass(), {});
    return &type;
}

kit::Color DotView::blueColor() { return kit::Color_MakeSRGB(0.0, 0.0, 1.0); }

foundation::Ref<DotView> DotView::make(kit::Rect frame)
{
    return foundation::Ref<DotView>::Adopt(new (std::nothrow) DotView(frame));
}

void DotView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    // Without a current context there is nothing to paint on, so the oval is left out.
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(blueColor());
    context->FillEllipseInRect(dirtyRect);
}
