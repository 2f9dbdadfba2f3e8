/*
 * Shows a strip of hues and lets the pointer or the scroll wheel pull it along. Every input ends
 * in one step that stores the new hue, tells the delegate and asks for a redraw, and drawing
 * rebuilds the whole strip from the stored hue.
 */
#include "panels/color-layers/PenolithColorPickerHueSelector.h"

#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithHueBand.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithColorPickerHueSelector::StaticClass()
{
    static const foundation::Class type("PenolithColorPickerHueSelector", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithColorPickerHueSelector> PenolithColorPickerHueSelector::make(kit::Rect frame)
{
    return foundation::Ref<PenolithColorPickerHueSelector>::Adopt(new (std::nothrow)
                                                                      PenolithColorPickerHueSelector(frame));
}

void PenolithColorPickerHueSelector::move(double points)
{
    // Stored before the delegate is called, so that it reads the new value from hue(). A motion of
    // 90 points lowers the hue by 0.1.
    hue_ = PenolithHueBand_Moved(hue_, points);
    if (delegate_)
        delegate_->selectorHueDidChange(this);
    SetNeedsDisplay(true);
}

void PenolithColorPickerHueSelector::MouseDown(kit::Event* event) { move(event->DeltaX()); }

void PenolithColorPickerHueSelector::MouseDragged(kit::Event* event) { move(event->DeltaX()); }

void PenolithColorPickerHueSelector::MouseUp(kit::Event* event) { move(event->DeltaX()); }

void PenolithColorPickerHueSelector::ScrollWheel(kit::Event* event)
{
    // On a strip 230 points wide, one line of scrolling counts as 230 points, about 0.26 of a
    // turn.
    double factor = event->HasPreciseScrollingDeltas() ? 1.0 : Bounds().size.width;
    move(event->ScrollingDeltaX() * factor);
}

void PenolithColorPickerHueSelector::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect r = Bounds();
    double w = r.size.width;
    // One-point columns; an empty strip runs no turn, so the width handed on is above zero.
    for (double i = 0.0; i < w; i += 1.0) {
        context->SetFillColor(ColorSpaceRGBA_ColorWithSRGBHue(PenolithHueBand_HueAtColumn(hue_, i, w), 1.0, 1.0, 1.0));
        context->FillRect(kit::RectMake(r.origin.x + i, r.origin.y, 1.0, r.size.height));
    }
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillRect(kit::RectMake(r.origin.x + w / 2.0, r.origin.y, 1.0, r.size.height));
}
