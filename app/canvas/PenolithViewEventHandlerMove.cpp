/*
 * Pans the canvas by moving its frame with the pointer. The press stores the pointer position and
 * the frame as they are at that moment, and each drag and the release place the frame anew from
 * those two values, so a press has to come first.
 */
#include "canvas/PenolithViewEventHandlerMove.h"

#include "canvas/PenolithCursors.h"
#include "canvas/PenolithView.h"

#include "kit/Event.h"

#include <new>

const foundation::Class* PenolithViewEventHandlerMove::StaticClass()
{
    static const foundation::Class type("PenolithViewEventHandlerMove", PenolithViewEventHandler::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithViewEventHandlerMove> PenolithViewEventHandlerMove::make(PenolithView* view)
{
    // The nothrow form gives null instead of an exception when memory runs out.
    return foundation::Ref<PenolithViewEventHandlerMove>::Adopt(new (std::nothrow) PenolithViewEventHandlerMove(view));
}

kit::Cursor* PenolithViewEventHandlerMove::cursor(PenolithView*)
{
    return PenolithCursors_Named(PenolithCursorMove, kit::PointMake(16, 0));
}

kit::Point PenolithViewEventHandlerMove::pointerPosition(kit::Event* event) const
{
    PenolithView* view = penolithView();
    if (!view || !event)
        return kit::Point{};
    kit::Point inView = view->ConvertPointFromView(event->LocationInWindow(), nullptr);
    kit::Point backing = view->ConvertPointToBacking(inView);
    // Turns y to count from the top: with a drawable height of 800, a backing y of 0 becomes 799
    // and 799 becomes 0.
    return kit::PointMake(backing.x, view->drawableSize().height - 1 - backing.y);
}

bool PenolithViewEventHandlerMove::mouseDown(kit::Event* event)
{
    PenolithViewEventHandler::mouseDown(event);
    moveStart_ = pointerPosition(event);
    if (PenolithView* view = penolithView())
        downFrame_ = view->currentFrame();
    return true;
}

void PenolithViewEventHandlerMove::moveFrameToPointer(kit::Event* event)
{
    PenolithView* view = penolithView();
    if (!view)
        return;
    kit::Point position = pointerPosition(event);
    // The shift starts from the frame at the press, not the current one, so steps don't add up: a
    // press at x 100 with drags to 110 and 130 shifts by 10, then by 30 in total.
    view->setCurrentFrame(kit::RectOffset(downFrame_, position.x - moveStart_.x, position.y - moveStart_.y));
    view->SetNeedsDisplay(true);
}

bool PenolithViewEventHandlerMove::mouseDragged(kit::Event* event)
{
    PenolithViewEventHandler::mouseDragged(event);
    moveFrameToPointer(event);
    return true;
}

bool PenolithViewEventHandlerMove::mouseUp(kit::Event* event)
{
    PenolithViewEventHandler::mouseUp(event);
    // Moves once more, so the frame ends at the release position even if no drag was reported
    // there.
    moveFrameToPointer(event);
    return true;
}
