/*
 * Fills the area being redrawn with one fixed colour. The class adds no state of its own, so
 * nothing here has to ask for a redisplay.
 */
#include "panels/color-layers/PenolithLayerPanelSelectedView.h"

#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithLayerPanelSelectedView::StaticClass()
{
    static const foundation::Class type("PenolithLayerPanelSelectedView", kit::Control::StaticClass(), {});
    return &type;
}

kit::Color PenolithLayerPanelSelectedView::markerColor() { return kit::Color_MakeSRGB(1, 0, 0.24313725490196078, 1); }

foundation::Ref<PenolithLayerPanelSelectedView> PenolithLayerPanelSelectedView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithLayerPanelSelectedView>::Adopt(new (std::nothrow)
                                                                      PenolithLayerPanelSelectedView(frame));
}

void PenolithLayerPanelSelectedView::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(markerColor());
    // Filling just the passed rectangle is enough: the colour is uniform, so partial redraws match
    // what is already on screen.
    context->FillRect(dirtyRect);
}
