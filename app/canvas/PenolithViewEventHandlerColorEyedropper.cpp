/*
 * Picks a colour from the screen under the pointer. A repeating timer samples one pixel per tick;
 * a changed sample is kept in the handler and in process-wide storage, from which the cursor
 * picture is drawn, and the window is asked to rebuild the cursor. Releasing the mouse hands the
 * last sample to the colour picker or mixer and to the canvas, then switches to the draw mode. The
 * next tick notices the new mode and stops the timer, which lets go of the handler.
 */
#include "canvas/PenolithViewEventHandlerColorEyedropper.h"

#include "canvas/PenolithView.h"
#include "canvas/PenolithViewMode.h"

#include "kit/BitmapContext.h"
#include "kit/Cursor.h"
#include "kit/Image.h"
#include "kit/Screen.h"

#include <cmath>
#include <new>

namespace {

// The mixer slider's ends (the mix colour view's positionMinimum and
// positionMaximum).
constexpr int MixerPositionMinimum = 0;
constexpr int MixerPositionMaximum = 120;

constexpr int CursorSide = 128;
constexpr double CursorGrey = 230.0 / 255.0;

// Allocated once and never freed, so the services stay usable while other statics are destroyed at
// exit.
PenolithColorEyedropperServices& Services()
{
    static PenolithColorEyedropperServices* services = new PenolithColorEyedropperServices();
    return *services;
}

// Outlives each handler, so a new eyedropper shows the previous colour until its first sample
// arrives.
std::optional<kit::Color>& DisplayColor()
{
    static std::optional<kit::Color> color;
    return color;
}

foundation::Ref<kit::Cursor>& NewestCursor()
{
    static foundation::Ref<kit::Cursor>* cursor = new foundation::Ref<kit::Cursor>();
    return *cursor;
}

} // namespace

std::optional<PenolithColorEyedropperSample> PenolithColorEyedropper_SampleAt(kit::Point pointer)
{
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y))
        return std::nullopt;
    // With a screen at (0, 0) sized 1440 by 900, a pointer at (100.5, 200.25) gives x = 100 - 1 =
    // 99 and y = floor(699.75) - 1 = 698.
    for (const foundation::Ref<kit::Screen>& screen : kit::Screen::Screens()) {
        kit::Rect frame = screen->Frame();
        if (!kit::RectContainsPoint(frame, pointer))
            continue;
        // Screen-local, top-left origin, y down; the pixel one point up and
        // to the left of the pointer.
        kit::Rect pixel = kit::RectMake(std::floor(pointer.x - frame.origin.x) - 1.0,
                                        std::floor(kit::RectMaxY(frame) - pointer.y) - 1.0, 1.0, 1.0);
        foundation::Ref<kit::Image> capture = kit::Screen_CaptureRect(screen.Get(), pixel);
        // A failed capture ends the search without trying other screens; update then keeps the
        // colour it already had.
        if (!capture || capture->Pixels().width() < 1 || capture->Pixels().height() < 1)
            return std::nullopt;
        kit::Color color = kit::Color_FromQColor(capture->Pixels().pixelColor(0, 0));
        // Forcing full opacity means later comparisons depend on the colour channels alone.
        color.alpha = 1.0;
        return PenolithColorEyedropperSample{color, color};
    }
    return std::nullopt;
}

foundation::Ref<kit::Image> PenolithColorEyedropper_CursorImage(std::optional<kit::Color> displayColor)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(CursorSide, CursorSide);
    if (!bitmap)
        return nullptr;
    // Without a colour nothing is painted, yet an image of the full size is still made.
    if (displayColor) {
        kit::GraphicsContext* context = bitmap->Context();
        kit::GraphicsContext_Push(context);
        kit::Color grey = kit::Color_MakeWhite(CursorGrey);
        context->SetFillColor(grey);
        context->SetStrokeColor(grey);
        // The light corner marks the hot spot (top left, y up here).
        context->MoveTo(kit::PointMake(0, 64));
        context->LineTo(kit::PointMake(64, 128));
        context->LineTo(kit::PointMake(0, 128));
        context->ClosePath();
        context->FillPath();
        context->SetFillColor(*displayColor);
        // Inset by one because the stroke, two wide and centred on the edge, then reaches exactly
        // from 0 to 128. The disc covers part of the triangle, leaving only the corner outside the
        // circle visible.
        kit::Rect disc = kit::RectMake(1, 1, 126, 126);
        context->FillEllipseInRect(disc);
        context->SetLineWidth(2.0);
        context->StrokeEllipseInRect(disc);
        kit::GraphicsContext_Pop();
    }
    return bitmap->MakeImage(kit::SizeMake(CursorSide, CursorSide));
}

const foundation::Class* PenolithViewEventHandlerColorEyedropper::StaticClass()
{
    static const foundation::Class type("PenolithViewEventHandlerColorEyedropper",
                                        PenolithViewEventHandler::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithViewEventHandlerColorEyedropper> PenolithViewEventHandlerColorEyedropper::make(
    PenolithView* view)
{
    foundation::Ref<PenolithViewEventHandlerColorEyedropper> handler =
        foundation::Ref<PenolithViewEventHandlerColorEyedropper>::Adopt(new (std::nothrow)
                                                                           PenolithViewEventHandlerColorEyedropper(view));
    if (!handler)
        return nullptr;
    // The timer's block holds the handler until the timer is invalidated
    // (the first tick after the mode changed, or the run loop's end).
    foundation::Ref<PenolithViewEventHandlerColorEyedropper> held = handler;
    // Handler and timer hold each other from here on, so the canvas dropping its reference does
    // not free the handler; only invalidating the timer breaks the cycle.
    handler->timer_ = kit::Timer::Schedule(SampleInterval, true, [held](kit::Timer* timer) { held->update(timer); });
    return handler;
}

PenolithViewEventHandlerColorEyedropper::~PenolithViewEventHandlerColorEyedropper()
{
    if (timer_)
        timer_->Invalidate();
}

void PenolithViewEventHandlerColorEyedropper::setServices(PenolithColorEyedropperServices services)
{
    Services() = std::move(services);
}

const PenolithColorEyedropperServices& PenolithViewEventHandlerColorEyedropper::services() { return Services(); }

std::optional<kit::Color> PenolithViewEventHandlerColorEyedropper::displayColor() { return DisplayColor(); }

// Draws a new cursor on every call. Storing it releases the one from the call before, so a caller
// that needs a cursor for longer must hold its own reference.
kit::Cursor* PenolithViewEventHandlerColorEyedropper::cursor(PenolithView*)
{
    foundation::Ref<kit::Image> image = PenolithColorEyedropper_CursorImage(DisplayColor());
    foundation::Ref<kit::Cursor> made = image ? kit::Cursor::Make(image.Get(), kit::PointMake(0, 0)) : nullptr;
    // The window keeps its own reference; this one keeps the answer valid
    // for the caller.
    NewestCursor() = made;
    return made.Get();
}

void PenolithViewEventHandlerColorEyedropper::update(kit::Timer* timer)
{
    // Keeps the handler alive through the tick: stopping the timer drops
    // the timer's hold on it.
    foundation::Ref<PenolithViewEventHandlerColorEyedropper> keep = foundation::RetainRef(this);
    std::optional<PenolithColorEyedropperSample> sample = PenolithColorEyedropper_SampleAt(kit::Screen_PointerLocation());
    // A new handler has nothing picked, so its first successful sample always counts as a change.
    // Later equal samples are skipped, sparing a cursor rebuild on every tick.
    if (sample && (!picked || !kit::Color_Equal(sample->color, *picked))) {
        picked = sample->color;
        DisplayColor() = sample->displayColor;
        invalidateCursorRects();
    }
    PenolithView* view = penolithView();
    // Also ends the sampling once the canvas has gone and cleared its pointer. The check follows
    // the sampling, so the last tick may still change the colour.
    if (!view || view->mode() != PenolithViewModeColorEyedropper) {
        kit::Timer* running = timer ? timer : timer_.Get();
        if (running)
            running->Invalidate();
    }
}

// Leaves out the base call, so the handler is not triggered during the press; the canvas refuses
// mode changes while one is, and mouseUp needs such a change.
bool PenolithViewEventHandlerColorEyedropper::mouseDown(kit::Event*) { return true; }

bool PenolithViewEventHandlerColorEyedropper::mouseDragged(kit::Event*) { return true; }

void PenolithViewEventHandlerColorEyedropper::giveColorToPickerOrMixer(kit::Color color) const
{
    const PenolithColorEyedropperServices& services = Services();
    // A picker that answers true takes the colour alone, and the mixer stays untouched.
    if (services.setColorPickerColor && services.setColorPickerColor(color))
        return;
    std::optional<int> position = services.mixerPosition ? services.mixerPosition() : std::nullopt;
    if (!position)
        return;
    // Only a slider exactly at 0 fills the first mixer colour, without moving. At any other
    // position, say 60, the second colour is filled and the slider jumps to 120.
    if (*position == MixerPositionMinimum) {
        if (services.setMixerColor0)
            services.setMixerColor0(color);
        return;
    }
    if (services.setMixerColor1)
        services.setMixerColor1(color);
    if (services.setMixerPosition)
        services.setMixerPosition(MixerPositionMaximum);
}

bool PenolithViewEventHandlerColorEyedropper::mouseUp(kit::Event*)
{
    // Changing the mode below can make the canvas drop this handler while the method is still
    // running.
    foundation::Ref<PenolithViewEventHandlerColorEyedropper> keep = foundation::RetainRef(this);
    PenolithView* view = penolithView();
    // A release before any successful sample changes no colour but still leaves the eyedropper
    // mode.
    if (picked) {
        giveColorToPickerOrMixer(*picked);
        if (view)
            view->setColor(*picked);
    }
    if (view)
        view->setMode(PenolithViewModeDraw);
    return true;
}
