/*
 * Turns raw pointer, key, scroll, magnify and touch reports into timestamped events, reading them
 * against state left by earlier reports. The Translate methods fill an EventFields and end in
 * Stamp, which builds the event; a report that yields nothing returns null before that. They share
 * one set of held modifier flags, so reports must come in the order they happened.
 * CatchUpModifiers has to run before the translation of the same report, because the translation
 * may take over the reported modifiers itself and leave no difference to find.
 */
#include "kit/EventTranslator.h"

#include "kit/Clock.h"
#include "kit/Window.h"

#include <algorithm>

namespace kit {

namespace {

// The bits a report may overwrite in the held flags. Caps Lock and Function are left out, so
// merging a report cannot clear them.
constexpr uint32_t ReportedModifiers =
    EventModifierFlagShift | EventModifierFlagControl | EventModifierFlagOption | EventModifierFlagCommand;
// The divisor is in the raw angle's unit, eighths of a degree: a delta of 240 gives 2 lines, and
// 60 gives half a line.
constexpr double DegreesPerLine = 120.0;
constexpr double FullTiltDegrees = 60.0;

uint32_t FlagOfModifierKey(RawModifierKey key)
{
    switch (key) {
    case RawModifierKey::Shift:
        return EventModifierFlagShift;
    case RawModifierKey::Control:
        return EventModifierFlagControl;
    case RawModifierKey::Option:
        return EventModifierFlagOption;
    case RawModifierKey::Command:
        return EventModifierFlagCommand;
    case RawModifierKey::CapsLock:
        return EventModifierFlagCapsLock;
    case RawModifierKey::Function:
        return EventModifierFlagFunction;
    case RawModifierKey::None:
        break;
    }
    return 0;
}

// 30 degrees gives 0.5, -60 gives -1, and 75 gives 1.25, which is held to 1.
double TiltFromDegrees(double degrees) { return std::clamp(degrees / FullTiltDegrees, -1.0, 1.0); }

} // namespace

// Built on the first call and kept until the program ends, so callers must not delete it. Its
// state has no lock.
EventTranslator* EventTranslator::Shared()
{
    static EventTranslator shared;
    return &shared;
}

// Stores the merged flags as well as returning them. With Caps Lock and Shift held, a report of
// Control alone leaves Caps Lock and Control.
uint32_t EventTranslator::FlagsFor(uint32_t reported)
{
    // The toolkit's report is the truth for the four plain modifiers (a key
    // released while another window had focus is caught up here); Caps Lock
    // and Function are known only from their keys.
    flags = (flags & ~ReportedModifiers) | (reported & ReportedModifiers);
    return flags;
}

foundation::Ref<Event> EventTranslator::CatchUpModifiers(uint32_t reported, Window* window)
{
    uint32_t next = (flags & ~ReportedModifiers) | (reported & ReportedModifiers);
    // Bits outside ReportedModifiers come from flags on both sides, so a difference here lies in
    // the four plain modifiers. Once stored, the same report gives null the next time.
    if (next == flags)
        return nullptr;
    flags = next;
    return CurrentFlagsEvent(window);
}

foundation::Ref<Event> EventTranslator::CurrentFlagsEvent(Window* window)
{
    EventFields fields;
    fields.type = EventType::FlagsChanged;
    fields.modifierFlags = flags;
    return Stamp(fields, window);
}

// The time is that of the translation, since the raw records carry none. The fields come by value,
// so the caller's copy is not changed.
foundation::Ref<Event> EventTranslator::Stamp(EventFields fields, Window* window)
{
    fields.timestamp = Clock_Now();
    return Event::Make(fields, window);
}

// Filters the report, lets the phase choose the event type, and records the pointer's position
// last. Dropped reports leave that position alone, so the next event's deltaX covers their
// movement too.
foundation::Ref<Event> EventTranslator::TranslatePointer(const RawPointer& raw, Window* window)
{
    const bool pen = raw.source == RawPointerSource::Tablet;
    if (raw.source == RawPointerSource::MouseFromTablet)
        return nullptr; // the pen's own report is the event
    if (!pen && penDown && raw.phase != RawPointerPhase::Enter && raw.phase != RawPointerPhase::Leave)
        return nullptr;

    EventFields fields;
    fields.locationInWindow = raw.locationInWindow;
    // Entering and leaving tell nothing of the keys: the held ones stay.
    fields.modifierFlags = RawPointer_ReportsModifiers(raw.phase) ? FlagsFor(raw.modifierFlags) : flags;
    fields.subtype = pen ? EventSubtype::TabletPoint : EventSubtype::MouseEvent;
    if (pen) {
        fields.pressure = static_cast<float>(std::clamp(raw.pressure, 0.0, 1.0));
        fields.tilt = PointMake(TiltFromDegrees(raw.xTiltDegrees), TiltFromDegrees(raw.yTiltDegrees));
    }
    fields.buttonNumber = raw.button;

    switch (raw.phase) {
    case RawPointerPhase::Press:
        if (pen) {
            if (penDown)
                return nullptr;
            penDown = true;
            // A press proves the pen is near, even if no proximity report came before it.
            penInProximity = true;
        }
        if (raw.button == 0) {
            // A left press while the button already counts as down is a repeat, unless it is
            // marked as a double click.
            if (!pen && leftDown && !raw.doubleClick)
                return nullptr;
            leftDown = true;
            fields.type = EventType::LeftMouseDown;
        } else {
            fields.type = EventType::RightMouseDown;
        }
        fields.clickCount = raw.doubleClick ? 2 : 1;
        if (!pen)
            fields.pressure = 1.0f;
        break;
    case RawPointerPhase::Release:
        if (pen) {
            if (!penDown)
                return nullptr;
            penDown = false;
        }
        if (raw.button == 0) {
            // Only a release that matches an accepted press goes out. After a pen has vanished
            // while down, leftDown is already clear and a late left release stops here.
            if (!leftDown)
                return nullptr;
            leftDown = false;
            fields.type = EventType::LeftMouseUp;
        } else {
            fields.type = EventType::RightMouseUp;
        }
        fields.clickCount = 1;
        if (pen)
            fields.pressure = 0.0f;
        break;
    case RawPointerPhase::Move:
        // Reads as pen ? penDown : (leftButtonHeld && leftDown). A mouse whose left button is held
        // but whose press was never accepted gives no left drag.
        if (pen ? penDown : raw.leftButtonHeld && leftDown) {
            fields.type = EventType::LeftMouseDragged;
            if (!pen)
                fields.pressure = 1.0f;
        } else if (!pen && raw.rightButtonHeld) {
            fields.type = EventType::RightMouseDragged;
            // raw.button belongs to presses and releases, so a right drag sets its number itself.
            fields.buttonNumber = 1;
        } else {
            fields.type = EventType::MouseMoved;
        }
        break;
    case RawPointerPhase::Enter:
        fields.type = EventType::MouseEntered;
        // Proximity decides here, not the report's source: an enter reported by the mouse still
        // counts as the pen's while the pen is near.
        fields.subtype = penInProximity ? EventSubtype::TabletPoint : EventSubtype::MouseEvent;
        break;
    case RawPointerPhase::Leave:
        fields.type = EventType::MouseExited;
        fields.subtype = penInProximity ? EventSubtype::TabletPoint : EventSubtype::MouseEvent;
        break;
    case RawPointerPhase::ProximityEnter:
    case RawPointerPhase::ProximityLeave:
        // The pen coming near or leaving is remembered for the next
        // entered event; it is no event of its own here.
        penInProximity = raw.phase == RawPointerPhase::ProximityEnter;
        if (!penInProximity && penDown) {
            // Gone while down: its release went astray. The left button it
            // held is free again, or the mouse's next press would be taken
            // for a second one.
            penDown = false;
            leftDown = false;
        }
        return nullptr;
    }
    // Screen coordinates keep the delta meaningful when the pointer passes from one window to
    // another: from 100 to 130 gives 30. The first event has nothing to measure from and leaves
    // deltaX unset.
    double screenX = window ? window->ConvertPointToScreen(raw.locationInWindow).x : raw.locationInWindow.x;
    if (hasPointerLocation)
        fields.deltaX = screenX - lastPointerScreenX;
    hasPointerLocation = true;
    lastPointerScreenX = screenX;
    return Stamp(fields, window);
}

foundation::Ref<Event> EventTranslator::TranslateKey(const RawKey& raw, Window* window)
{
    EventFields fields;
    fields.locationInWindow = Point{};
    fields.keyCode = raw.keyCode;
    if (raw.modifierKey != RawModifierKey::None) {
        if (raw.autoRepeat)
            return nullptr;
        uint32_t before = flags;
        uint32_t bit = FlagOfModifierKey(raw.modifierKey);
        // The report is merged first and the key's own bit applied after it. On a Shift release
        // the report may still show Shift; the merge keeps it and the key then clears it. The
        // other way round, the report would undo the key.
        uint32_t next = (flags & ~ReportedModifiers) | (raw.modifierFlags & ReportedModifiers);
        if (raw.modifierKey == RawModifierKey::CapsLock) {
            // Letting go of Caps Lock changes no bit, so it gives an event only if the merge
            // changed another modifier.
            if (raw.press)
                next ^= bit;
        } else if (raw.press) {
            next |= bit;
        } else {
            next &= ~bit;
        }
        flags = next;
        if (flags == before)
            return nullptr;
        fields.type = EventType::FlagsChanged;
        fields.modifierFlags = flags;
        return Stamp(fields, window);
    }
    // Dropped before FlagsFor runs, so a repeated release leaves the held flags as they were.
    if (raw.autoRepeat && !raw.press)
        return nullptr;
    fields.type = raw.press ? EventType::KeyDown : EventType::KeyUp;
    fields.modifierFlags = FlagsFor(raw.modifierFlags);
    fields.characters = raw.characters;
    fields.charactersIgnoringModifiers = raw.charactersIgnoringModifiers;
    fields.isARepeat = raw.autoRepeat;
    return Stamp(fields, window);
}

foundation::Ref<Event> EventTranslator::TranslateScroll(const RawScroll& raw, Window* window)
{
    EventFields fields;
    fields.type = EventType::ScrollWheel;
    fields.locationInWindow = raw.locationInWindow;
    fields.modifierFlags = FlagsFor(raw.modifierFlags);
    // Tells the receiver the unit of the deltas: points when set, lines when not.
    fields.hasPreciseScrollingDeltas = raw.hasPixelDelta;
    fields.phase = raw.phase;
    fields.momentumPhase = raw.momentumPhase;
    if (raw.hasPixelDelta) {
        fields.scrollingDeltaX = raw.pixelDeltaX;
        fields.scrollingDeltaY = raw.pixelDeltaY;
    } else {
        fields.scrollingDeltaX = raw.angleDeltaX / DegreesPerLine;
        fields.scrollingDeltaY = raw.angleDeltaY / DegreesPerLine;
    }
    return Stamp(fields, window);
}

foundation::Ref<Event> EventTranslator::TranslateMagnify(const RawMagnify& raw, Window* window)
{
    EventFields fields;
    fields.type = EventType::Magnify;
    fields.locationInWindow = raw.locationInWindow;
    fields.modifierFlags = FlagsFor(raw.modifierFlags);
    fields.magnification = raw.delta;
    return Stamp(fields, window);
}

foundation::Ref<Event> EventTranslator::TranslateTouch(const RawTouch& raw, Window* window)
{
    EventFields fields;
    // Whatever is neither Began nor Moved counts as ended, so a new RawTouchPhase value needs its
    // own case here.
    fields.type = raw.phase == RawTouchPhase::Began   ? EventType::TouchesBegan
                  : raw.phase == RawTouchPhase::Moved ? EventType::TouchesMoved
                                                      : EventType::TouchesEnded;
    fields.subtype = EventSubtype::Touch;
    fields.locationInWindow = raw.locationInWindow;
    fields.modifierFlags = FlagsFor(raw.modifierFlags);
    return Stamp(fields, window);
}

} // namespace kit
