// CurrentEvent: the event the application is handling now, the platform's
// current event: a control's action can ask whether the press it answers
// ended (a slider's last value comes with the mouse-up).
//
// The application's send (Application_SendEvent) sets it for as long as
// the event is handled (CurrentEventScope,
// nested handling restores the outer event); null between events. The
// scope retains the event while it is current. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Event.h"

namespace kit {

// Borrowed; null while no event is being handled.
Event* Application_CurrentEvent();

class CurrentEventScope {
public:
    explicit CurrentEventScope(Event* event);
    ~CurrentEventScope();
    CurrentEventScope(const CurrentEventScope&) = delete;
    CurrentEventScope& operator=(const CurrentEventScope&) = delete;

private:
    foundation::Ref<Event> previous;
};

} // namespace kit
