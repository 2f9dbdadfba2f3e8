// Control: the platform's control: a view with a tag, an enabled flag and a
// target/action pair that it sends when the person uses it.
//
// The action is a block standing for the target's method; SendAction calls
// it with the control as sender (the platform sends it through the
// application object; here the block is called directly) and answers
// whether there was one. A disabled control still sends when asked: the
// controls decide themselves when to ask. Whoever sets the action keeps what
// it captures alive while the control can be used. Main thread only.
#pragma once

#include "kit/View.h"

#include <functional>

namespace kit {

class Control : public View {
    FOUNDATION_CLASS(Control)

    explicit Control(Rect frame = Rect{}) : View(frame) {}

    long Tag() const { return tag; }
    void SetTag(long value) { tag = value; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);

    bool HasAction() const { return static_cast<bool>(action); }
    void SetAction(std::function<void(Control* sender)> block) { action = std::move(block); }
    // Calls the action with this control as sender; false when none is set.
    bool SendAction();

private:
    long tag = 0;
    bool enabled = true;
    std::function<void(Control*)> action;
};

} // namespace kit
