/*
 * Turns mouse drags into two running values, one per axis, and reports them to a delegate. A press
 * clears the state; each drag step first asks evaluateDragDirection for the axis, then rebases the
 * start point if the axis changed, then updates and sends the delta of the held axis. The order
 * matters because the axis is judged against previousDragPoint_, which moves on afterwards.
 */
#include "canvas/PenolithBrushEditorView.h"

#include "canvas/PenolithBrushEditorViewDelegate.h"

#include "kit/Event.h"

#include <cmath>

const foundation::Class* PenolithBrushEditorView::StaticClass()
{
    static const foundation::Class type("PenolithBrushEditorView", kit::View::StaticClass(), {});
    return &type;
}

PenolithBrushEditorView::PenolithBrushEditorView(kit::Rect frame) : kit::View(frame) {}

void PenolithBrushEditorView::MouseDown(kit::Event* event)
{
    kit::Point location = event ? event->LocationInWindow() : kit::Point{};
    dragStart_ = location;
    previousDragPoint_ = location;
    delta_ = kit::Point{};
    currentDragDirection_ = PenolithBrushEditorDragUndecided;
}

void PenolithBrushEditorView::MouseDragged(kit::Event* event)
{
    if (!event)
        return;
    kit::Point p = event->LocationInWindow();
    int direction = evaluateDragDirection(p);
    if (direction != currentDragDirection_) {
        currentDragDirection_ = direction;
        // Rebasing makes p minus dragStart_ equal the present delta, so nothing jumps. If delta is
        // (8, 0) when the axis turns vertical at (21, 14), the start becomes (13, 14) and the
        // first vertical delta is 0.
        dragStart_ = kit::PointMake(p.x - delta_.x, p.y - delta_.y);
    }
    // previousDragPoint_ stays put while undecided, so small steps add up towards the threshold.
    if (direction == PenolithBrushEditorDragUndecided)
        return;
    previousDragPoint_ = p;
    if (direction == PenolithBrushEditorDragHorizontal) {
        delta_.x = p.x - dragStart_.x;
        if (delegate_)
            delegate_->brushEditorHorizontalDelta(convert(delta_.x));
    } else {
        delta_.y = p.y - dragStart_.y;
        if (delegate_)
            delegate_->brushEditorVerticalDelta(convert(delta_.y));
    }
}

void PenolithBrushEditorView::MouseUp(kit::Event*)
{
    if (delegate_)
        delegate_->brushEditorEditBreak();
}

int PenolithBrushEditorView::evaluateDragDirection(kit::Point p)
{
    double dx = p.x - previousDragPoint_.x;
    double dy = p.y - previousDragPoint_.y;
    switch (currentDragDirection_) {
    case PenolithBrushEditorDragHorizontal:
        // Equal travel on both axes keeps the held one; only a strictly larger cross step releases
        // it.
        return std::fabs(dy) > std::fabs(dx) ? PenolithBrushEditorDragUndecided : PenolithBrushEditorDragHorizontal;
    case PenolithBrushEditorDragVertical:
        return std::fabs(dx) > std::fabs(dy) ? PenolithBrushEditorDragUndecided : PenolithBrushEditorDragVertical;
    default:
        if (dx * dx + dy * dy > DirectionThreshold * DirectionThreshold) {
            previousDragPoint_ = p;
            return std::fabs(dx) > std::fabs(dy) ? PenolithBrushEditorDragHorizontal : PenolithBrushEditorDragVertical;
        }
        return PenolithBrushEditorDragUndecided;
    }
}

double PenolithBrushEditorView::convert(double value) const
{
    double height = Bounds().size.height;
    if (!(height > 0.0) || !std::isfinite(value))
        return 0.0;
    // Both axes divide by the height, so equal travel gives equal deltas: 50 points on a pad 200
    // high is 0.5.
    return value / height * 2.0;
}
