// PanGestureRecognizer: the platform's pan recognizer for a mouse drag: the
// view it is attached to hands it its mouse-down, -dragged and -up events,
// and it reports the drag's translation and velocity to its action.
//
// States, in the platform's numbering: Possible (0) from the press until
// the first drag that moves; then Began (1) for that drag, Changed (2) for
// every later one; the release ends the gesture (Ended, 3) when it began,
// otherwise fails it (Failed, 5). The action runs in Began, Changed and
// Ended; a new press starts again from Possible. Cancelled (4) comes from
// Cancel during a gesture.
//
// Translation: the pointer's motion since the press (or since the last
// SetTranslation), as a vector in the coordinates of the view asked about
// (null: the window's). Velocity: points per second over the last 0.1 s of
// events, by the events' timestamps; 0 when the pointer rested longer than
// that before the release. The view is borrowed (it owns the recognizer).
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <deque>
#include <functional>

namespace kit {

class Event;
class View;

enum class GestureRecognizerState { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };

class PanGestureRecognizer final : public foundation::Object {
    FOUNDATION_CLASS(PanGestureRecognizer)

    // Null when memory runs out.
    static foundation::Ref<PanGestureRecognizer> Make(std::function<void(PanGestureRecognizer*)> action);

    View* GetView() const { return view; }
    void SetView(View* value) { view = value; }
    GestureRecognizerState State() const { return state; }

    void MouseDown(Event* event);
    void MouseDragged(Event* event);
    void MouseUp(Event* event);
    // Ends a gesture in progress as Cancelled (the action runs).
    void Cancel();

    Point TranslationInView(const View* other) const;
    void SetTranslation(Point translation, const View* other);
    Point VelocityInView(const View* other) const;

    // How far back the velocity looks.
    static constexpr double VelocityWindow = 0.1;

private:
    PanGestureRecognizer() = default;
    struct Sample {
        double time;
        Point location; // window coordinates
    };
    void AddSample(Event* event);
    void SendAction();

    std::function<void(PanGestureRecognizer*)> action;
    View* view = nullptr;
    GestureRecognizerState state = GestureRecognizerState::Possible;
    bool tracking = false;
    Point start;   // window coordinates: where the translation counts from
    Point current; // window coordinates
    std::deque<Sample> samples;
};

} // namespace kit
