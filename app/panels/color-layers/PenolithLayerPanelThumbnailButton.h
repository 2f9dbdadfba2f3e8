// PenolithLayerPanelThumbnailButton: a layer row's thumbnail, a button that
// tells a click from a long press.
//
// A press schedules the long press 1/60 s later. Moving more than 5 points
// on either axis before that cancels it. When it fires, the long-press-down
// action runs; from then on every drag runs the long-press-dragged action
// and the release the long-press-up action, wherever the mouse is, and no
// click follows. Otherwise the release is a click: the action runs when
// the state is then on. The state follows the pointer (on inside, off
// outside) only when the button was off at the press. The button's own
// press tracking is not used.
//
// Actions are blocks standing for the target's methods; whoever sets them
// keeps what they capture alive while the button can be pressed. The
// scheduled long press retains the button. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"

#include <functional>

class PenolithLayerPanelThumbnailButton final : public kit::Button {
    FOUNDATION_CLASS(PenolithLayerPanelThumbnailButton)

    // 1/60 s.
    static constexpr double LongPressDelay = 0.01666666666667;

    // With `setup` done. Null when memory runs out.
    static foundation::Ref<PenolithLayerPanelThumbnailButton> make(kit::Rect frame = kit::Rect{});
    ~PenolithLayerPanelThumbnailButton() override;

    // No border (the platform's set-up also drops autoresizing constraints).
    void setup();

    using LongPressAction = std::function<void(PenolithLayerPanelThumbnailButton* sender)>;
    void setLongPressDownAction(LongPressAction action) { longPressDownAction = std::move(action); }
    void setLongPressDraggedAction(LongPressAction action) { longPressDraggedAction = std::move(action); }
    void setLongPressUpAction(LongPressAction action) { longPressUpAction = std::move(action); }

    kit::ControlState downState() const { return downState_; }
    bool isLongPressPending() const { return longPress_; }
    bool isLongPressed() const { return longPressed; }
    kit::Point delta() const { return delta_; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    // The scheduled long press.
    void longPress();

private:
    explicit PenolithLayerPanelThumbnailButton(kit::Rect frame) : kit::Button(frame) {}
    void parseEvent(kit::Event* event);
    void cancelLongPress();
    void longPressSelector(foundation::Object*);
    static void Send(const LongPressAction& action, PenolithLayerPanelThumbnailButton* sender);

    kit::ControlState downState_ = kit::ControlState::Off;
    bool longPress_ = false;
    bool longPressed = false;
    kit::Point delta_;
    kit::Point lastLocation;
    LongPressAction longPressDownAction;
    LongPressAction longPressDraggedAction;
    LongPressAction longPressUpAction;
};
