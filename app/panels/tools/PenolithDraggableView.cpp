/*
 * Moves or resizes the window a handle sits in. A press stores its place in window coordinates,
 * and the drag steps compare the pointer with that place, change the window's frame and tell the
 * delegate. The colour bar variant chooses between moving and resizing by where the press began,
 * and reports both through the same move message.
 */
#include "panels/tools/PenolithDraggableView.h"

#include "kit/Cursor.h"
#include "kit/Event.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <new>

const foundation::Class* PenolithDraggableView::StaticClass()
{
    static const foundation::Class type("PenolithDraggableView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithDraggableView> PenolithDraggableView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithDraggableView>::Adopt(new (std::nothrow) PenolithDraggableView(frame));
}

void PenolithDraggableView::MouseDown(kit::Event* event)
{
    // This point is not updated during the drag; it works as the fixed grip that the window is
    // shifted to keep under the pointer.
    if (event)
        initialLocation_ = event->LocationInWindow();
}

void PenolithDraggableView::MouseDragged(kit::Event* event) { moveWindowWithEvent(event); }

void PenolithDraggableView::MouseUp(kit::Event*)
{
    if (delegate_)
        delegate_->draggableViewDidUpdateWindow(this);
}

void PenolithDraggableView::notifyMove()
{
    if (delegate_)
        delegate_->draggableViewDidMoveWindow(this);
}

void PenolithDraggableView::moveWindowWithEvent(kit::Event* event)
{
    kit::Window* window = GetWindow();
    if (!event || !window)
        return;
    foundation::Ref<kit::Screen> screen = window->GetScreen();
    kit::Rect visible = screen ? screen->VisibleFrame() : kit::Rect{};
    kit::Rect frame = window->Frame();
    kit::Point location = event->LocationInWindow();
    // The window follows the mouse, so the location stays near the press
    // point and each step adds only the latest motion.
    double x = frame.origin.x + (location.x - initialLocation_.x);
    double y = frame.origin.y + (location.y - initialLocation_.y);
    // y counts upwards, so the top edge is y plus the height. With a visible top of 900 and a
    // height of 300, a wanted y of 650 would put the top at 950 and is lowered to 600.
    if (y + frame.size.height > kit::RectMaxY(visible))
        y = kit::RectMaxY(visible) - frame.size.height;
    window->SetFrame(kit::Rect{kit::PointMake(x, y), frame.size});
    notifyMove();
}

const foundation::Class* PenolithColorbarDraggableView::StaticClass()
{
    static const foundation::Class type("PenolithColorbarDraggableView", PenolithDraggableView::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithColorbarDraggableView> PenolithColorbarDraggableView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithColorbarDraggableView>::Adopt(new (std::nothrow)
                                                                     PenolithColorbarDraggableView(frame));
}

void PenolithColorbarDraggableView::ResetCursorRects()
{
    PenolithDraggableView::ResetCursorRects();
    AddCursorRect(kit::RectMake(0, 0, Bounds().size.width, ResizeStripHeight), kit::Cursor::ResizeUpDown());
}

void PenolithColorbarDraggableView::ViewDidMoveToWindow()
{
    PenolithDraggableView::ViewDidMoveToWindow();
    // Without a window there are no cursor rectangles to renew. Otherwise the old ones are
    // discarded before the window rebuilds them with the strip included.
    if (kit::Window* window = GetWindow()) {
        window->DiscardCursorRects();
        window->ResetCursorRects();
    }
}

void PenolithColorbarDraggableView::MouseDragged(kit::Event* event)
{
    // The press point decides, not the present pointer, so a drag keeps its kind even when the
    // pointer crosses the strip's edge. A press at exactly 20 resizes.
    if (initialLocation().y > ResizeStripHeight)
        moveWindowWithEvent(event);
    else
        resizeWindowWithEvent(event);
}

void PenolithColorbarDraggableView::resizeWindowWithEvent(kit::Event* event)
{
    kit::Window* window = GetWindow();
    if (!event || !window)
        return;
    kit::Rect frame = window->Frame();
    // The bottom edge follows the mouse; the top edge stays.
    double d = event->LocationInWindow().y - initialLocation().y;
    // Moving the bottom by d changes the height by -d, which keeps y plus height constant. As the
    // bottom edge follows the pointer, its window location returns to the press point, so each
    // step again measures just the new motion.
    double y = frame.origin.y + d;
    double h = frame.size.height - d;
    double limit = h;
    if (h > window->MaxSize().height)
        limit = window->MaxSize().height;
    else if (h < window->MinSize().height)
        limit = window->MinSize().height;
    // Gives back the height cut off or added by the limit, so the top stays put. From y 100 and
    // height 300, d = -50 gives 50 and 350; with a maximum of 320, y becomes 80 and the top is
    // still 400.
    y += h - limit;
    h = limit;
    window->SetFrame(kit::RectMake(frame.origin.x, y, frame.size.width, h));
    // The content is redrawn at once at its new size, before the delegate hears of the step.
    if (kit::View* content = window->ContentView())
        content->Display();
    notifyMove();
}
