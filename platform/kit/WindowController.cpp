/*
 * Links a window, its content view controller and a document, holding a reference only to the
 * window and clearing the others' back pointers when a link ends. GetWindow creates the window on
 * demand for showing or filling it, while Close and the content getter use only what is already
 * loaded.
 */
#include "kit/WindowController.h"

#include "kit/Document.h"

namespace kit {

const foundation::Class* WindowController::StaticClass()
{
    static const foundation::Class type("WindowController", foundation::Object::StaticClass(), {});
    return &type;
}

WindowController::WindowController(Window* initialWindow) { SetWindow(initialWindow); }

WindowController::~WindowController()
{
    // Each back pointer is cleared only if it still names this controller, since another may have
    // taken over.
    if (!window)
        return;
    // The window and its content may outlive this controller (a window on
    // screen is held by the application): neither keeps a pointer to it.
    if (ViewController* content = window->ContentViewController(); content && content->GetWindowController() == this)
        content->SetWindowController(nullptr);
    if (window->GetWindowController() == this)
        window->SetWindowController(nullptr);
}

Window* WindowController::GetWindow()
{
    // The loading flag makes a nested call from LoadWindow return the current window, possibly
    // null, instead of recursing.
    if (window || loading)
        return window.Get();
    loading = true;
    LoadWindow();
    loading = false;
    // If LoadWindow set no window, WindowDidLoad is skipped and the next call tries again.
    if (window)
        WindowDidLoad();
    return window.Get();
}

void WindowController::SetWindow(Window* newWindow)
{
    if (newWindow == window.Get())
        return;
    // Unlink first: the assignment below may release the last reference to the old window.
    if (window && window->GetWindowController() == this)
        window->SetWindowController(nullptr);
    window = foundation::RetainRef(newWindow);
    if (window)
        window->SetWindowController(this);
}

ViewController* WindowController::ContentViewController() const
{
    return window ? window->ContentViewController() : nullptr;
}

void WindowController::SetContentViewController(ViewController* controller)
{
    Window* target = GetWindow();
    if (!target)
        return;
    if (ViewController* old = target->ContentViewController(); old && old->GetWindowController() == this)
        old->SetWindowController(nullptr);
    // Must follow the clearing above, so that setting the same controller again keeps its link.
    if (controller)
        controller->SetWindowController(this);
    target->SetContentViewController(controller);
}

void WindowController::ShowWindow()
{
    Window* target = GetWindow();
    if (!target)
        return;
    if (Document* document = GetDocument())
        document->SynchronizeWindowTitles();
    if (target->IsPanel())
        target->OrderFront();
    else
        target->MakeKeyAndOrderFront();
}

void WindowController::Close()
{
    if (window)
        window->Close();
}

void WindowController::WindowWillClose()
{
    // Leaving or closing the document may drop its reference to this controller, so both stay
    // retained until return.
    foundation::Ref<WindowController> keep = foundation::RetainRef(this);
    foundation::Ref<Document> owner = foundation::RetainRef(document);
    if (!owner)
        return;
    if (shouldCloseDocument)
        owner->Close();
    else
        owner->RemoveWindowController(this);
}

} // namespace kit
