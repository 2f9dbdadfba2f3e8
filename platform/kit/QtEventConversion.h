// QtEventConversion: describes the toolkit's input events as the raw reports
// of EventTranslator.h, and delivers them to a kit window.
//
// Key and modifier mapping (a PC keyboard in place of the platform's):
//   Ctrl -> Command, Super (Meta) -> Control, Alt -> Option, Shift -> Shift,
//   Caps Lock -> Caps Lock, AltGr -> Function.
// Return gives "\r", keypad Enter the platform's Enter character (3), Escape
// 27, Tab "\t", Backspace 127 and the arrows and forward delete the
// platform's function-key characters. Positions: the caller gives the
// location already in window coordinates (see QtEventConversion_Location).
#pragma once

#include "kit/EventTranslator.h"
#include "kit/Geometry.h"

#include <Qt>

class QEvent;
class QKeyEvent;
class QWidget;

namespace kit {

class View;
class Window;

uint32_t QtEventConversion_Modifiers(Qt::KeyboardModifiers modifiers);
RawModifierKey QtEventConversion_ModifierKey(int qtKey);
// False for events that are no pointer report (the caller ignores them).
bool QtEventConversion_Pointer(const QEvent* event, Point locationInWindow, RawPointer* raw);
RawKey QtEventConversion_Key(const QKeyEvent* event);
// Scroll, magnify (a native zoom gesture) and touches; false for others.
bool QtEventConversion_Scroll(const QEvent* event, Point locationInWindow, RawScroll* raw);
bool QtEventConversion_Magnify(const QEvent* event, Point locationInWindow, RawMagnify* raw);
bool QtEventConversion_Touch(const QEvent* event, Point locationInWindow, RawTouch* raw);

// A widget-local position (y down) in `window`'s coordinates (y up).
Point QtEventConversion_Location(const QWidget* widget, double x, double y, const Window* window);
// Converts `event` (received by `widget`), runs it through the shared
// translator and sends the result to `window`; true when the event was an
// input event the kit took (delivered or deliberately dropped).
bool QtEventConversion_Deliver(QEvent* event, QWidget* widget, Window* window);
// The pen coming near the tablet or leaving it: the toolkit sends these
// only to the application object, never to a widget. The shared translator
// remembers them (the subtype of the next entered event; a pen that leaves
// is no longer down, even when its release went astray). True when `event`
// was one of them.
bool QtEventConversion_DeliverProximity(const QEvent* event);
// Drag enter, move and drop events on a view's widget: asks the view
// (DraggingEntered, PerformDragOperation) and answers the toolkit; true when
// `event` was one of them.
bool QtEventConversion_DeliverDrag(QEvent* event, View* view);

} // namespace kit
