// Event: one input event as the application sees it (mouse, pen, key,
// modifier change, scroll, magnify, trackpad touch).
//
// Positions are in the window's coordinates: points, origin at the bottom
// left of the content area, y upwards. Timestamps are Clock_Now seconds
// (Clock.h), the same clock as the system uptime. Modifier flags use the
// platform's bits (EventModifierFlag...). Pen events carry the tablet subtype
// (EventSubtype::TabletPoint), a pressure of 0..1 and a tilt of -1..1 per
// axis; mouse events report pressure 1 while a button is down and 0 otherwise.
//
// Events are immutable foundation objects: whoever keeps one retains it. An
// event names its window by number, as the platform's events do, so a kept
// event (a view keeping the last touch) holds no reference to the window that
// holds the view; GetWindow answers null once that window is gone.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <string>

namespace kit {

class Window;

enum class EventType {
    LeftMouseDown,
    LeftMouseUp,
    LeftMouseDragged,
    RightMouseDown,
    RightMouseUp,
    RightMouseDragged,
    MouseMoved,
    MouseEntered,
    MouseExited,
    KeyDown,
    KeyUp,
    FlagsChanged,
    ScrollWheel,
    Magnify,
    TouchesBegan,
    TouchesMoved,
    TouchesEnded,
};

// A scroll gesture's phase, in the platform's bits: a trackpad gesture runs
// Began, Changed..., Ended (or Cancelled); a classic wheel has none. The
// momentum that follows a gesture has phase None and a momentum phase.
enum class EventPhase : uint32_t {
    None = 0,
    Began = 1,
    Stationary = 2,
    Changed = 4,
    Ended = 8,
    Cancelled = 16,
    MayBegin = 32,
};

// The platform's numbering: subtype 1 is a tablet point.
enum class EventSubtype { MouseEvent = 0, TabletPoint = 1, TabletProximity = 2, Touch = 3 };

constexpr uint32_t EventModifierFlagCapsLock = 1u << 16;
constexpr uint32_t EventModifierFlagShift = 1u << 17;
constexpr uint32_t EventModifierFlagControl = 1u << 18;
constexpr uint32_t EventModifierFlagOption = 1u << 19;
constexpr uint32_t EventModifierFlagCommand = 1u << 20;
constexpr uint32_t EventModifierFlagFunction = 1u << 23;
constexpr uint32_t EventModifierFlagsDeviceIndependent = 0xffff0000u;

// Characters the platform gives keys without a printable form.
constexpr char32_t EnterCharacter = 3;
constexpr char32_t TabCharacter = 9;
constexpr char32_t NewlineCharacter = 10;
constexpr char32_t CarriageReturnCharacter = 13;
constexpr char32_t EscapeCharacter = 27;
constexpr char32_t DeleteCharacter = 127;
constexpr char32_t UpArrowFunctionKey = 0xF700;
constexpr char32_t DownArrowFunctionKey = 0xF701;
constexpr char32_t LeftArrowFunctionKey = 0xF702;
constexpr char32_t RightArrowFunctionKey = 0xF703;
constexpr char32_t DeleteFunctionKey = 0xF728;

struct EventFields {
    EventType type = EventType::MouseMoved;
    EventSubtype subtype = EventSubtype::MouseEvent;
    Point locationInWindow;
    uint32_t modifierFlags = 0;
    double timestamp = 0.0;
    // Pointer events.
    int buttonNumber = 0; // 0 left, 1 right, 2 and up others
    int clickCount = 0;
    // Horizontal motion in points since the previous pointer event (screen
    // coordinates; 0 for the first), as the platform's deltaX.
    double deltaX = 0.0;
    float pressure = 0.0f;
    Point tilt;
    // Key events; characters are UTF-8.
    std::string characters;
    std::string charactersIgnoringModifiers;
    uint16_t keyCode = 0;
    bool isARepeat = false;
    // Scroll: deltas in points when precise (a trackpad), else in lines.
    double scrollingDeltaX = 0.0;
    double scrollingDeltaY = 0.0;
    bool hasPreciseScrollingDeltas = false;
    EventPhase phase = EventPhase::None;
    EventPhase momentumPhase = EventPhase::None;
    // Magnify: the change of scale this event adds (0.1 is 10 % larger).
    double magnification = 0.0;
};

class Event final : public foundation::Object {
    FOUNDATION_CLASS(Event)

    // Null only when memory runs out. `window` may be null.
    static foundation::Ref<Event> Make(const EventFields& fields, Window* window = nullptr);

    const EventFields& Fields() const { return fields; }
    EventType Type() const { return fields.type; }
    EventSubtype Subtype() const { return fields.subtype; }
    Point LocationInWindow() const { return fields.locationInWindow; }
    uint32_t ModifierFlags() const { return fields.modifierFlags; }
    double Timestamp() const { return fields.timestamp; }
    float Pressure() const { return fields.pressure; }
    Point Tilt() const { return fields.tilt; }
    int ButtonNumber() const { return fields.buttonNumber; }
    int ClickCount() const { return fields.clickCount; }
    double DeltaX() const { return fields.deltaX; }
    const std::string& Characters() const { return fields.characters; }
    const std::string& CharactersIgnoringModifiers() const { return fields.charactersIgnoringModifiers; }
    uint16_t KeyCode() const { return fields.keyCode; }
    bool IsARepeat() const { return fields.isARepeat; }
    double ScrollingDeltaX() const { return fields.scrollingDeltaX; }
    double ScrollingDeltaY() const { return fields.scrollingDeltaY; }
    bool HasPreciseScrollingDeltas() const { return fields.hasPreciseScrollingDeltas; }
    EventPhase Phase() const { return fields.phase; }
    EventPhase MomentumPhase() const { return fields.momentumPhase; }
    double Magnification() const { return fields.magnification; }
    Window* GetWindow() const;

    // The first character of `characters` decoded from UTF-8; 0 for none.
    char32_t FirstCharacter() const;
    bool IsMouseEvent() const;

    ~Event() override;

private:
    Event(const EventFields& fields, Window* window);
    const EventFields fields;
    const uint32_t windowNumber; // 0 for none
};

// Decodes the first UTF-8 character of `text`; 0 when empty or malformed.
char32_t Event_FirstCharacter(const std::string& text);
// The UTF-8 form of one character.
std::string Event_TextForCharacter(char32_t character);

} // namespace kit
