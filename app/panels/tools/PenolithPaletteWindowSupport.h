// PenolithPaletteWindowSupport: what the floating palettes' controllers do
// alike around their window: find it, find the reference screen for their
// placement, place it by the rule of PenolithPalettePlacement, and run the
// application delegate's toggle of their menu item from their close button.
//
// The reference screen: `chosen` when it gives one (a controller's own
// service), else the screen of the window holding the represented
// document's canvas, else the palette window's own, else the main screen.
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Screen.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

#include <functional>
#include <string>

// The controller's window: its window controller's, else its view's; null
// before either exists.
kit::Window* PenolithPaletteWindowSupport_Window(const kit::ViewController* controller);
foundation::Ref<kit::Screen> PenolithPaletteWindowSupport_ReferenceScreen(
    const kit::ViewController* controller, const std::function<foundation::Ref<kit::Screen>()>& chosen);
// Restores (reset false) or resets (true) the window of `controller` under
// `className`; `defaultOffset` is asked for the reference screen's default
// origin. Nothing without a window or a screen; answers whether it placed.
bool PenolithPaletteWindowSupport_Place(const kit::ViewController* controller, const std::string& className,
                                        const std::function<foundation::Ref<kit::Screen>()>& chosen,
                                        const std::function<kit::Point(kit::Window*, kit::Screen*)>& defaultOffset,
                                        bool reset);
// Sends `action` (for example "colorPalette:") to the application delegate
// with the main menu's item of that action as sender (null when none).
void PenolithPaletteWindowSupport_RunDelegateToggle(const std::string& action);
// Each of red, green and blue limited to 0..1 and rounded to a multiple of
// 1/255 (half away from zero), as the engine takes brush colours.
float PenolithPaletteWindowSupport_RoundedTo255(double component);
