/*
 * Makes a window, then a controller over it, then gives the controller its content, returning null
 * as soon as an allocation fails.
 */
#include "panels/tools/PenolithPanelWindowController.h"

#include "kit/Window.h"

#include <new>

foundation::Ref<kit::WindowController> PenolithPanelWindowController_Make(kit::ViewController* content, kit::Rect frame,
                                                                          uint32_t styleMask)
{
    if (!content)
        return nullptr;
    // The local reference releases the window if the controller cannot be allocated.
    foundation::Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(frame, styleMask, true));
    if (!window)
        return nullptr;
    foundation::Ref<kit::WindowController> controller =
        foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
    if (controller)
        controller->SetContentViewController(content);
    return controller;
}
