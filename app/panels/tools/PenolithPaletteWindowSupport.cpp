/*
 * Gives palette controllers shared help with finding their window, choosing a screen and placing
 * themselves there, plus two small utilities for menu toggles and colour components. Placing
 * depends on the two lookups: the window and the screen must both be found before the saved
 * placement is touched. Each lookup tries its sources in a fixed order and moves on when one
 * yields null.
 */
#include "panels/tools/PenolithPaletteWindowSupport.h"

#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithDocument.h"

#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/WindowController.h"

#include <algorithm>
#include <cmath>

kit::Window* PenolithPaletteWindowSupport_Window(const kit::ViewController* controller)
{
    if (!controller)
        return nullptr;
    if (kit::WindowController* windowController = controller->GetWindowController())
        if (kit::Window* window = windowController->GetWindow())
            return window;
    // The view is asked for only once loaded, so a mere query does not trigger loading it.
    kit::View* view = controller->IsViewLoaded() ? const_cast<kit::ViewController*>(controller)->GetView() : nullptr;
    return view ? view->GetWindow() : nullptr;
}

foundation::Ref<kit::Screen> PenolithPaletteWindowSupport_ReferenceScreen(
    const kit::ViewController* controller, const std::function<foundation::Ref<kit::Screen>()>& chosen)
{
    // An explicit choice wins; an empty function or a null result falls through to the canvas's
    // screen, then the palette's own, then the main one.
    if (chosen)
        if (foundation::Ref<kit::Screen> screen = chosen())
            return screen;
    // The cast gives null when the represented object is not a document, which skips the canvas
    // step.
    auto* document = controller ? dynamic_cast<PenolithDocument*>(controller->RepresentedObject()) : nullptr;
    PenolithView* canvas = document ? document->penolithView() : nullptr;
    if (kit::Window* canvasWindow = canvas ? canvas->GetWindow() : nullptr)
        if (foundation::Ref<kit::Screen> screen = canvasWindow->GetScreen())
            return screen;
    if (kit::Window* window = PenolithPaletteWindowSupport_Window(controller))
        if (foundation::Ref<kit::Screen> screen = window->GetScreen())
            return screen;
    return kit::Screen::Main();
}

bool PenolithPaletteWindowSupport_Place(const kit::ViewController* controller, const std::string& className,
                                        const std::function<foundation::Ref<kit::Screen>()>& chosen,
                                        const std::function<kit::Point(kit::Window*, kit::Screen*)>& defaultOffset,
                                        bool reset)
{
    kit::Window* window = PenolithPaletteWindowSupport_Window(controller);
    foundation::Ref<kit::Screen> screen = PenolithPaletteWindowSupport_ReferenceScreen(controller, chosen);
    if (!window || !screen)
        return false;
    // defaultOffset must hold a callable: unlike `chosen`, it is called without a test for
    // emptiness. It runs for both a reset and a normal placement.
    kit::Point offset = defaultOffset(window, screen.Get());
    if (reset)
        PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), className, window, screen.Get(), offset);
    else
        PenolithPalettePlacement_AddInScreen(foundation::UserDefaults::Standard(), className, window, screen.Get(),
                                             offset);
    return true;
}

void PenolithPaletteWindowSupport_RunDelegateToggle(const std::string& action)
{
    foundation::Object* delegate = kit::Application_Delegate();
    if (!delegate)
        return;
    kit::Menu* menu = kit::Application_MainMenu();
    kit::MenuItem* item = menu ? menu->ItemWithActionInTree(action) : nullptr;
    // The menu item goes along as the sender; it is null when there is no main menu or no item has
    // this action, and the delegate is still called.
    foundation::PerformSelector(delegate, action, item);
}

float PenolithPaletteWindowSupport_RoundedTo255(double component)
{
    // Limits the input first, so 1.2 becomes 1 and -0.3 becomes 0.
    double limited = std::clamp(component, 0.0, 1.0);
    // Snaps to the nearest of 256 levels: 0.5 * 255 = 127.5 rounds to 128, giving 128/255, about
    // 0.502.
    return static_cast<float>(std::round(limited * 255.0) / 255.0);
}
