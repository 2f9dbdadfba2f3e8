// PenolithViewEventHandlerColorEyedropper: the handler of the eyedropper mode
// (5, Option held without a sticker): picks the colour of the screen pixel
// under the pointer, anywhere on any display.
//
// Sixty times a second (a repeating timer on the main run loop) it samples
// the pixel one point up and to the left of the pointer; when the sample
// differs from the colour picked so far it becomes the picked colour and the
// cursor, a disc of that colour with a light corner at its hot spot, is
// rebuilt. The first tick after the canvas has left mode 5 stops the timer;
// the timer holds the handler until then. The release hands the picked
// colour to the open colour picker, or else to the current document's mixer
// (PenolithColorEyedropperServices.h), makes it the brush colour and returns
// the canvas to mode 0. Presses and drags are taken and do nothing else: the
// handler is never triggered, so it never holds a mode change back.
//
// A release before any sample succeeded has no colour to adopt: the brush
// colour, the picker and the mixer are left as they are, and only the mode
// returns to 0. A sample that fails (pointer outside every display, no
// capture) leaves the picked colour as it was.
//
// Process-wide: the display colour (the cursor's disc; kept from one
// eyedropper to the next, none at start) and the newest cursor. The kit
// draws in sRGB, so the picked and the display colour have the same
// components. Main thread only.
#pragma once

#include "canvas/PenolithColorEyedropperServices.h"
#include "canvas/PenolithViewEventHandler.h"

#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/RunLoop.h"

#include <optional>

namespace kit {
class Image;
}

// One screen sample: the colour in the screen's colour space and the same
// components in sRGB (equal here).
struct PenolithColorEyedropperSample {
    kit::Color color;
    kit::Color displayColor;
};

// The pixel one point up and to the left of `pointer` (global points, y up)
// on the display holding it; no value when no display holds the pointer or
// the capture fails. Alpha is always 1.
std::optional<PenolithColorEyedropperSample> PenolithColorEyedropper_SampleAt(kit::Point pointer);
// The cursor picture (128 x 128 points, top-left hot spot) for a display
// colour; transparent without one. Null when memory runs out.
foundation::Ref<kit::Image> PenolithColorEyedropper_CursorImage(std::optional<kit::Color> displayColor);

class PenolithViewEventHandlerColorEyedropper : public PenolithViewEventHandler {
    FOUNDATION_CLASS(PenolithViewEventHandlerColorEyedropper)

    static constexpr double SampleInterval = 1.0 / 60.0;

    // initWithPenolithView: the picked colour starts as none and the
    // sampling timer starts. Null when memory runs out.
    static foundation::Ref<PenolithViewEventHandlerColorEyedropper> make(PenolithView* view);

    static void setServices(PenolithColorEyedropperServices services);
    static const PenolithColorEyedropperServices& services();

    // A new cursor from the current display colour at every call; borrowed
    // (kept until the next call).
    static kit::Cursor* cursor(PenolithView* view);
    kit::Cursor* classCursor(PenolithView* view) const override { return cursor(view); }
    // The display colour the cursor shows; none before the first sample of
    // the process.
    static std::optional<kit::Color> displayColor();

    bool mouseDown(kit::Event* event) override;
    bool mouseDragged(kit::Event* event) override;
    bool mouseUp(kit::Event* event) override;

    // One tick of the timer: sample, adopt a new colour, stop after the
    // canvas has left mode 5.
    void update(kit::Timer* timer);

    std::optional<kit::Color> pickedColor() const { return picked; }
    kit::Timer* timer() const { return timer_.Get(); }

    ~PenolithViewEventHandlerColorEyedropper() override;

private:
    using PenolithViewEventHandler::PenolithViewEventHandler;
    void giveColorToPickerOrMixer(kit::Color color) const;

    std::optional<kit::Color> picked;
    foundation::Ref<kit::Timer> timer_;
};
