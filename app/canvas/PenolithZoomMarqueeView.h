// PenolithZoomMarqueeView: the dashed rectangle dragged over the canvas in
// zoom mode, and the report of the gesture at the release.
//
// The view lies over the canvas, hidden. The zoom handler forwards the
// canvas's press, drags and release to it (the view takes no clicks of its
// own). The press shows the marquee layer but not the view; a drag sets
// `marqueeRect` from the press point to the mouse (not standardized, so
// width and height may be negative) and shows the view exactly while the
// rectangle is at least 5 points wide or high; the release hides the layer
// and tells the delegate a plain click (the view is hidden then) or the
// rectangle. The delegate's answer is kept in `isHandled`.
//
// Drawing: the layer's path stroked black, 1 point wide, dashes of 2 and 2,
// nothing filled; nothing while the layer is hidden.
//
// Ownership: the document window's controller owns the view; the delegate
// is borrowed (its owner clears it before it goes). Main thread only.
#pragma once

#include "canvas/PenolithBezierPath.h"
#include "canvas/PenolithZoomMarqueeViewDelegate.h"

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithZoomMarqueeView : public kit::View {
    FOUNDATION_CLASS(PenolithZoomMarqueeView)

    // Made as loading makes it (awakeFromNib has run). Null when memory runs
    // out.
    static foundation::Ref<PenolithZoomMarqueeView> make(kit::Rect frame = kit::Rect{});

    void awakeFromNib();

    PenolithZoomMarqueeViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithZoomMarqueeViewDelegate* delegate) { delegate_ = delegate; }
    bool isHandled() const { return handled; }
    kit::Point mouseMoveStart() const { return mouseMoveStart_; }
    kit::Rect marqueeRect() const { return marqueeRect_; }

    // The marquee layer: its path (null when cleared) and whether it shows.
    PenolithBezierPath* marqueePath() const { return marqueePath_.Get(); }
    bool isMarqueeHidden() const { return marqueeHidden; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    // Sets marqueeRect from the press point to `point` (view coordinates),
    // shows or hides the view by its standardized size, and answers the
    // rectangle's path.
    foundation::Ref<PenolithBezierPath> pathForPosition(kit::Point point);

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithZoomMarqueeView(kit::Rect frame) : kit::View(frame) { SetPassesPointerThrough(true); }

    PenolithZoomMarqueeViewDelegate* delegate_ = nullptr;
    bool handled = false;
    kit::Point mouseMoveStart_;
    kit::Rect marqueeRect_;
    foundation::Ref<PenolithBezierPath> marqueePath_;
    bool marqueeHidden = true;
};
