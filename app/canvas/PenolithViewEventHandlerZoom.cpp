/*
 * Lets the base handler see each pointer event first, then passes it to the marquee, and picks the
 * cursor from a flag kept at file level, so one handler's drag changes the cursor of all zoom
 * handlers. A drag raises the flag just at the moment the marquee goes from hidden to shown. The
 * release lowers it, so every press needs its release.
 */
#include "canvas/PenolithViewEventHandlerZoom.h"

#include "canvas/PenolithCursors.h"
#include "canvas/PenolithView.h"

#include "kit/Application.h"
#include "kit/Event.h"

#include <new>

namespace {

// Shared by every zoom handler: the marquee rectangle is being drawn.
bool marqueeActive = false;

} // namespace

const foundation::Class* PenolithViewEventHandlerZoom::StaticClass()
{
    static const foundation::Class type("PenolithViewEventHandlerZoom", PenolithViewEventHandler::StaticClass(), {});
    return &type;
}

PenolithViewEventHandlerZoom::PenolithViewEventHandlerZoom(PenolithView* view, kit::View* marqueeView)
    : PenolithViewEventHandler(view), marquee(marqueeView)
{
}

foundation::Ref<PenolithViewEventHandlerZoom> PenolithViewEventHandlerZoom::make(PenolithView* view,
                                                                              kit::View* marqueeView)
{
    // A failed allocation gives a null pointer here instead of an exception, so callers must check
    // the result.
    return foundation::Ref<PenolithViewEventHandlerZoom>::Adopt(new (std::nothrow)
                                                                     PenolithViewEventHandlerZoom(view, marqueeView));
}

bool PenolithViewEventHandlerZoom::isMarqueeActive() { return marqueeActive; }

kit::Cursor* PenolithViewEventHandlerZoom::cursor(PenolithView*)
{
    const kit::Point hotSpot = kit::PointMake(13, 13);
    // The active marquee is tested before Option, so holding Option during a marquee drag does not
    // bring up the minus magnifier.
    if (marqueeActive)
        return PenolithCursors_Named(PenolithCursorMagnifier, hotSpot);
    if (kit::Application_CurrentModifierFlags() & kit::EventModifierFlagOption)
        return PenolithCursors_Named(PenolithCursorMagnifierMinus, hotSpot);
    return PenolithCursors_Named(PenolithCursorMagnifierPlus, hotSpot);
}

bool PenolithViewEventHandlerZoom::mouseDown(kit::Event* event)
{
    PenolithViewEventHandler::mouseDown(event);
    if (marquee)
        marquee->MouseDown(event);
    return true;
}

bool PenolithViewEventHandlerZoom::mouseDragged(kit::Event* event)
{
    PenolithViewEventHandler::mouseDragged(event);
    if (!marquee)
        return true;
    // Read before the marquee handles the drag, because that call may show it and the change could
    // no longer be seen.
    bool wasHidden = marquee->IsHidden();
    marquee->MouseDragged(event);
    if (wasHidden && !marquee->IsHidden()) {
        marqueeActive = true;
        invalidateCursorRects();
    }
    return true;
}

bool PenolithViewEventHandlerZoom::mouseUp(kit::Event* event)
{
    PenolithViewEventHandler::mouseUp(event);
    if (marquee)
        marquee->MouseUp(event);
    marqueeActive = false;
    return true;
}
