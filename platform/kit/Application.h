// Application: the process's application object: the toolkit's application
// when there is a display, the list of windows on screen, the key window, and
// modal runs.
//
// Application_Initialize makes the QApplication when a display is there
// ($DISPLAY or $WAYLAND_DISPLAY, or QT_QPA_PLATFORM set), installs the run
// loop's driver over its event loop and answers whether it did; without a
// display everything but the Qt peers still works (virtual-time tests).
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
#include <vector>

namespace kit {

constexpr long ModalResponseStop = -1000;
constexpr long ModalResponseAbort = -1001;

// `argc` and `argv` must outlive the application (the toolkit keeps them).
bool Application_Initialize(int& argc, char** argv);
bool Application_HasDisplay();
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

// Used by Window: bookkeeping of windows on screen.
void Application_WindowDidOrderFront(Window* window, bool makeKey);
void Application_WindowDidOrderOut(Window* window);

} // namespace kit
