/*
 * Handles a button's press itself: the on state follows the pointer while it is held, and a
 * release with the state on sends the action.
 */
#include "panels/color-layers/PenolithScrollViewButton.h"

#include "kit/Event.h"

#include <new>

const foundation::Class* PenolithScrollViewButton::StaticClass()
{
    static const foundation::Class type("PenolithScrollViewButton", kit::Button::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithScrollViewButton> PenolithScrollViewButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithScrollViewButton>::Adopt(new (std::nothrow) PenolithScrollViewButton(frame));
}

void PenolithScrollViewButton::parseEvent(kit::Event* event)
{
    // A fully transparent button counts as not hit, even with the pointer within its bounds.
    bool inside = AlphaValue() > 0.0 &&
                  kit::RectContainsPoint(Bounds(), ConvertPointFromView(event->LocationInWindow(), nullptr));
    if (downState_ == kit::ControlState::Off)
        SetState(inside ? kit::ControlState::On : kit::ControlState::Off);
}

void PenolithScrollViewButton::MouseDown(kit::Event* event)
{
    if (!event)
        return;
    // Saved before parseEvent can change the state; a button already on at the press stays on
    // throughout.
    downState_ = State();
    parseEvent(event);
}

void PenolithScrollViewButton::MouseDragged(kit::Event* event)
{
    if (event)
        parseEvent(event);
}

void PenolithScrollViewButton::MouseUp(kit::Event* event)
{
    if (!event)
        return;
    parseEvent(event);
    if (State() == kit::ControlState::On)
        SendAction();
}
