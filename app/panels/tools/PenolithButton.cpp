/*
 * Follows one mouse press with two flags: `pressed` says that a press began here and gates the
 * drag and release handlers, while `highlighted` is what a subclass draws.
 */
#include "panels/tools/PenolithButton.h"

#include "kit/Event.h"

#include <new>

const foundation::Class* PenolithButton::StaticClass()
{
    static const foundation::Class type("PenolithButton", kit::Control::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithButton> PenolithButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithButton>::Adopt(new (std::nothrow) PenolithButton(frame));
}

void PenolithButton::setHighlighted(bool value)
{
    highlighted = value;
    SetNeedsDisplay(true);
    Display();
}

bool PenolithButton::isInside(kit::Event* event) const
{
    return kit::RectContainsPoint(Bounds(), ConvertPointFromView(event->LocationInWindow(), nullptr));
}

void PenolithButton::MouseDown(kit::Event* event)
{
    if (!event)
        return;
    pressed = true;
    setHighlighted(true);
}

void PenolithButton::MouseDragged(kit::Event* event)
{
    if (!event || !pressed)
        return;
    setHighlighted(isInside(event));
}

void PenolithButton::MouseUp(kit::Event* event)
{
    if (!event || !pressed)
        return;
    pressed = false;
    // The action may drop the last outside reference to the button; this one keeps it alive for
    // the highlight change that follows.
    foundation::Ref<PenolithButton> keep = foundation::RetainRef(this);
    if (isInside(event))
        SendAction();
    setHighlighted(false);
}
