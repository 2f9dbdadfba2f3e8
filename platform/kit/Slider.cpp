/*
 * Maps a horizontal knob position to a value between two limits and back, and draws the result
 * through a replaceable cell. KnobRect turns the value into a position and TrackEvent does the
 * reverse, so both must use the same inset and travel or the knob would drift from the pointer.
 * Mouse handling runs from MouseDown through MouseDragged to MouseUp, tied together by the
 * tracking flag; setting a value or limit from code asks for a redraw but sends no action.
 */
#include "kit/Slider.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kit {

namespace {

constexpr double BarHeight = 7.0;
// Half a knob's thickness: the knob's centre stops this far from either end, so the knob stays
// inside the bounds.
constexpr double KnobInset = Slider::KnobThickness / 2.0;

} // namespace

const foundation::Class* SliderCell::StaticClass()
{
    static const foundation::Class type("SliderCell", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<SliderCell> SliderCell::Make()
{
    return foundation::Ref<SliderCell>::Adopt(new (std::nothrow) SliderCell());
}

void SliderCell::DrawBarInside(Slider*, Rect rect, bool)
{
    GraphicsContext* context = GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(Color_MakeWhite(0.75));
    context->AppendRoundedRect(RectMake(rect.origin.x, rect.origin.y + 2, rect.size.width, 3), 1.5, 1.5);
    context->FillPath();
}

void SliderCell::DrawKnob(Slider*, Rect knobRect)
{
    GraphicsContext* context = GraphicsContext_Current();
    if (!context)
        return;
    double side = std::min(knobRect.size.width, knobRect.size.height) - 2.0;
    Rect disc = RectMake(RectMidX(knobRect) - side / 2, RectMidY(knobRect) - side / 2, side, side);
    context->SetFillColor(Color_MakeWhite(1.0));
    context->FillEllipseInRect(disc);
    context->SetStrokeColor(Color_MakeWhite(0.6));
    context->StrokeEllipseInRect(disc);
}

const foundation::Class* Slider::StaticClass()
{
    static const foundation::Class type("Slider", Control::StaticClass(), {});
    return &type;
}

foundation::Ref<Slider> Slider::Make(Rect frame)
{
    foundation::Ref<Slider> slider = foundation::Ref<Slider>::Adopt(new (std::nothrow) Slider(frame));
    if (slider) {
        slider->cell = SliderCell::Make();
        if (!slider->cell)
            return nullptr;
    }
    return slider;
}

void Slider::SetMinValue(double newValue)
{
    minValue = newValue;
    value = std::max(value, minValue);
    SetNeedsDisplay(true);
}

void Slider::SetMaxValue(double newValue)
{
    maxValue = newValue;
    value = std::min(value, maxValue);
    SetNeedsDisplay(true);
}

void Slider::SetDoubleValue(double newValue)
{
    // std::clamp would let NaN through, and it would then spoil the knob position.
    if (std::isnan(newValue))
        return;
    // std::clamp needs its lower limit not above the upper one, so an empty or reversed range
    // gives minValue instead.
    value = maxValue > minValue ? std::clamp(newValue, minValue, maxValue) : minValue;
    SetNeedsDisplay(true);
}

void Slider::SetCell(SliderCell* newCell)
{
    if (!newCell)
        return;
    cell = foundation::RetainRef(newCell);
    SetNeedsDisplay(true);
}

Rect Slider::KnobRect() const
{
    Rect bounds = Bounds();
    double fraction = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0;
    // With a 20-thick knob in a 120-wide view at x 0, say, a fraction of 0.25 puts the centre at
    // 10 + 0.25 * 100 = 35.
    double centre = bounds.origin.x + KnobInset + fraction * (bounds.size.width - KnobThickness);
    return RectMake(centre - KnobInset, bounds.origin.y, KnobThickness, bounds.size.height);
}

Rect Slider::BarRect() const
{
    Rect bounds = Bounds();
    return RectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - BarHeight) / 2, bounds.size.width,
                    BarHeight);
}

void Slider::TrackEvent(Event* event)
{
    Point local = ConvertPointFromView(event->LocationInWindow(), nullptr);
    double travel = Bounds().size.width - KnobThickness;
    // A view no wider than the knob has no travel; the fraction is then 0, which avoids dividing
    // by zero and gives minValue.
    double fraction = travel > 0.0 ? (local.x - Bounds().origin.x - KnobInset) / travel : 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    SetDoubleValue(minValue + fraction * (maxValue - minValue));
}

void Slider::MouseDown(Event* event)
{
    if (!event || !IsEnabled())
        return;
    tracking = true;
    TrackEvent(event);
    SendAction();
}

void Slider::MouseDragged(Event* event)
{
    if (!event || !tracking)
        return;
    TrackEvent(event);
    // A non-continuous slider reports at the press and the release but not in between.
    if (continuous)
        SendAction();
}

void Slider::MouseUp(Event* event)
{
    if (!event || !tracking)
        return;
    tracking = false;
    TrackEvent(event);
    SendAction();
}

void Slider::DrawRect(Rect dirtyRect)
{
    Control::DrawRect(dirtyRect);
    if (!cell)
        return;
    // Holds the cell in case its own drawing code calls SetCell, which could otherwise release it
    // mid-call.
    foundation::Ref<SliderCell> drawing = cell;
    drawing->DrawBarInside(this, BarRect(), false);
    drawing->DrawKnob(this, KnobRect());
}

} // namespace kit
