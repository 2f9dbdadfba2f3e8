/*
 * Runs a timed change of view frames and alpha values, then calls a completion. Starting records
 * each view's present state as a track; the repeating timer then calls step, which works out
 * progress from the clock and hands it to apply for blending. Once progress reaches 1, finish
 * stops the timer, applies the end values and calls the completion. A running group holds a
 * reference to itself, which finish and cancel both give up.
 */
#include "shell/PenolithHelpAnimation.h"

#include "kit/Clock.h"

#include <algorithm>
#include <new>

namespace {

double Mix(double from, double to, double t) { return from + (to - from) * t; }

void MarkSubtree(kit::View* view)
{
    view->SetNeedsDisplay(true);
    for (const auto& subview : view->Subviews())
        MarkSubtree(subview.Get());
}

} // namespace

const foundation::Class* PenolithHelpAnimation::StaticClass()
{
    static const foundation::Class type("PenolithHelpAnimation", foundation::Object::StaticClass(), {});
    return &type;
}

double PenolithHelpAnimation::ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The curve is symmetrical about the middle: 0.25 gives 0.0625 * 2.5 = 0.15625, 0.5 gives 0.5
    // and 0.75 gives 0.84375.
    return t * t * (3.0 - 2.0 * t);
}

foundation::Ref<PenolithHelpAnimation> PenolithHelpAnimation::run(double duration, std::vector<Change> changes,
                                                                  std::function<void()> completion)
{
    foundation::Ref<PenolithHelpAnimation> group =
        foundation::Ref<PenolithHelpAnimation>::Adopt(new (std::nothrow) PenolithHelpAnimation());
    if (!group) {
        for (const Change& change : changes) {
            if (change.frame)
                change.view->SetFrame(*change.frame);
            if (change.alpha)
                change.view->SetAlphaValue(*change.alpha);
        }
        if (completion)
            completion();
        return nullptr;
    }
    group->start_ = kit::Clock_Now();
    group->duration_ = duration;
    group->completion_ = std::move(completion);
    for (Change& change : changes) {
        // Changes without a view are dropped here, which lets apply use each track's view without
        // checking it.
        if (!change.view)
            continue;
        Track track;
        track.fromFrame = change.view->Frame();
        track.fromAlpha = change.view->AlphaValue();
        // The move comes last because it empties the change, whose view is read just above for the
        // starting values.
        track.change = std::move(change);
        group->tracks_.push_back(std::move(track));
    }
    // This deliberate cycle keeps the group alive even if the caller drops the returned reference.
    // The timer's block holds a plain pointer and relies on it.
    group->self_ = group;
    PenolithHelpAnimation* raw = group.Get();
    group->timer_ = kit::Timer::Schedule(
        PenolithHelpAnimationStepInterval, true, [raw](kit::Timer*) { raw->step(); }, kit::RunLoopCommonModes);
    // Without a timer nothing would ever step, so the group ends now: the end values are set and
    // the completion runs before this function returns.
    if (!group->timer_)
        group->finish();
    return group;
}

PenolithHelpAnimation::~PenolithHelpAnimation()
{
    if (timer_)
        timer_->Invalidate();
}

void PenolithHelpAnimation::apply(double progress)
{
    const double t = ease(progress);
    for (Track& track : tracks_) {
        kit::View* view = track.change.view.Get();
        if (track.change.frame) {
            const kit::Rect& to = *track.change.frame;
            // The end frame is used directly at full progress, as blending could miss it by a
            // rounding error. Before that, x going from 100 to 300 at progress 0.25 is 100 + 200 *
            // 0.15625 = 131.25.
            view->SetFrame(progress >= 1.0 ? to
                                           : kit::RectMake(Mix(track.fromFrame.origin.x, to.origin.x, t),
                                                           Mix(track.fromFrame.origin.y, to.origin.y, t),
                                                           Mix(track.fromFrame.size.width, to.size.width, t),
                                                           Mix(track.fromFrame.size.height, to.size.height, t)));
        }
        if (track.change.alpha) {
            view->SetAlphaValue(progress >= 1.0 ? *track.change.alpha : Mix(track.fromAlpha, *track.change.alpha, t));
            MarkSubtree(view);
        }
    }
}

void PenolithHelpAnimation::step()
{
    // Progress follows the clock and not the number of steps, so late timer turns make the motion
    // coarser, not longer. A duration of 0 or less ends at the first step.
    const double progress = duration_ > 0 ? (kit::Clock_Now() - start_) / duration_ : 1.0;
    if (progress < 1.0) {
        apply(progress);
        return;
    }
    finish();
}

void PenolithHelpAnimation::cancel()
{
    // The self reference may be the last one; holding it in a local keeps the members valid until
    // the function returns.
    foundation::Ref<PenolithHelpAnimation> keep = std::move(self_);
    if (timer_) {
        timer_->Invalidate();
        timer_ = nullptr;
    }
    completion_ = nullptr;
}

void PenolithHelpAnimation::finish()
{
    foundation::Ref<PenolithHelpAnimation> keep = std::move(self_);
    if (timer_) {
        timer_->Invalidate();
        timer_ = nullptr;
    }
    apply(1.0);
    // The completion is moved out first, so the group no longer holds it while it runs. By then
    // the timer is gone and isRunning answers false.
    std::function<void()> completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion();
}
