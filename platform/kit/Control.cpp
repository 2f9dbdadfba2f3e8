#include "kit/Control.h"

namespace kit {

const foundation::Class* Control::StaticClass()
{
    static const foundation::Class type("Control", View::StaticClass(), {});
    return &type;
}

void Control::SetEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    SetNeedsDisplay(true);
}

bool Control::SendAction()
{
    if (!action)
        return false;
    // Kept for the call: the action may drop the last other reference to
    // this control, and the block itself is copied so that the action may
    // replace it.
    foundation::Ref<Control> keep = foundation::RetainRef(this);
    std::function<void(Control*)> block = action;
    block(this);
    return true;
}

} // namespace kit
