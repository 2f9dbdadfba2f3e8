// ViewController: manages one view of a window, the platform's view
// controller: the view is made on first use, and the controller hears when
// its window comes on and goes off screen.
//
// Loading: GetView makes the view once, with LoadView (the default makes a
// plain view of PreferredContentSize), then calls ViewDidLoad. SetView gives
// a ready view instead (ViewDidLoad is not called for it).
//
// Appearance: when the controller is a window's content view controller
// (Window::SetContentViewController), the window calls ViewWillAppear before
// it first comes on screen and ViewDidAppear right after; ViewWillDisappear
// before it goes off screen and ViewDidDisappear after. A window already on
// screen that gets a new content controller calls that one's will/did
// appear at once.
//
// Ownership: the controller retains its view. The represented object (a
// document, say) is borrowed: whoever owns it keeps it alive while the
// controller refers to it, and clears it (or drops the controller) before it
// goes; a document clears its window controllers' content controllers' when
// it closes. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/View.h"

namespace kit {

class WindowController;

class ViewController : public foundation::Object {
    FOUNDATION_CLASS(ViewController)

    ViewController() = default;
    ~ViewController() override;

    // Loads the view on first use; null only when LoadView made none.
    View* GetView();
    bool IsViewLoaded() const { return view.Get() != nullptr; }
    void SetView(View* view);

    // The size the default LoadView gives the view.
    Size PreferredContentSize() const { return preferredContentSize; }
    void SetPreferredContentSize(Size size) { preferredContentSize = size; }

    // Borrowed, may be null.
    foundation::Object* RepresentedObject() const { return representedObject; }
    virtual void SetRepresentedObject(foundation::Object* object) { representedObject = object; }

    // The window controller whose window shows this controller's view;
    // borrowed, set by WindowController::SetContentViewController.
    WindowController* GetWindowController() const { return windowController; }
    void SetWindowController(WindowController* controller) { windowController = controller; }

    virtual void LoadView();
    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear() {}
    virtual void ViewDidAppear() {}
    virtual void ViewWillDisappear() {}
    virtual void ViewDidDisappear() {}

private:
    foundation::Ref<View> view;
    Size preferredContentSize{0, 0};
    bool loading = false;
    foundation::Object* representedObject = nullptr;
    WindowController* windowController = nullptr;
};

} // namespace kit
