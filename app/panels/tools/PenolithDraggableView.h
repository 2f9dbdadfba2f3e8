// PenolithDraggableView: the handle by which the person moves a floating
// palette's window (palettes have no title bar).
//
// A press records `initialLocation` (window coordinates). Each drag moves
// the window by the pointer's motion; only the top edge is limited: it stays
// below the top of the visible frame of the window's screen (all zero when
// the window is on no screen), so a palette cannot be pulled under the menu
// bar; the other edges may leave the screen. The release tells the delegate
// `draggableViewDidUpdateWindow` once, moved or not; every move step tells it
// `draggableViewDidMoveWindow`.
//
// PenolithColorbarDraggableView is the same handle with a 20-point resize
// strip along its bottom edge (with the resize-up-down cursor): a press
// whose window y is 20 or lower drags the window's bottom edge instead,
// between the window's minimum and maximum heights, keeping the top edge.
// The strip is judged in window coordinates, so it works as such only for a
// handle on the window's bottom edge.
//
// Ownership: the delegate is borrowed (its owner clears it before it goes).
// Main thread only.
#pragma once

#include "panels/tools/PenolithDraggableViewDelegate.h"

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithDraggableView : public kit::View {
    FOUNDATION_CLASS(PenolithDraggableView)

    // Null when memory runs out.
    static foundation::Ref<PenolithDraggableView> make(kit::Rect frame = kit::Rect{});

    PenolithDraggableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithDraggableViewDelegate* delegate) { delegate_ = delegate; }
    kit::Point initialLocation() const { return initialLocation_; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;

protected:
    explicit PenolithDraggableView(kit::Rect frame) : kit::View(frame) {}
    void moveWindowWithEvent(kit::Event* event);
    void notifyMove();

private:
    PenolithDraggableViewDelegate* delegate_ = nullptr;
    kit::Point initialLocation_;
};

class PenolithColorbarDraggableView final : public PenolithDraggableView {
    FOUNDATION_CLASS(PenolithColorbarDraggableView)

    // Height of the resize strip along the bottom edge, in points.
    static constexpr double ResizeStripHeight = 20.0;

    static foundation::Ref<PenolithColorbarDraggableView> make(kit::Rect frame = kit::Rect{});

    void ResetCursorRects() override;
    void ViewDidMoveToWindow() override;
    void MouseDragged(kit::Event* event) override;

private:
    explicit PenolithColorbarDraggableView(kit::Rect frame) : PenolithDraggableView(frame) {}
    void resizeWindowWithEvent(kit::Event* event);
};
