/*
 * Mouse presses and wheel events are turned here into new frame origins for one content view, and
 * the delegate is told of them. A press stays undecided until updateTracking hands it to a control
 * or MouseDragged makes it a scroll; dragView then places the content and estimates its speed.
 * When the gesture ends, endGestureMotion or searchForNearestPage may start the timer, and
 * updateAnimating moves the content until finishAnimating. These steps share animationState_,
 * velocity_ and the start point and offset of the gesture, so a gesture has to record its start
 * before dragView runs.
 */
#include "panels/tools/PenolithScrollView.h"

#include "kit/Button.h"
#include "kit/Clock.h"
#include "kit/Control.h"
#include "kit/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The animation's step: the timer's configured interval, not the time
// measured between fires.
constexpr double AnimationInterval = 1.0 / 60.0;
// Summed axis movement that turns an undecided press into a scroll.
constexpr double ScrollThreshold = 10.0;
// Speeds (points per second) at which motion ends or a release flings.
constexpr double DecelerationStopSpeed = 10.0;
constexpr double SpringStopSpeed = 5.0;
constexpr double FlingSpeed = 50.0;

// Brings one axis into [lower, 0]; content shorter than the bounds has a
// positive lower limit, which wins.
double LimitAxis(double value, double lower)
{
    // The upper limit is applied first so that the lower one has the last word. With bounds of 300
    // and content of 200, lower is 100, and a value of -20 becomes 0 and then 100.
    double limited = std::fmin(0.0, value);
    if (limited < lower)
        limited = lower;
    return limited;
}

// Rounds to a whole page, then keeps the result within one page of `start`, which is a page number
// and not an offset. With page 200, start -1 and candidate -730, the rounding gives -800 and the
// range -400 to 0 makes it -400.
double RoundPage(double candidate, double page, double start)
{
    // An axis without size has no pages, and dividing by it must be avoided; the candidate is
    // returned unrounded.
    if (!(page > 0.0))
        return candidate;
    double snapped = std::round(candidate / page) * page;
    double low = (start - 1.0) * page;
    double high = (start + 1.0) * page;
    return std::fmin(std::fmax(snapped, low), high);
}

} // namespace

const foundation::Class* PenolithScrollView::StaticClass()
{
    // The delayed call is made by name, so this string has to match the one used in beginTracking
    // and finishTracking.
    static const foundation::Class type("PenolithScrollView", kit::View::StaticClass(),
                                        {
                                            foundation::Method("updateTracking", &PenolithScrollView::updateTrackingSelector),
                                        });
    return &type;
}

foundation::Ref<PenolithScrollView> PenolithScrollView::make(kit::Rect frame)
{
    // The constructor only passes the frame on. A subclass that constructs itself has to call
    // set() too; until then there is no content view, and offset and size read as zero.
    foundation::Ref<PenolithScrollView> view =
        foundation::Ref<PenolithScrollView>::Adopt(new (std::nothrow) PenolithScrollView(frame));
    if (view)
        view->set();
    return view;
}

PenolithScrollView::PenolithScrollView(kit::Rect frame) : kit::View(frame) {}

PenolithScrollView::~PenolithScrollView()
{
    if (animationTimer)
        animationTimer->Invalidate();
}

void PenolithScrollView::set()
{
    contentView_ = foundation::MakeRef<kit::View>(Bounds());
    // The qualified call is needed because this class's own AddSubview would put the content view
    // inside itself.
    if (contentView_)
        kit::View::AddSubview(contentView_.Get());
    backgroundColor_.reset();
    pagingEnabled = false;
    directionalLockEnabled = true;
    decelerationRate_ = 1.5f;
    drag_ = 10.0f;
    contentTouchesDelay_ = 0.25;
    trackingTag = -1;
}

const std::vector<foundation::Ref<kit::View>>& PenolithScrollView::subviews() const
{
    // The function returns a reference, so the case without a content view needs an empty list
    // that outlives the call.
    static const std::vector<foundation::Ref<kit::View>> none;
    return contentView_ ? contentView_->Subviews() : none;
}

void PenolithScrollView::AddSubview(kit::View* view)
{
    if (contentView_)
        contentView_->AddSubview(view);
}

kit::Point PenolithScrollView::contentOffset() const
{
    return contentView_ ? contentView_->Frame().origin : kit::Point{};
}

kit::Size PenolithScrollView::contentSize() const
{
    return contentView_ ? contentView_->Frame().size : kit::Size{};
}

// Moves the content without telling the delegate. The animation steps use it so that they can
// finish their state changes before they notify.
void PenolithScrollView::setContentOrigin(kit::Point origin)
{
    if (contentView_)
        contentView_->SetFrameOrigin(origin);
}

void PenolithScrollView::notifyDelegate()
{
    if (delegate_)
        delegate_->scrollViewContentOffsetDidChange(this, contentOffset());
}

void PenolithScrollView::setContentOffset(kit::Point offset)
{
    // Moving the content here would compete with the timer, which computes each step from the
    // current origin.
    if (animating) {
        target = offset;
        return;
    }
    setContentOrigin(offset);
    notifyDelegate();
}

// The range on an axis runs from bounds minus content up to 0: bounds of 300 and content of 900
// allow -600 to 0. `changed` may be null when the caller needs only the point.
kit::Point PenolithScrollView::limitedOffset(kit::Point offset, bool* changed) const
{
    kit::Size bounds = Bounds().size;
    kit::Size content = contentSize();
    kit::Point limited{LimitAxis(offset.x, bounds.width - content.width),
                       LimitAxis(offset.y, bounds.height - content.height)};
    if (changed)
        *changed = limited.x != offset.x || limited.y != offset.y;
    return limited;
}

void PenolithScrollView::setContentOffsetAnimated(kit::Point offset, bool animated)
{
    kit::Point limited = limitedOffset(offset, nullptr);
    if (animated) {
        // The old state has to be read before it is overwritten: only a move that starts from
        // state 3, a spring-back, may later end because its speed is low.
        discriminateVelocity = animationState_ == 3;
        animationState_ = 1;
        // The animation has to be running before setContentOffset is called below, which then
        // stores the target. In the other order the content would jump there at once.
        beginAnimating();
    } else if (animating) {
        finishAnimating();
    }
    setContentOffset(limited);
}

void PenolithScrollView::setContentSize(kit::Size size)
{
    if (contentView_)
        contentView_->SetFrameSize(size);
    // The offset is not limited to the new size here. If it is now out of range, DrawRect corrects
    // it once nothing is moving.
    notifyDelegate();
}

// Content exactly as large as the bounds cannot be dragged on that axis.
bool PenolithScrollView::canDragHorizontally() const { return contentSize().width > Bounds().size.width; }

bool PenolithScrollView::canDragVertically() const { return contentSize().height > Bounds().size.height; }

void PenolithScrollView::setBackgroundColor(std::optional<kit::Color> color)
{
    backgroundColor_ = color;
    SetNeedsDisplay(true);
}

kit::View* PenolithScrollView::HitTest(kit::Point pointInSuperview)
{
    if (IsHidden())
        return nullptr;
    kit::Rect frame = Frame();
    // Only the two origins are taken into account: with a frame origin of (100, 50) and a bounds
    // origin of zero, (130, 90) becomes (30, 40).
    kit::Point local{pointInSuperview.x - frame.origin.x + Bounds().origin.x,
                     pointInSuperview.y - frame.origin.y + Bounds().origin.y};
    return kit::RectContainsPoint(Bounds(), local) ? this : nullptr;
}

void PenolithScrollView::DrawRect(kit::Rect dirtyRect)
{
    if (backgroundColor_) {
        if (kit::GraphicsContext* context = kit::GraphicsContext_Current()) {
            context->SetFillColor(*backgroundColor_);
            context->FillRect(dirtyRect);
        }
    }
    // During a gesture or an animation an offset beyond the edge is the intended stretch, so it is
    // corrected only at rest. The correction notifies the delegate from inside drawing.
    if (!animating && !dragging && !scrolling) {
        bool changed = false;
        kit::Point limited = limitedOffset(contentOffset(), &changed);
        if (changed)
            setContentOffset(limited);
    }
    kit::View::DrawRect(dirtyRect);
}

// Edge resistance: beyond an edge the content moves 1 / (drag + 1) of the
// pointer's movement.
kit::Point PenolithScrollView::applyConstraint(kit::Point offset) const
{
    kit::Size bounds = Bounds().size;
    kit::Size content = contentSize();
    double d = drag_;
    // With a drag of 10, a value of 110 becomes 10. At the other edge, with lower at -600, a value
    // of -710 becomes (-710 - 6000) / 11 = -610, again 10 points beyond the edge.
    auto axis = [d](double value, double lower) {
        if (value > 0.0)
            value = value / (d + 1.0);
        if (value < lower)
            value = (value + lower * d) / (d + 1.0);
        return value;
    };
    return kit::Point{axis(offset.x, bounds.width - content.width), axis(offset.y, bounds.height - content.height)};
}

// Returns true when a spring-back has been started. State 3 lasts only until
// setContentOffsetAnimated, which reads it and replaces it with 1.
bool PenolithScrollView::bounceTest()
{
    bool changed = false;
    kit::Point limited = limitedOffset(contentOffset(), &changed);
    if (changed)
        animationState_ = 3;
    if (animationState_ != 3)
        return false;
    setContentOffsetAnimated(limited, true);
    return true;
}

void PenolithScrollView::beginAnimating()
{
    // A running timer is reused: changing animationState_ is enough to turn a deceleration into a
    // target move.
    if (animating)
        return;
    animating = true;
    // The block holds no reference: the timer is invalidated before this
    // view goes (finishAnimating, the destructor).
    animationTimer = kit::Timer::Schedule(
        AnimationInterval, true, [this](kit::Timer*) { updateAnimating(); }, kit::RunLoopCommonModes);
    previousContentOffset = contentOffset();
}

void PenolithScrollView::updateAnimating()
{
    // The delegate is called during the step and could release the last other reference to this
    // view.
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    const double dt = AnimationInterval;
    kit::Point off = contentOffset();
    kit::Point v = velocity_;
    kit::Point p{off.x + v.x * dt, off.y + v.y * dt};
    switch (animationState_) {
    case 0:
        finishAnimating();
        return;
    case 2: {
        // Each step takes a fixed share of the speed: at a rate of 1.5 that is 2.5 percent, so 600
        // points per second becomes 585. The position above still uses the undamped speed, 10
        // points for this step.
        v.x -= dt * (decelerationRate_ * v.x);
        v.y -= dt * (decelerationRate_ * v.y);
        velocity_ = v;
        setContentOrigin(p);
        // The edge is tested first. Once bounceTest has switched to a target move, the low-speed
        // test must not end it.
        if (!bounceTest() && std::fabs(v.x) < DecelerationStopSpeed && std::fabs(v.y) < DecelerationStopSpeed)
            finishAnimating();
        notifyDelegate();
        return;
    }
    default: {
        v.x -= dt * (drag_ * v.x);
        v.y -= dt * (drag_ * v.y);
        velocity_ = v;
        // Besides the movement from the remaining speed, each step covers a share of the distance
        // left: with a drag of 10 it is one sixth, so from -120 towards 0 at no speed the next
        // position is -100.
        kit::Point n{p.x + drag_ * dt * (target.x - p.x), p.y + drag_ * dt * (target.y - p.y)};
        setContentOrigin(kit::Point{std::floor(n.x), std::floor(n.y)});
        // Rounding down can hold the content in place: from -3 towards 0 with no speed left, each
        // step computes -2.5 and lands on -3 again. Comparing with the previous unrounded position
        // detects this and lets the move end at its target.
        bool arrived = (n.x == previousContentOffset.x && n.y == previousContentOffset.y) ||
                       (std::fabs(n.x - target.x) < 0.5 && std::fabs(n.y - target.y) < 0.5) ||
                       (discriminateVelocity && std::fabs(v.x) < SpringStopSpeed && std::fabs(v.y) < SpringStopSpeed);
        if (arrived) {
            setContentOrigin(kit::Point{std::floor(target.x), std::floor(target.y)});
            finishAnimating();
        }
        notifyDelegate();
        previousContentOffset = n;
        return;
    }
    }
}

void PenolithScrollView::finishAnimating()
{
    // The state is cleared before the page search because that search may start a new animation.
    // Only a deceleration is followed by one; after a target move it would start another move each
    // time one ended.
    int32_t remembered = animationState_;
    animationState_ = 0;
    if (animationTimer) {
        animationTimer->Invalidate();
        animationTimer.Reset();
    }
    animating = false;
    if (remembered == 2)
        searchForNearestPage();
}

// A gesture never ends more than one page from the page where it began.
void PenolithScrollView::searchForNearestPage()
{
    if (!pagingEnabled)
        return;
    kit::Size page = Bounds().size;
    kit::Point o = contentOffsetAtMouseDown;
    kit::Point offset = contentOffset();
    double startX = page.width > 0.0 ? std::round(o.x / page.width) : 0.0;
    double startY = page.height > 0.0 ? std::round(o.y / page.height) : 0.0;
    // The speed is added as one second of further travel. With pages of 300, a start at -300, an
    // offset of -380 and a speed of -250, the sum of -630 snaps to -600; without speed it would
    // snap back to -300.
    kit::Point snapped{RoundPage(offset.x + velocity_.x, page.width, startX),
                       RoundPage(offset.y + velocity_.y, page.height, startY)};
    setContentOffsetAnimated(snapped, true);
}

void PenolithScrollView::installTrackingRect()
{
    // Only one tracking area is remembered, so an earlier one has to be removed before its
    // reference is replaced.
    removeTrackingRect();
    trackingArea = kit::TrackingArea::Make(Bounds(), kit::TrackingMouseEnteredAndExited | kit::TrackingAssumeInside,
                                           this);
    if (!trackingArea)
        return;
    AddTrackingArea(trackingArea.Get());
    // The counter is shared by all scroll views and starts at 1, which keeps -1 free to mean that
    // no area is installed.
    static int64_t nextTag = 1;
    trackingTag = nextTag++;
}

void PenolithScrollView::removeTrackingRect()
{
    if (trackingArea)
        RemoveTrackingArea(trackingArea.Get());
    trackingArea.Reset();
    trackingTag = -1;
}

void PenolithScrollView::beginTracking()
{
    tracking = true;
    kit::RunLoop_PerformAfterDelay(this, "updateTracking", nullptr, contentTouchesDelay_);
}

void PenolithScrollView::updateTrackingSelector(foundation::Object*) { updateTracking(); }

kit::View* PenolithScrollView::acceptingContentViewAt(kit::Point location) const
{
    if (!contentView_)
        return nullptr;
    // HitTest takes a point in the superview's coordinates, which for the content view are this
    // view's own, so the press location needs no conversion. Only the view that is hit is
    // considered, not its ancestors.
    kit::View* hit = contentView_->HitTest(location);
    if (!hit || hit == contentView_.Get())
        return nullptr;
    // The toolkit's stand-in for "accepts first responder": controls that
    // are enabled and buttons take presses over.
    if (hit->AcceptsFirstResponder())
        return hit;
    if (kit::Control* control = foundation::As<kit::Control>(hit))
        return control->IsEnabled() ? hit : nullptr;
    if (foundation::Is<kit::Button>(hit))
        return hit;
    return nullptr;
}

void PenolithScrollView::updateTracking()
{
    if (!tracking)
        return;
    // When no control is found, `tracking` stays true: the press remains undecided and can still
    // become a scroll later.
    trackedView_ = foundation::RetainRef(acceptingContentViewAt(mouseDownLocation));
    if (trackedView_)
        finishTracking();
}

void PenolithScrollView::finishTracking()
{
    if (!tracking)
        return;
    tracking = false;
    // Without this, a delayed call left over from this press could decide a following one too
    // early.
    kit::RunLoop_CancelPreviousPerformRequests(this, "updateTracking", nullptr);
    // The event is moved out of the member first, because the control's MouseDown may run code
    // that comes back to this view.
    foundation::Ref<kit::Event> press = mouseDownEvent;
    mouseDownEvent.Reset();
    if (trackedView_) {
        // From here on the press belongs to the control, so leaving the scroll view must no longer
        // end it.
        removeTrackingRect();
        // The temporary reference keeps the control alive even if trackedView_ is reset during the
        // call.
        if (press)
            foundation::Ref<kit::View>(trackedView_)->MouseDown(press.Get());
    }
}

void PenolithScrollView::MouseDown(kit::Event* event)
{
    if (!event || lock == 1)
        return;
    // `lock` names the handler at work: 1 here, 2 in MouseDragged, 3 in the last part of
    // cancelDragging. A handler entered again while its own number is set returns at once.
    lock = 1;
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    trackedView_.Reset();
    if (animating)
        finishAnimating();
    dragging = true;
    beginTracking();
    installTrackingRect();
    mouseDownLocation = ConvertPointFromView(event->LocationInWindow(), nullptr);
    mouseDownEvent = foundation::RetainRef(event);
    // Drags are measured from this offset and the press location, not from the previous event, so
    // edge resistance is applied once to the whole movement and does not build up.
    contentOffsetAtMouseDown = contentOffset();
    velocity_ = kit::Point{};
    timeInterval = 0.0;
    date = kit::Clock_Now();
    lock = 0;
}

void PenolithScrollView::MouseDragged(kit::Event* event)
{
    if (!event || !dragging || lock == 2)
        return;
    lock = 2;
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    kit::Point location = ConvertPointFromView(event->LocationInWindow(), nullptr);
    if (tracking) {
        double dx = location.x - mouseDownLocation.x;
        double dy = location.y - mouseDownLocation.y;
        // This event only settles who gets the press. Scrolling starts with the next drag, which
        // counts the full distance from the press location.
        if (std::fabs(dx) + std::fabs(dy) >= ScrollThreshold) {
            trackedDirection = 2;
            if (directionalLockEnabled) {
                float length = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                float nx = std::fabs(static_cast<float>(dx)) / length;
                float ny = std::fabs(static_cast<float>(dy)) / length;
                // The longer axis wins and a tie goes to horizontal: a movement of (4, -7) adds up
                // to 11 and locks to vertical, 1. The value 2 leaves both axes free.
                trackedDirection = ny > nx ? 1 : 0;
                bool canScroll = trackedDirection == 1 ? canDragVertically() : canDragHorizontally();
                // A movement along an axis that cannot scroll is offered to the control under the
                // press, which finishTracking then sends the held press.
                if (!canScroll)
                    trackedView_ = foundation::RetainRef(acceptingContentViewAt(mouseDownLocation));
            }
            finishTracking();
        }
    } else if (trackedView_) {
        foundation::Ref<kit::View>(trackedView_)->MouseDragged(event);
    } else {
        dragView(location);
    }
    lock = 0;
}

void PenolithScrollView::MouseUp(kit::Event* event)
{
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    // A short click ends before the delay does. The control has to receive the press here so that
    // cancelDragging can send it the release.
    if (tracking)
        updateTracking();
    cancelDragging(event);
}

void PenolithScrollView::MouseExited(kit::Event* event) { cancelDragging(event); }

void PenolithScrollView::dragView(kit::Point location)
{
    double now = kit::Clock_Now();
    double dt = date ? now - *date : 0.0;
    date = now;
    double dx = 0.0;
    double dy = 0.0;
    if (trackedDirection == 1) {
        dy = canDragVertically() ? location.y - mouseDownLocation.y : 0.0;
    } else {
        dx = canDragHorizontally() ? location.x - mouseDownLocation.x : 0.0;
        if (trackedDirection == 2)
            dy = canDragVertically() ? location.y - mouseDownLocation.y : 0.0;
    }
    // Without movement on an allowed axis the speed is cleared, so that a release does not fling
    // the content.
    if (static_cast<float>(dx) == 0.0f && static_cast<float>(dy) == 0.0f) {
        velocity_ = kit::Point{};
        timeInterval = dt;
        return;
    }
    kit::Point old = contentOffset();
    kit::Point next = applyConstraint(kit::Point{contentOffsetAtMouseDown.x + dx, contentOffsetAtMouseDown.y + dy});
    setContentOffset(next);
    // A time-weighted mean of the last two steps. Two steps at the same
    // instant carry no speed: the last one is kept rather than dividing by
    // zero.
    double span = dt + timeInterval;
    if (span > 0.0) {
        // For a step of 5 points in 0.01 s after one of 0.01 s at 300 points per second, the
        // result is (5 + 3) / 0.02 = 400. `next` already includes edge resistance, so this is the
        // content's speed, not the pointer's.
        velocity_.x = ((next.x - old.x) + timeInterval * velocity_.x) / span;
        velocity_.y = ((next.y - old.y) + timeInterval * velocity_.y) / span;
    }
    timeInterval = dt;
}

// What follows the end of a gesture that scrolled: a spring-back, a fling or
// a page snap. A mouse release with paging snaps at once.
void PenolithScrollView::endGestureMotion()
{
    if (animationState_ == 1)
        return;
    // Clears a leftover state, so that bounceTest reacts only to an offset that really is out of
    // range.
    animationState_ = 0;
    if (bounceTest()) {
        // With paging, this redirects the spring-back just started to a whole page; without paging
        // it does nothing.
        searchForNearestPage();
    } else if (std::fabs(velocity_.x) > FlingSpeed || std::fabs(velocity_.y) > FlingSpeed) {
        animationState_ = 2;
        beginAnimating();
    } else {
        searchForNearestPage();
    }
}

void PenolithScrollView::cancelDragging(kit::Event* event)
{
    if (!dragging)
        return;
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    if (trackingTag >= 0)
        removeTrackingRect();
    trackingTag = -1;
    // The press became neither a scroll nor a control's. It may still have caught the content
    // beyond an edge, so a spring-back is started if one is needed.
    if (tracking) {
        date.reset();
        dragging = false;
        finishTracking();
        if (animationState_ != 1) {
            animationState_ = 0;
            bounceTest();
        }
        return;
    }
    if (lock == 3)
        return;
    lock = 3;
    if (trackedView_) {
        if (event && event->Type() == kit::EventType::LeftMouseUp)
            foundation::Ref<kit::View>(trackedView_)->MouseUp(event);
    } else if (event) {
        // This last step also lets a pause cancel a fling: at 400 points per second after a 0.01 s
        // step, 0.5 s without movement leaves 4 / 0.51, about 8, well below FlingSpeed.
        dragView(ConvertPointFromView(event->LocationInWindow(), nullptr));
    }
    date.reset();
    dragging = false;
    if (animationState_ != 1) {
        if (pagingEnabled) {
            animationState_ = 0;
            searchForNearestPage();
        } else {
            endGestureMotion();
        }
    }
    lock = 0;
}

// One notch of a wheel without phases; the deltas move the content as a
// gesture's do (x along, y against). A mouse's wheel turns only one way: in
// content that moves only sideways it moves the content sideways, a turn
// down going forward.
void PenolithScrollView::scrollByWheelStep(double dx, double dy)
{
    if (dx == 0.0 && canDragHorizontally() && !canDragVertically()) {
        dx = dy;
        dy = 0.0;
    }
    const kit::Point step{canDragHorizontally() ? dx : 0.0, canDragVertically() ? -dy : 0.0};
    if (step.x == 0.0 && step.y == 0.0)
        return;
    if (!pagingEnabled) {
        if (animating)
            finishAnimating();
        const kit::Point offset = contentOffset();
        // Wheel steps stop at the edges; there is no stretch and so nothing to spring back.
        setContentOffset(limitedOffset(kit::Point{offset.x + step.x, offset.y + step.y}, nullptr));
        return;
    }
    const kit::Size page = Bounds().size;
    // A turn under way counts from where it is going.
    const kit::Point from = animating && animationState_ == 1 ? target : contentOffset();
    wheelPending = kit::Point{wheelPending.x + step.x, wheelPending.y + step.y};
    auto turn = [](double at, double* pending, double size) {
        // With a size of 300, a first step of -100 only gathers; a second makes -200, passes the
        // half page of 150 and turns one page. A sum of -700 turns two pages. The start is
        // rounded, so a turn from between pages still lands on a whole one.
        if (size <= 0.0 || std::fabs(*pending) < size * 0.5)
            return at;
        const double pages = *pending > 0.0 ? std::max(1.0, std::round(*pending / size))
                                            : std::min(-1.0, std::round(*pending / size));
        *pending = 0.0;
        return (std::round(at / size) + pages) * size;
    };
    const kit::Point next{turn(from.x, &wheelPending.x, page.width), turn(from.y, &wheelPending.y, page.height)};
    if (next.x == from.x && next.y == from.y)
        return;
    const kit::Point limited = limitedOffset(next, nullptr);
    // At an end: nothing further gathers that way.
    if (limited.x != next.x)
        wheelPending.x = 0.0;
    if (limited.y != next.y)
        wheelPending.y = 0.0;
    // Speed left from an earlier gesture would push the turn away from its course to the target.
    velocity_ = kit::Point{};
    setContentOffsetAnimated(limited, true);
}

void PenolithScrollView::ScrollWheel(kit::Event* event)
{
    if (!event || dragging)
        return;
    foundation::Ref<PenolithScrollView> keep = foundation::RetainRef(this);
    double dx = event->ScrollingDeltaX();
    double dy = event->ScrollingDeltaY();
    if (!event->HasPreciseScrollingDeltas()) {
        // Coarse deltas are scaled by the view's size: 0.1 in a view 400 points high gives 40
        // points.
        dx *= Bounds().size.width;
        dy *= Bounds().size.height;
    }
    // An event without phases that arrives during a phased gesture is not a notch; it continues
    // that gesture below.
    if (event->Phase() == kit::EventPhase::None && event->MomentumPhase() == kit::EventPhase::None && !scrolling) {
        scrollByWheelStep(dx, dy);
        return;
    }
    switch (event->Phase()) {
    case kit::EventPhase::Began: {
        scrolling = true;
        wheelPending = kit::Point{};
        if (animating)
            finishAnimating();
        if (directionalLockEnabled) {
            float a = std::fabs(static_cast<float>(dy));
            float b = std::fabs(static_cast<float>(dx));
            float length = std::sqrt(a * a + b * b);
            if (length > 0.0f) {
                a /= length;
                b /= length;
            }
            // This is the movement's share along the 45 degree line; when it exceeds both axis
            // shares, both axes stay free. Deltas of (3, 4) give 0.99 against 0.8 and 0.6, so they
            // are free; (1, 5) gives 0.83 against 0.98 and locks to vertical.
            float diagonal = (a + b) * 0.707106781f;
            if (length == 0.0f || (diagonal > a && diagonal > b))
                trackedDirection = 2;
            else
                trackedDirection = std::fabs(dy) > std::fabs(dx) ? 1 : 0;
        } else {
            trackedDirection = 2;
        }
        velocity_ = kit::Point{};
        timeInterval = 0.0;
        contentOffsetAtMouseDown = contentOffset();
        // With the start point at zero, the summed deltas in scrollingOffset can be passed to
        // dragView as if they were a pointer location. The first delta is stored here and takes
        // effect with the next event.
        mouseDownLocation = kit::Point{};
        scrollingOffset = kit::Point{dx, -dy};
        date = kit::Clock_Now();
        return;
    }
    case kit::EventPhase::Ended:
    case kit::EventPhase::Cancelled:
        if (!scrolling)
            return;
        scrollingOffset = kit::Point{scrollingOffset.x + dx, scrollingOffset.y - dy};
        dragView(scrollingOffset);
        date.reset();
        scrolling = false;
        endGestureMotion();
        return;
    default:
        // Momentum events that follow the end of a gesture stop here; the inertia comes from
        // updateAnimating, and using both would move the content twice.
        if (!scrolling)
            return;
        scrollingOffset = kit::Point{scrollingOffset.x + dx, scrollingOffset.y - dy};
        dragView(scrollingOffset);
        return;
    }
}
