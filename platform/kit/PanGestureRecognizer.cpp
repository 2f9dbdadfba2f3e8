/*
 * Turns one mouse drag into a gesture state, a translation and a velocity. MouseDown opens
 * tracking; drags, the release and Cancel are ignored without it. A drag or release records its
 * point and sample in window coordinates before the action runs, so the action can ask for
 * up-to-date values, which are converted to a view only on request.
 */
#include "kit/PanGestureRecognizer.h"

#include "kit/Event.h"
#include "kit/View.h"

#include <new>

namespace kit {

namespace {

// A vector in the window's coordinates as seen from `view`.
Point VectorToView(Point vector, const View* view)
{
    if (!view)
        return vector;
    // A vector has no position, so both its ends are converted and subtracted, which cancels the
    // view's offset. With a view merely shifted by (100, 50), the vector (10, 0) runs from (-100,
    // -50) to (-90, -50) and stays (10, 0); a scale or flip would still show.
    Point origin = view->ConvertPointFromView(PointMake(0, 0), nullptr);
    Point end = view->ConvertPointFromView(vector, nullptr);
    return PointMake(end.x - origin.x, end.y - origin.y);
}

Point VectorFromView(Point vector, const View* view)
{
    if (!view)
        return vector;
    Point origin = view->ConvertPointToView(PointMake(0, 0), nullptr);
    Point end = view->ConvertPointToView(vector, nullptr);
    return PointMake(end.x - origin.x, end.y - origin.y);
}

} // namespace

const foundation::Class* PanGestureRecognizer::StaticClass()
{
    static const foundation::Class type("PanGestureRecognizer", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PanGestureRecognizer> PanGestureRecognizer::Make(std::function<void(PanGestureRecognizer*)> action)
{
    foundation::Ref<PanGestureRecognizer> recognizer =
        foundation::Ref<PanGestureRecognizer>::Adopt(new (std::nothrow) PanGestureRecognizer());
    if (recognizer)
        recognizer->action = std::move(action);
    return recognizer;
}

void PanGestureRecognizer::AddSample(Event* event)
{
    const double time = event->Timestamp();
    samples.push_back(Sample{time, event->LocationInWindow()});
    // Drops what is older than the window, counted back from the newest sample: with samples at
    // 0.00, 0.05 and 0.12 s the limit is 0.02, so the first goes. After a long rest only the
    // release itself is left, and the velocity is 0.
    while (samples.size() > 1 && samples.front().time < time - VelocityWindow)
        samples.pop_front();
}

void PanGestureRecognizer::SendAction()
{
    // The action may drop the last other reference. This one ends with the call, so callers set
    // the state first and touch no member afterwards.
    foundation::Ref<PanGestureRecognizer> keep = foundation::RetainRef(this);
    if (action)
        action(this);
}

void PanGestureRecognizer::MouseDown(Event* event)
{
    if (!event)
        return;
    tracking = true;
    state = GestureRecognizerState::Possible;
    start = current = event->LocationInWindow();
    samples.clear();
    AddSample(event);
}

void PanGestureRecognizer::MouseDragged(Event* event)
{
    if (!event || !tracking)
        return;
    current = event->LocationInWindow();
    AddSample(event);
    if (state == GestureRecognizerState::Possible) {
        // A drag event that has not left the start point is sampled but does not begin the
        // gesture.
        if (PointEqual(current, start))
            return;
        state = GestureRecognizerState::Began;
    } else {
        state = GestureRecognizerState::Changed;
    }
    SendAction();
}

void PanGestureRecognizer::MouseUp(Event* event)
{
    if (!event || !tracking)
        return;
    tracking = false;
    current = event->LocationInWindow();
    AddSample(event);
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed) {
        state = GestureRecognizerState::Ended;
        SendAction();
    } else {
        state = GestureRecognizerState::Failed;
    }
}

void PanGestureRecognizer::Cancel()
{
    if (!tracking)
        return;
    tracking = false;
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed) {
        state = GestureRecognizerState::Cancelled;
        SendAction();
    } else {
        state = GestureRecognizerState::Failed;
    }
}

Point PanGestureRecognizer::TranslationInView(const View* other) const
{
    return VectorToView(PointMake(current.x - start.x, current.y - start.y), other);
}

void PanGestureRecognizer::SetTranslation(Point translation, const View* other)
{
    Point inWindow = VectorFromView(translation, other);
    // Moves the start so that current minus start gives the wanted translation: at (50, 20),
    // setting (0, 0) puts the start there, and a drag to (53, 20) then reports (3, 0). The samples
    // stay, so the velocity is unaffected.
    start = PointMake(current.x - inWindow.x, current.y - inWindow.y);
}

Point PanGestureRecognizer::VelocityInView(const View* other) const
{
    if (samples.size() < 2)
        return PointMake(0, 0);
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    // The average over the kept samples: from (0, 0) at 1.00 s to (8, 4) at 1.08 s gives (100, 50)
    // points per second. Equal timestamps answer 0 instead of dividing by zero.
    const double elapsed = last.time - first.time;
    if (elapsed <= 0)
        return PointMake(0, 0);
    return VectorToView(
        PointMake((last.location.x - first.location.x) / elapsed, (last.location.y - first.location.y) / elapsed), other);
}

} // namespace kit
