// PenolithScrollViewButton: a button that tracks its own pressed state and
// ignores the mouse while fully transparent (alpha 0). The layer rows' small
// buttons and the fill pattern picker's buttons are of this class.
//
// At each press, drag and release the pointer test runs: inside = alpha
// above 0 and the pointer in the bounds. A button that was off at the press
// turns on inside and off outside; one that was on at the press stays on.
// The release sends the action when the state is then on. So a transparent
// button never turns itself on. The button's own press tracking is not
// used. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"

class PenolithScrollViewButton : public kit::Button {
    FOUNDATION_CLASS(PenolithScrollViewButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithScrollViewButton> make(kit::Rect frame = kit::Rect{});

    kit::ControlState downState() const { return downState_; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;

protected:
    explicit PenolithScrollViewButton(kit::Rect frame) : kit::Button(frame) {}

private:
    void parseEvent(kit::Event* event);
    kit::ControlState downState_ = kit::ControlState::Off;
};
