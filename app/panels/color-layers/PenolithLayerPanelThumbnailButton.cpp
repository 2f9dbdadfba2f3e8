/*
 * Tells a click from a long press on one button. Mouse down schedules a delayed request; if it
 * fires before the release or too much movement, the drags and the release go to the long-press
 * actions instead of the button's own action. Otherwise the release sends the button's action if
 * the state is then on. longPress_ means the request is still pending and longPressed that it has
 * fired, so mouse down sets both anew.
 */
#include "panels/color-layers/PenolithLayerPanelThumbnailButton.h"

#include "kit/Event.h"
#include "kit/RunLoop.h"

#include <cmath>
#include <new>

namespace {

// Compared with each axis separately: a total movement of (4, 4) keeps the long press pending, (6,
// 0) cancels it.
constexpr double CancelDistance = 5.0;
constexpr const char* LongPressSelector = "longPress";

} // namespace

const foundation::Class* PenolithLayerPanelThumbnailButton::StaticClass()
{
    static const foundation::Class type("PenolithLayerPanelThumbnailButton", kit::Button::StaticClass(),
                                        {
                                            foundation::Method(LongPressSelector,
                                                               &PenolithLayerPanelThumbnailButton::longPressSelector),
                                        });
    return &type;
}

foundation::Ref<PenolithLayerPanelThumbnailButton> PenolithLayerPanelThumbnailButton::make(kit::Rect frame)
{
    foundation::Ref<PenolithLayerPanelThumbnailButton> button =
        foundation::Ref<PenolithLayerPanelThumbnailButton>::Adopt(new (std::nothrow)
                                                                      PenolithLayerPanelThumbnailButton(frame));
    if (button)
        button->setup();
    return button;
}

PenolithLayerPanelThumbnailButton::~PenolithLayerPanelThumbnailButton() = default;

void PenolithLayerPanelThumbnailButton::setup() { SetBordered(false); }

void PenolithLayerPanelThumbnailButton::Send(const LongPressAction& action, PenolithLayerPanelThumbnailButton* sender)
{
    if (!action)
        return;
    // The action may release the button or replace the stored action while it runs, so a reference
    // and a copy are held until it returns.
    foundation::Ref<PenolithLayerPanelThumbnailButton> keep = foundation::RetainRef(sender);
    LongPressAction block = action;
    block(sender);
}

void PenolithLayerPanelThumbnailButton::parseEvent(kit::Event* event)
{
    bool inside = kit::RectContainsPoint(Bounds(), ConvertPointFromView(event->LocationInWindow(), nullptr));
    // Tracking follows the pointer only when the state was off at mouse down; a button already on
    // is left on, even with the pointer outside.
    if (downState_ == kit::ControlState::Off)
        SetState(inside ? kit::ControlState::On : kit::ControlState::Off);
}

void PenolithLayerPanelThumbnailButton::cancelLongPress()
{
    kit::RunLoop_CancelPreviousPerformRequests(this, LongPressSelector, nullptr);
    longPress_ = false;
}

void PenolithLayerPanelThumbnailButton::MouseDown(kit::Event* event)
{
    if (!event)
        return;
    longPressed = false;
    longPress_ = true;
    kit::RunLoop_PerformAfterDelay(this, LongPressSelector, nullptr, LongPressDelay);
    // Must be read before parseEvent, which may turn the state on and would hide what it was
    // before the press.
    downState_ = State();
    delta_ = kit::Point{};
    lastLocation = event->LocationInWindow();
    parseEvent(event);
}

void PenolithLayerPanelThumbnailButton::MouseDragged(kit::Event* event)
{
    if (!event)
        return;
    if (longPressed) {
        Send(longPressDraggedAction, this);
        return;
    }
    // The event's movement: the kit's events carry locations, so the motion
    // is the change since the previous event of this press.
    kit::Point location = event->LocationInWindow();
    // The sums are signed, so 4 points right and 4 back count as 0, not 8.
    delta_.x += location.x - lastLocation.x;
    delta_.y += location.y - lastLocation.y;
    lastLocation = location;
    if (longPress_ && (std::fabs(delta_.x) > CancelDistance || std::fabs(delta_.y) > CancelDistance))
        cancelLongPress();
    parseEvent(event);
}

void PenolithLayerPanelThumbnailButton::MouseUp(kit::Event* event)
{
    if (!event)
        return;
    if (longPressed) {
        Send(longPressUpAction, this);
        return;
    }
    // A request left pending would fire after the release and start a long press with no button
    // held.
    if (longPress_)
        cancelLongPress();
    parseEvent(event);
    if (State() == kit::ControlState::On)
        SendAction();
}

void PenolithLayerPanelThumbnailButton::longPressSelector(foundation::Object*) { longPress(); }

void PenolithLayerPanelThumbnailButton::longPress()
{
    // The flags change before the action is sent, so a drag or release handled while it runs
    // already takes the long-press path.
    longPressed = true;
    longPress_ = false;
    Send(longPressDownAction, this);
}
