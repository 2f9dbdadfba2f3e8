// WindowController: owns one window and the controller of its content, and
// ties the window to its document, the platform's window controller.
//
// The window: given at construction or with SetWindow; a subclass may make
// it on first use instead by overriding LoadWindow (GetWindow then calls
// LoadWindow once and WindowDidLoad after it). The controller becomes the
// window's controller (Window::GetWindowController).
//
// Content: SetContentViewController puts the controller's view in the window
// (Window::SetContentViewController) and keeps the view controller.
//
// Document: a borrowed back reference set by Document::AddWindowController
// and cleared by RemoveWindowController. When the window closes
// (Window::Close, or the person's close through Window::PerformClose), the
// controller's WindowWillClose runs: with ShouldCloseDocument on it closes
// the document (which closes its other windows too); otherwise it only
// leaves the document's window controllers. ShouldCascadeWindows (on by
// default) is kept for whoever places windows; nothing here moves windows.
//
// Ownership: the controller retains its window; the window points back
// without a reference. The document retains its window controllers. Main
// thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

namespace kit {

class Document;

class WindowController : public foundation::Object {
    FOUNDATION_CLASS(WindowController)

    // `window` may be null (set later, or made by LoadWindow); retained.
    explicit WindowController(Window* window = nullptr);
    ~WindowController() override;

    // Loads the window on first use; null when there is none.
    Window* GetWindow();
    bool IsWindowLoaded() const { return window.Get() != nullptr; }
    void SetWindow(Window* window);

    // The window's content view controller (a subclass whose content is
    // kept otherwise may answer its own).
    virtual ViewController* ContentViewController() const;
    void SetContentViewController(ViewController* controller);

    Document* GetDocument() const { return document; }
    // Used by Document (Add/RemoveWindowController); borrowed.
    virtual void SetDocument(Document* document) { this->document = document; }

    bool ShouldCloseDocument() const { return shouldCloseDocument; }
    void SetShouldCloseDocument(bool value) { shouldCloseDocument = value; }
    bool ShouldCascadeWindows() const { return shouldCascadeWindows; }
    void SetShouldCascadeWindows(bool value) { shouldCascadeWindows = value; }

    // Brings the window to the front: key for a normal window, ordered
    // front for a panel.
    virtual void ShowWindow();
    // Closes the window (WindowWillClose runs).
    void Close();

    virtual void LoadWindow() {}
    virtual void WindowDidLoad() {}
    // Called by the window as it closes; see the manual.
    virtual void WindowWillClose();

private:
    foundation::Ref<Window> window;
    bool loading = false;
    Document* document = nullptr;
    bool shouldCloseDocument = false;
    bool shouldCascadeWindows = true;
};

} // namespace kit
