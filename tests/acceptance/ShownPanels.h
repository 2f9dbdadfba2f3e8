// The panels a person finds on screen: a panel is the content of a shown
// window, found by its controller's class. Run on the program's thread
// (inside Observe, OnProgram, WaitUntil, a ClickView finder).
#pragma once

#include "foundation/Object.h"
#include "kit/Application.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

namespace acceptance {

// The controller of the first visible window whose content it controls,
// its view loaded; null when no such panel is shown.
template <typename Controller>
Controller* Acceptance_ShownPanel()
{
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            if (auto* controller = foundation::As<Controller>(window->ContentViewController()))
                if (controller->IsViewLoaded())
                    return controller;
    return nullptr;
}

} // namespace acceptance
