// PenolithNewDocumentSheet: the new-document sheet's window: a titled window
// that may become key (its fields take typing) and keeps its content view
// controller alive for as long as it lives, as the platform's window keeps
// its content view controller.
//
// closeSheet tells the content controller that its view will disappear
// (which remembers the choices) and then closes the window. Main thread.
#pragma once

#include "foundation/Ref.h"
#include "kit/Window.h"

class PenolithNewDocumentViewController;

class PenolithNewDocumentSheet : public kit::Window {
    FOUNDATION_CLASS(PenolithNewDocumentSheet)

    // `frame`: the content area in global coordinates. Null when memory runs out.
    static foundation::Ref<PenolithNewDocumentSheet> make(kit::Rect frame);
    ~PenolithNewDocumentSheet() override;

    bool canBecomeKeyWindow() const { return true; }

    PenolithNewDocumentViewController* contentViewController() const { return contentViewController_.Get(); }
    // Retained; null lets go.
    void setContentViewController(PenolithNewDocumentViewController* controller);

    void closeSheet();

private:
    explicit PenolithNewDocumentSheet(kit::Rect frame);
    foundation::Ref<PenolithNewDocumentViewController> contentViewController_;
};
