/*
 * Lets the user pick saturation and brightness for a fixed hue by pointing into a rectangle.
 * Press, drag and release share one step that turns the pointer's place into two fractions, stores
 * them, tells the delegate and asks for a redraw. Drawing works only from the stored hue and
 * fractions, so values set from outside and values set by the pointer look the same.
 */
#include "panels/color-layers/PenolithColorPickerSelector.h"

#include "panels/color-layers/ColorSpaceRGBA.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <new>

namespace {

constexpr double KnobDiameter = 25.0;

// Limits to 0..1. The negated comparison also sends NaN to 0, which a plain `value <= 0.0` would
// let through.
double Limited(double value)
{
    if (!(value > 0.0))
        return 0.0;
    return value < 1.0 ? value : 1.0;
}

} // namespace

const foundation::Class* PenolithColorPickerSelector::StaticClass()
{
    static const foundation::Class type("PenolithColorPickerSelector", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithColorPickerSelector> PenolithColorPickerSelector::make(kit::Rect frame)
{
    return foundation::Ref<PenolithColorPickerSelector>::Adopt(new (std::nothrow) PenolithColorPickerSelector(frame));
}

void PenolithColorPickerSelector::track(kit::Event* event)
{
    kit::Point p = ConvertPointFromView(event->LocationInWindow(), nullptr);
    kit::Size size = Bounds().size;
    // In a 230 x 130 view, a pointer at (115, 195) gives saturation 0.5 and brightness 1.5,
    // limited to 1. An empty side gives 0 instead of a division by zero.
    double saturation = size.width > 0.0 ? Limited(p.x / size.width) : 0.0;
    double brightness = size.height > 0.0 ? Limited(p.y / size.height) : 0.0;
    luminositySaturation_ = kit::PointMake(saturation, brightness);
    if (delegate_)
        delegate_->selectorLuminosityAndSaturationDidChange(this);
    SetNeedsDisplay(true);
}

void PenolithColorPickerSelector::MouseDown(kit::Event* event) { track(event); }

void PenolithColorPickerSelector::MouseDragged(kit::Event* event) { track(event); }

void PenolithColorPickerSelector::MouseUp(kit::Event* event) { track(event); }

void PenolithColorPickerSelector::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect r = Bounds();
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    context->SetFillColor(ColorSpaceRGBA_ColorWithSRGBHue(hue_, 1.0, 1.0, 1.0));
    context->FillRect(r);
    // Each one-point row has a single brightness and runs from grey to the full hue. With 130 rows
    // they go from 0 to 129/130, so the top row falls just short of full brightness.
    for (double j = 0.0; j < h; j += 1.0) {
        double brightness = j / h;
        context->DrawLinearGradient(ColorSpaceRGBA_ColorWithSRGBHue(hue_, 0.0, brightness, 1.0),
                                    ColorSpaceRGBA_ColorWithSRGBHue(hue_, 1.0, brightness, 1.0),
                                    kit::PointMake(x, y + j), kit::PointMake(x + w, y + j),
                                    kit::RectMake(x, y + j, w, 1.0));
    }
    // The knob is centred on the value, so at an edge half of it, 12.5 points, reaches past the
    // bounds.
    kit::Point centre = kit::PointMake(x + w * luminositySaturation_.x, y + h * luminositySaturation_.y);
    kit::Rect knob = kit::RectMake(centre.x - KnobDiameter / 2.0, centre.y - KnobDiameter / 2.0, KnobDiameter,
                                   KnobDiameter);
    context->SetFillColor(
        ColorSpaceRGBA_ColorWithSRGBHue(hue_, luminositySaturation_.x, luminositySaturation_.y, 1.0));
    context->FillEllipseInRect(knob);
    context->SetStrokeColor(kit::Color_MakeWhite(1.0));
    context->SetLineWidth(1.0);
    context->StrokeEllipseInRect(knob);
}
