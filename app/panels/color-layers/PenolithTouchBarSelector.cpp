/*
 * Turns mouse and scroll input into a new value for one colour component and paints the strip.
 * Input handlers set the tracking flag, update the component and end in changed(), which notifies
 * before it asks for a redisplay. Drawing reads the three stored components afresh, so values set
 * from outside show at the next redisplay.
 */
#include "panels/color-layers/PenolithTouchBarSelector.h"

#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithHueBand.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp01(double value)
{
    // Written as a negated test so that a NaN also gives 0.
    if (!(value > 0.0))
        return 0.0;
    return value < 1.0 ? value : 1.0;
}

bool IsGesturePhase(kit::EventPhase phase)
{
    return phase == kit::EventPhase::Began || phase == kit::EventPhase::Stationary ||
           phase == kit::EventPhase::Changed;
}

} // namespace

const foundation::Class* PenolithTouchBarSelector::StaticClass()
{
    static const foundation::Class type("PenolithTouchBarSelector", kit::View::StaticClass(), {});
    return &type;
}

double PenolithTouchBarSelector::value() const
{
    switch (component_) {
    case PenolithTouchBarComponent::Hue:
        return hue_;
    case PenolithTouchBarComponent::Saturation:
        return saturation_;
    case PenolithTouchBarComponent::Luminosity:
        break;
    }
    return luminosity_;
}

void PenolithTouchBarSelector::setValue(double value)
{
    switch (component_) {
    case PenolithTouchBarComponent::Hue:
        hue_ = ColorSpaceRGBA_WrapHue(value);
        break;
    case PenolithTouchBarComponent::Saturation:
        saturation_ = Clamp01(value);
        break;
    case PenolithTouchBarComponent::Luminosity:
        luminosity_ = Clamp01(value);
        break;
    }
}

void PenolithTouchBarSelector::changed()
{
    notifyDelegate();
    SetNeedsDisplay(true);
}

void PenolithTouchBarSelector::parseEvent(kit::Event* event)
{
    if (component_ == PenolithTouchBarComponent::Hue) {
        // Relative motion, so the pointer's place in the strip does not matter.
        hue_ = PenolithHueBand_Moved(hue_, event->DeltaX());
    } else {
        // Absolute: in a strip 170 wide, x = 84.5 gives 84.5 / 169 = 0.5. A drag beyond either end
        // is limited by setValue.
        double x = ConvertPointFromView(event->LocationInWindow(), nullptr).x;
        // A strip one point wide (or less) has a single column.
        setValue(x / std::max(Bounds().size.width - 1.0, 1.0));
    }
    changed();
}

void PenolithTouchBarSelector::MouseDown(kit::Event* event)
{
    tracking = true;
    parseEvent(event);
}

void PenolithTouchBarSelector::MouseDragged(kit::Event* event) { parseEvent(event); }

void PenolithTouchBarSelector::MouseUp(kit::Event* event)
{
    // Cleared before the last step, so a delegate that asks isTracking() during that notification
    // already gets false.
    tracking = false;
    parseEvent(event);
}

void PenolithTouchBarSelector::ScrollWheel(kit::Event* event)
{
    // Momentum goes first, so tracking lasts while the strip coasts. A wheel event with neither
    // phase leaves tracking false.
    kit::EventPhase phase =
        event->MomentumPhase() != kit::EventPhase::None ? event->MomentumPhase() : event->Phase();
    tracking = IsGesturePhase(phase);
    double width = Bounds().size.width;
    bool precise = event->HasPreciseScrollingDeltas();
    double deltaX = event->ScrollingDeltaX();
    // With width 170, a precise delta of 17 lowers saturation by 0.1, while one wheel line runs it
    // to an end. For hue, one line counts as 170 points.
    if (component_ == PenolithTouchBarComponent::Hue)
        hue_ = PenolithHueBand_Moved(hue_, deltaX * (precise ? 1.0 : width));
    else if (precise)
        setValue(value() - (width > 0.0 ? deltaX / width : 0.0));
    else
        setValue(value() - deltaX);
    changed();
}

kit::Color PenolithTouchBarSelector::columnColor(double i, double w) const
{
    switch (component_) {
    case PenolithTouchBarComponent::Hue:
        return ColorSpaceRGBA_ColorWithSRGBHue(PenolithHueBand_HueAtColumn(hue_, i, w), saturation_, luminosity_,
                                               1.0);
    case PenolithTouchBarComponent::Saturation:
        return ColorSpaceRGBA_ColorWithSRGBHue(hue_, i / w, luminosity_, 1.0);
    case PenolithTouchBarComponent::Luminosity:
        break;
    }
    return ColorSpaceRGBA_ColorWithSRGBHue(hue_, saturation_, i / w, 1.0);
}

double PenolithTouchBarSelector::lineX(double w) const
{
    if (component_ == PenolithTouchBarComponent::Hue)
        return w / 2.0;
    // Inverse of the mouse mapping: value 1 at width 170 gives 169, which keeps the one-point line
    // inside the strip.
    return (w - 1.0) * value();
}

void PenolithTouchBarSelector::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect bounds = Bounds();
    double w = bounds.size.width;
    double h = bounds.size.height;
    for (double i = 0.0; i < w; i += 1.0) {
        context->SetFillColor(columnColor(i, w));
        context->FillRect(kit::RectMake(bounds.origin.x + i, bounds.origin.y, 1.0, h));
    }
    // Drawn after the columns, which would otherwise cover it.
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillRect(kit::RectMake(bounds.origin.x + lineX(w), bounds.origin.y, 1.0, h));
}
