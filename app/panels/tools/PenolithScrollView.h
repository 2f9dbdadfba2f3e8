// PenolithScrollView: the palettes' own scrolling container. It moves one
// content view under the pointer (press and drag, trackpad scroll gestures),
// carries the movement on with inertia after release, lets the content
// stretch past its edges with resistance and springs it back, can snap to
// whole pages and lock a gesture to one axis, and decides at each press
// whether the press scrolls or belongs to a control in the content. No
// scroll bars.
//
// Geometry: the view's own coordinates, y up. The content offset is the
// content view's frame origin; on each axis it ranges from (bounds size -
// content size) up to 0. Content shorter than the bounds rests against the
// right edge (horizontally) and the top edge (vertically).
//
// Presses: every press inside comes to the scroll view (HitTest answers the
// view itself). The press is held back for `contentTouchesDelay` (0.25 s);
// when it is still undecided then, or at a release before that, it goes to
// the control under it (a view that accepts first responder, an enabled
// kit::Control or a kit::Button), which then gets the drags and the release.
// A movement of 10 points (the sum of both axes) before that turns the press
// into a scroll instead. Leaving the view while pressing ends the press like
// a release, without forwarding a release to a control.
//
// Wheel: gestures with phases scroll as a drag does (began, changed ...,
// ended). A wheel without phases (a mouse's notches) moves the content by
// its delta at once (a vertical wheel moves content that only moves
// sideways, a turn down going forward); with paging, its steps gather until
// they reach half a page and then turn the view to the next page that way.
// Momentum events scroll nothing.
//
// Animation: a 1/60 s repeating timer (run loop, common modes) exists only
// while an animation runs: free deceleration (state 2) or a move to a target
// offset (state 1; state 3 is an out-of-range offset about to spring back).
// Target moves land on whole points; the deceleration keeps fractions.
//
// Subviews added to the scroll view go to the content view. Ownership: the
// scroll view owns its content view, the tracked control while a press
// belongs to it, the kept press event and the timer; the delegate is
// borrowed (its owner clears it before it goes). Main thread only.
#pragma once

#include "panels/tools/PenolithScrollViewDelegate.h"

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/TrackingArea.h"
#include "kit/View.h"

#include <cstdint>
#include <optional>
#include <vector>

class PenolithScrollView : public kit::View {
    FOUNDATION_CLASS(PenolithScrollView)

    // Null when memory runs out.
    static foundation::Ref<PenolithScrollView> make(kit::Rect frame = kit::Rect{});
    ~PenolithScrollView() override;

    kit::View* contentView() const { return contentView_.Get(); }
    // The views the scroll view shows: the content view's subviews.
    const std::vector<foundation::Ref<kit::View>>& subviews() const;
    void AddSubview(kit::View* view) override;

    kit::Point contentOffset() const;
    kit::Size contentSize() const;
    // While animating only retargets the animation; otherwise moves the
    // content there as given (no limit, no rounding) and notifies.
    void setContentOffset(kit::Point offset);
    // Limits the point to the offset range first; animated: a move to it.
    void setContentOffsetAnimated(kit::Point offset, bool animated);
    void setContentSize(kit::Size size);
    bool canDragHorizontally() const;
    bool canDragVertically() const;

    const std::optional<kit::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<kit::Color> color);
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = rate; }
    float drag() const { return drag_; }
    void setDrag(float value) { drag_ = value; }
    double contentTouchesDelay() const { return contentTouchesDelay_; }
    void setContentTouchesDelay(double seconds) { contentTouchesDelay_ = seconds; }
    bool isPagingEnabled() const { return pagingEnabled; }
    void setPagingEnabled(bool enabled) { pagingEnabled = enabled; }
    bool isDirectionalLockEnabled() const { return directionalLockEnabled; }
    void setDirectionalLockEnabled(bool enabled) { directionalLockEnabled = enabled; }
    bool isDragging() const { return dragging; }
    bool isAnimating() const { return animating; }
    bool isTracking() const { return tracking; }
    bool isScrolling() const { return scrolling; }
    int animationState() const { return animationState_; }
    kit::Point velocity() const { return velocity_; }
    kit::View* trackedView() const { return trackedView_.Get(); }
    PenolithScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithScrollViewDelegate* delegate) { delegate_ = delegate; }

    kit::View* HitTest(kit::Point pointInSuperview) override;
    void DrawRect(kit::Rect dirtyRect) override;
    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void MouseExited(kit::Event* event) override;
    void ScrollWheel(kit::Event* event) override;

    // The steps of the gesture and the animation, for subclasses and tests.
    kit::Point applyConstraint(kit::Point offset) const;
    bool bounceTest();
    void beginAnimating();
    void updateAnimating();
    void finishAnimating();
    void searchForNearestPage();
    void updateTracking();
    void finishTracking();

protected:
    explicit PenolithScrollView(kit::Rect frame);
    // The common set-up of every initialiser: the content view and the
    // defaults.
    void set();

private:
    void beginTracking();
    void dragView(kit::Point location);
    void cancelDragging(kit::Event* event);
    void endGestureMotion();
    void scrollByWheelStep(double dx, double dy);
    kit::View* acceptingContentViewAt(kit::Point location) const;
    kit::Point limitedOffset(kit::Point offset, bool* changed) const;
    void setContentOrigin(kit::Point origin);
    void notifyDelegate();
    void installTrackingRect();
    void removeTrackingRect();
    void updateTrackingSelector(foundation::Object*);

    std::optional<kit::Color> backgroundColor_;
    foundation::Ref<kit::View> contentView_;
    foundation::Ref<kit::View> trackedView_;
    bool dragging = false;
    bool scrolling = false;
    bool animating = false;
    bool pagingEnabled = false;
    bool directionalLockEnabled = true;
    bool tracking = false;
    int32_t lock = 0;
    int32_t trackedDirection = 2;
    int32_t animationState_ = 0;
    bool discriminateVelocity = false;
    kit::Point mouseDownLocation;
    kit::Point contentOffsetAtMouseDown;
    kit::Point scrollingOffset;
    kit::Point wheelPending; // phase-less steps not yet a page turn
    kit::Point target;
    kit::Point previousContentOffset;
    kit::Point velocity_;
    float decelerationRate_ = 1.5f;
    float drag_ = 10.0f;
    double contentTouchesDelay_ = 0.25;
    foundation::Ref<kit::Timer> animationTimer;
    int64_t trackingTag = -1;
    foundation::Ref<kit::TrackingArea> trackingArea;
    std::optional<double> date;
    double timeInterval = 0.0;
    foundation::Ref<kit::Event> mouseDownEvent;
    PenolithScrollViewDelegate* delegate_ = nullptr;
};
