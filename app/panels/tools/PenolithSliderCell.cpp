/*
 * Paints a slider's track, fill and knob in the panels' look. The control calls the two draw
 * overrides; DrawBarInside gets the length of its coloured part from filledLength, while DrawKnob
 * works from the rectangle it is given. Both draw nothing without a current graphics context.
 */
#include "panels/tools/PenolithSliderCell.h"

#include "panels/tools/PenolithPanelImages.h"

#include "kit/GraphicsContext.h"

#include <new>

namespace {

// Half of TrackHeight, so the track's ends are full half circles; change the two together.
constexpr double TrackRadius = 1.5;
constexpr double TrackHeight = 3.0;

} // namespace

const foundation::Class* PenolithSliderCell::StaticClass()
{
    static const foundation::Class type("PenolithSliderCell", kit::SliderCell::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithSliderCell> PenolithSliderCell::make()
{
    return foundation::Ref<PenolithSliderCell>::Adopt(new (std::nothrow) PenolithSliderCell());
}

double PenolithSliderCell::filledLength(const kit::Slider* slider)
{
    // No slider: no value to place either; the minimum's length.
    if (!slider)
        return 8.0;
    // A slider 200 points wide running 0 to 100 gives 0.5 x 184 + 8 = 100 at value 50 and 192 at
    // the maximum.
    double range = slider->MaxValue() - slider->MinValue();
    double fraction = range != 0.0 ? (slider->DoubleValue() - slider->MinValue()) / range : 0.0;
    return fraction * (slider->Frame().size.width - 16.0) + 8.0;
}

void PenolithSliderCell::DrawBarInside(kit::Slider* slider, kit::Rect rect, bool)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(kit::Color_MakeSRGB(0, 0, 0, 0.2));
    context->AppendRoundedRect(kit::RectMake(rect.origin.x, rect.origin.y + 2, rect.size.width, TrackHeight),
                               TrackRadius, TrackRadius);
    context->FillPath();
    if (!slider || !slider->IsEnabled())
        return;
    context->SetFillColor(kit::Color_MakeSRGB(239 / 255.0, 31 / 255.0, 74 / 255.0));
    context->AppendRoundedRect(
        kit::RectMake(rect.origin.x, rect.origin.y + 2, filledLength(slider), TrackHeight), TrackRadius, TrackRadius);
    context->FillPath();
}

void PenolithSliderCell::DrawKnob(kit::Slider*, kit::Rect knobRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    kit::Image* knob = PenolithPanelImages_Named("pnm20-slider");
    if (!context || !knob)
        return;
    kit::Size size = knob->GetSize();
    // Half the difference in size goes to each side; a picture larger than the knob rectangle
    // gives a negative offset and so overhangs it equally.
    kit::Rect placed = kit::RectMake(knobRect.origin.x + (knobRect.size.width - size.width) / 2,
                                     knobRect.origin.y + (knobRect.size.height - size.height) / 2, size.width,
                                     size.height);
    context->DrawImage(knob, placed);
}
