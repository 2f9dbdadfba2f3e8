// PenolithBrushEditorView: the drag pad of the on-canvas brush editor. A drag
// sideways changes one brush value, a drag up or down another; the pad only
// decides the drag's axis and measures it, and its delegate applies it.
//
// The axis is chosen after 10 points of travel from where it was last
// decided (mostly sideways: horizontal; otherwise vertical, ties too). A
// step that goes more against the axis than along it releases the axis;
// it is chosen again after a further 10 points. Travel while no axis is held
// does not count: when the axis changes, the reference point moves so that
// both deltas continue from their present values. Each drag message restates
// the whole change along the held axis (PenolithBrushEditorViewDelegate.h).
// The press starts a drag; the release always sends brushEditorEditBreak.
//
// Points are mouse locations in window coordinates (points, y up). The
// delegate is borrowed (the controller clears it before it goes). Main
// thread only.
#pragma once

#include "kit/Geometry.h"
#include "kit/View.h"

class PenolithBrushEditorViewDelegate;

enum PenolithBrushEditorDragDirection : int {
    PenolithBrushEditorDragHorizontal = 0,
    PenolithBrushEditorDragVertical = 1,
    PenolithBrushEditorDragUndecided = 2,
};

class PenolithBrushEditorView : public kit::View {
    FOUNDATION_CLASS(PenolithBrushEditorView)

    // Travel (points) before an axis is chosen.
    static constexpr double DirectionThreshold = 10.0;

    explicit PenolithBrushEditorView(kit::Rect frame = kit::Rect{});

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;

    // The axis for a drag to `point` (window points); may move
    // `previousDragPoint` when an undecided drag decides.
    int evaluateDragDirection(kit::Point point);
    // A travel in points as a delegate delta: value / bounds height × 2; 0
    // for a pad without height.
    double convert(double value) const;

    PenolithBrushEditorViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithBrushEditorViewDelegate* delegate) { delegate_ = delegate; }
    kit::Point dragStart() const { return dragStart_; }
    kit::Point delta() const { return delta_; }
    kit::Point previousDragPoint() const { return previousDragPoint_; }
    int currentDragDirection() const { return currentDragDirection_; }

private:
    kit::Point dragStart_;
    kit::Point delta_;
    kit::Point previousDragPoint_;
    int currentDragDirection_ = PenolithBrushEditorDragUndecided;
    PenolithBrushEditorViewDelegate* delegate_ = nullptr;
};
