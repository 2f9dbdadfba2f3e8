// PenolithSliderCell: the panels' slider look: a thin rounded track (black
// at 20 %) with the part up to the value filled red (sRGB 239, 31, 74) while
// the slider is enabled, and the knob picture "pnm20-slider" at its natural
// size, centred in the knob rectangle.
//
// The filled part is L = f x (slider width - 16) + 8 long, f the value's
// fraction of the range, so it is 8 points long at the minimum. A slider
// whose maximum equals its minimum counts as at its minimum, and so does a
// cell asked without a slider. The knob picture is shared by every cell
// (PenolithPanelImages). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Slider.h"

class PenolithSliderCell final : public kit::SliderCell {
    FOUNDATION_CLASS(PenolithSliderCell)

    // Null when memory runs out.
    static foundation::Ref<PenolithSliderCell> make();

    // The filled part's length for `slider` (may be null).
    static double filledLength(const kit::Slider* slider);

    void DrawBarInside(kit::Slider* slider, kit::Rect rect, bool flipped) override;
    void DrawKnob(kit::Slider* slider, kit::Rect knobRect) override;

private:
    PenolithSliderCell() = default;
};
