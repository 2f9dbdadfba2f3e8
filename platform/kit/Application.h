// Application: the process's application object: the toolkit's application
// when there is a display, the list of windows on screen, the key window, and
// modal runs.
//
// Application_Initialize makes the QApplication when a display is there
// ($DISPLAY or $WAYLAND_DISPLAY, or QT_QPA_PLATFORM set), installs the run
// loop's driver over its event loop and answers whether it did; without a
// display everything but the Qt peers still works (virtual-time tests).
//
// Application object: the delegate (borrowed; it outlives the run) gets the
// platform's notifications by selector, each with a null argument when it
// answers them: "applicationDidFinishLaunching:" (Application_FinishLaunching),
// "applicationDidBecomeActive:" (the toolkit's application became active)
// and "applicationWillTerminate:" (the event loop is about to end). The main
// menu (retained) is shown as a menu bar at the top of every titled window
// that is no panel or sheet and floats at the normal level, once such a window is on
// screen after the menu was set; its key equivalents are offered after the
// key window's views decline a key (Window.h), except during a modal run.
//
// Event dispatch: every event from the toolkit enters Application_SendEvent,
// which counts the pressed mouse buttons and hands the event to the
// send-event handler when one is set (the application's event filter), else
// to Application_DispatchEvent, the platform's own dispatch (the event's
// window's SendEvent; nothing when the window is gone). A filter passes the
// events it lets through to Application_DispatchEvent.
//
// Actions: Application_SendAction sends a selector with the sender to the
// target when it answers it, else to the first that answers of the responder
// chain: the key window's first responder and its superviews, the key window,
// the key window's controller and that controller's document, then the tail: the responders the supplementary provider answers (in
// order), or, without a provider, the delegate.
//
// Activity: when another program's window takes the keyboard, floating
// windows leave the screen (Window.h) until the program is active again or
// the person presses a key or button in one of its windows; the toolkit's
// "inactive" alone (the focus fell back to the desktop) moves nothing
// (KeyboardFocus.h). Input to the windows is never held back meanwhile.
//
// Modal runs: Application_RunModalForWindow shows the window, runs the run
// loop in the modal panel mode until Application_StopModal (or the window
// closes) and answers the stop code. Sources of the default mode wait
// meanwhile; other windows drop user input. Runs nest. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Event;
class Menu;

constexpr long ModalResponseStop = -1000;
constexpr long ModalResponseAbort = -1001;

// `argc` and `argv` must outlive the application (the toolkit keeps them).
bool Application_Initialize(int& argc, char** argv);
bool Application_HasDisplay();
// Whether another program has the keyboard (see Activity above).
bool Application_IsAway();
// Runs the toolkit's event loop until Application_Terminate.
int Application_Run();
void Application_Terminate();

long Application_RunModalForWindow(Window* window);
void Application_StopModal();
void Application_StopModalWithCode(long code);
// The window of the innermost modal run; null outside one.
Window* Application_ModalWindow();

Window* Application_KeyWindow();
std::vector<foundation::Ref<Window>> Application_Windows();
// The platform's "modifier flags now".
uint32_t Application_CurrentModifierFlags();

// The name of the effective appearance: "NSAppearanceNameDarkAqua" when the
// toolkit's window colour is dark, "NSAppearanceNameAqua" otherwise (and
// without a display).
std::string Application_EffectiveAppearanceName();
// Called on the main thread after the toolkit's palette (and so possibly the
// appearance) changed; null removes it.
void Application_SetAppearanceObserver(std::function<void()> observer);
// Further observers of the same change, each until removed by its token
// (never 0). Removing an unknown token does nothing.
uint64_t Application_AddAppearanceObserver(std::function<void()> observer);
void Application_RemoveAppearanceObserver(uint64_t token);
// Tells every observer that the appearance changed (the toolkit's palette
// change does this; tests may too).
void Application_NotifyAppearanceChanged();
// The platform's window background colour for the effective appearance:
// the toolkit's window colour, or light grey (0.93) without a display.
Color Application_WindowBackgroundColor();

void Application_SetDelegate(foundation::Object* delegate);
foundation::Object* Application_Delegate();
// Sends "applicationDidFinishLaunching:" to the delegate.
void Application_FinishLaunching();

void Application_SetMainMenu(Menu* menu);
Menu* Application_MainMenu();

void Application_SendEvent(Event* event);
// The platform's "current event": the event Application_SendEvent is
// handing on (borrowed, the innermost when sends nest); null outside.
Event* Application_CurrentEvent();
void Application_DispatchEvent(Event* event);
// Null restores the platform's own dispatch.
void Application_SetSendEventHandler(std::function<void(Event* event)> handler);
// Bit 0 the left button, bit 1 the right, bit 2 the others; from any thread.
uint32_t Application_PressedMouseButtons();
// The pointer on the screens (points, y up); the last event's place in its
// window without a display.
Point Application_MouseLocation();

foundation::Object* Application_TargetForAction(std::string_view action, foundation::Object* target,
                                               foundation::Object* sender);
bool Application_SendAction(std::string_view action, foundation::Object* target, foundation::Object* sender);
void Application_SetSupplementaryResponders(std::function<std::vector<foundation::Ref<foundation::Object>>()> provider);

// Used by Window: bookkeeping of windows on screen.
void Application_WindowDidOrderFront(Window* window, bool makeKey);
void Application_WindowDidOrderOut(Window* window);

} // namespace kit
