// PenolithButton: a control with its own press tracking and no drawing of
// its own; subclasses (the help page buttons) draw and read isHighlighted.
//
// A press highlights it (drawn at once, before the next event); while the
// pressed mouse is dragged the highlight follows whether the pointer is
// inside the bounds; a release inside sends the action with the button as
// sender, a release outside sends nothing; the highlight then goes off.
// The window routes the drags and the release of a press to the view that
// took it, so the tracking needs no loop of its own. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Control.h"

class PenolithButton : public kit::Control {
    FOUNDATION_CLASS(PenolithButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithButton> make(kit::Rect frame = kit::Rect{});

    bool isHighlighted() const { return highlighted; }
    // Stores the flag and displays the button at once.
    void setHighlighted(bool value);

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;

protected:
    explicit PenolithButton(kit::Rect frame) : kit::Control(frame) {}

private:
    bool isInside(kit::Event* event) const;
    bool highlighted = false;
    bool pressed = false;
};
