// PenolithMarchingAntsView: the animated dashed outline ("marching ants") of
// the floating sticker and of the text box.
//
// Geometry. Users give the view a logical frame (make, setFrame); the view
// takes a real frame with the same centre and √2 times the size, so that the
// outline turned by any angle about the frame's centre still fits inside,
// and `frame` answers the logical frame again. `path` is drawn in path
// space: x to the right, y downwards, the width and height of `pathBounds`
// mapping onto the logical frame (its origin is not used). The outline turns
// by `rotation` (radians) about `anchorPoint`, given as fractions of the
// logical frame (x from the left, y from the bottom; (0.5, 0.5) is the
// centre). `currentPath` is the outline mapped into the view's bounds; the
// drawing strokes it 1 point wide in black, dashed {4, 4} from the current
// `phase`, clipped to the logical frame's rectangle centred on the anchor
// and turned with the outline.
//
// Animation. `startAnimating` schedules a repeating 0.25 s timer (default
// mode of the main run loop) that advances `phase` by one point, modulo 8,
// and asks for display; a timer already running is stopped first, so the
// view has one at most. The timer holds the view: users call
// `stopAnimating` before they let the view go. None of
// the setters redraws; users ask for display, or the next tick does.
//
// The view never takes mouse events (hit testing answers no view). It holds
// its path; its user holds the view. Main thread only.
#pragma once

#include "canvas/PenolithBezierPath.h"

#include "foundation/Ref.h"
#include "kit/RunLoop.h"
#include "kit/View.h"

class PenolithMarchingAntsView : public kit::View {
    FOUNDATION_CLASS(PenolithMarchingAntsView)

    // initWithFrame: with a logical frame. Null when memory runs out.
    static foundation::Ref<PenolithMarchingAntsView> make(kit::Rect logicalFrame);

    // The real frame for a logical one and back (the enlargement above).
    static kit::Rect realFrameForFrame(kit::Rect logicalFrame);
    static kit::Rect frameForRealFrame(kit::Rect realFrame);

    void setFrame(kit::Rect logicalFrame);
    kit::Rect frame() const;

    PenolithBezierPath* path() const { return path_.Get(); }
    void setPath(PenolithBezierPath* path) { path_ = foundation::RetainRef(path); }
    kit::Rect pathBounds() const { return pathBounds_; }
    void setPathBounds(kit::Rect bounds) { pathBounds_ = bounds; }
    kit::Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(kit::Point anchor) { anchorPoint_ = anchor; }
    double rotation() const { return rotation_; }
    void setRotation(double radians) { rotation_ = radians; }
    double phase() const { return phase_; }

    void startAnimating();
    void stopAnimating();
    kit::Timer* animationTimer() const { return animationTimer_.Get(); }
    // The timer's tick.
    void animation(foundation::Object* timer);

    // `path` in the view's bounds (a new path; empty without one).
    foundation::Ref<PenolithBezierPath> currentPath() const;

    void DrawRect(kit::Rect dirtyRect) override;

    ~PenolithMarchingAntsView() override;

private:
    explicit PenolithMarchingAntsView(kit::Rect logicalFrame);

    // The logical frame's inset inside the real one, in the view's bounds.
    kit::Point inset() const;

    foundation::Ref<PenolithBezierPath> path_;
    kit::Rect pathBounds_;
    kit::Point anchorPoint_;
    double rotation_ = 0.0;
    double phase_ = 0.0;
    foundation::Ref<kit::Timer> animationTimer_;
};
