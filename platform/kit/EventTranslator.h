// EventTranslator: turns raw input reports into the platform's events.
//
// The Qt peers describe each toolkit event as a plain raw record
// (QtEventConversion.h) and hand it here; this module holds the event logic
// so it runs without a display:
//   - each press is handled once: a tablet press is the press, and mouse
//     events that the toolkit synthesises from the pen (or that arrive while
//     the pen is down) are dropped;
//   - pen events carry subtype TabletPoint, pressure and tilt (degrees / 60);
//   - the pen's proximity: entered events while the pen is near the tablet
//     carry subtype TabletPoint; a pen that leaves while down counts as
//     lifted (its release went astray), and the left button with it;
//   - key autorepeat: repeated presses come as key-downs with isARepeat,
//     repeated releases are dropped;
//   - modifier keys become one flags-changed event with the new flags (only
//     when the flags change); Caps Lock toggles its flag on each press; a
//     pointer event whose modifiers differ from the held ones (a key let go
//     in another window) gives the flags-changed event first
//     (CatchUpModifiers);
//   - scrolling with pixel deltas is precise (points), wheel steps are lines
//     (120 eighths of a degree per line); the gesture and momentum phases
//     pass through;
//   - every event is stamped with Clock_Now.
// The translator also keeps the current modifier flags for
// CurrentModifierFlags (the platform's "modifier flags now").
// One translator per event source; the process-wide one is Shared().
#pragma once

#include "foundation/Ref.h"
#include "kit/Event.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <string>

namespace kit {

enum class RawPointerPhase { Press, Move, Release, Enter, Leave, ProximityEnter, ProximityLeave };
enum class RawPointerSource { Mouse, Tablet, MouseFromTablet };

struct RawPointer {
    RawPointerPhase phase = RawPointerPhase::Move;
    RawPointerSource source = RawPointerSource::Mouse;
    int button = 0;           // the button of a press or release: 0 left, 1 right, 2 others
    bool leftButtonHeld = false; // for moves: the left button (or the pen tip) is down
    bool rightButtonHeld = false;
    bool doubleClick = false;
    Point locationInWindow;
    double pressure = 0.0;
    double xTiltDegrees = 0.0;
    double yTiltDegrees = 0.0;
    uint32_t modifierFlags = 0; // Shift, Control, Option, Command as the toolkit reports them
};

// Whether a pointer report's modifiers are the keyboard's: a press, move or
// release says which keys are held; an enter, leave or proximity change
// (a view appearing under the pointer) says nothing of them.
inline bool RawPointer_ReportsModifiers(RawPointerPhase phase)
{
    return phase == RawPointerPhase::Press || phase == RawPointerPhase::Move || phase == RawPointerPhase::Release;
}

// Which modifier a key is, if any.
enum class RawModifierKey { None, Shift, Control, Option, Command, CapsLock, Function };

struct RawKey {
    bool press = true;
    bool autoRepeat = false;
    RawModifierKey modifierKey = RawModifierKey::None;
    std::string characters;
    std::string charactersIgnoringModifiers;
    uint16_t keyCode = 0;
    uint32_t modifierFlags = 0; // as reported; for a modifier key, usually the state before it
};

struct RawScroll {
    Point locationInWindow;
    bool hasPixelDelta = false;
    double pixelDeltaX = 0.0, pixelDeltaY = 0.0;
    double angleDeltaX = 0.0, angleDeltaY = 0.0; // eighths of a degree
    uint32_t modifierFlags = 0;
    EventPhase phase = EventPhase::None;         // the gesture's phase
    EventPhase momentumPhase = EventPhase::None; // set on momentum events
};

struct RawMagnify {
    Point locationInWindow;
    double delta = 0.0;
    uint32_t modifierFlags = 0;
};

enum class RawTouchPhase { Began, Moved, Ended };

struct RawTouch {
    RawTouchPhase phase = RawTouchPhase::Began;
    Point locationInWindow;
    uint32_t modifierFlags = 0;
};

class EventTranslator {
public:
    static EventTranslator* Shared();

    // Each answers the event, or null when the report is dropped. `window`
    // (may be null) is stored in the event.
    foundation::Ref<Event> TranslatePointer(const RawPointer& raw, Window* window);
    foundation::Ref<Event> TranslateKey(const RawKey& raw, Window* window);
    foundation::Ref<Event> TranslateScroll(const RawScroll& raw, Window* window);
    foundation::Ref<Event> TranslateMagnify(const RawMagnify& raw, Window* window);
    foundation::Ref<Event> TranslateTouch(const RawTouch& raw, Window* window);

    // A pointer or scroll event's modifiers that differ from the held ones
    // tell of a modifier key pressed or let go while another window had the
    // keyboard: the flags-changed event the key would have given (sent
    // before the pointer event), or null when nothing changed.
    foundation::Ref<Event> CatchUpModifiers(uint32_t reported, Window* window);
    // A flags-changed event with the held flags, for a window that did not
    // hear of the last change (the key went to another window).
    foundation::Ref<Event> CurrentFlagsEvent(Window* window);

    uint32_t CurrentModifierFlags() const { return flags; }
    bool PenIsDown() const { return penDown; }

private:
    uint32_t FlagsFor(uint32_t reported);
    foundation::Ref<Event> Stamp(EventFields fields, Window* window);

    uint32_t flags = 0;
    bool penDown = false;
    bool penInProximity = false;
    bool leftDown = false;
    bool hasPointerLocation = false;
    double lastPointerScreenX = 0.0;
};

} // namespace kit
