/*
 * Keeps the current event in one static reference that scopes replace and then restore, so they
 * must end in the reverse order of their creation.
 */
#include "kit/CurrentEvent.h"

namespace kit {

namespace {

foundation::Ref<Event>& Current()
{
    static foundation::Ref<Event> current;
    return current;
}

} // namespace

Event* Application_CurrentEvent() { return Current().Get(); }

CurrentEventScope::CurrentEventScope(Event* event) : previous(std::move(Current()))
{
    Current() = foundation::RetainRef(event);
}

CurrentEventScope::~CurrentEventScope() { Current() = std::move(previous); }

} // namespace kit
