// PenolithNewDocumentSheet: the new-document sheet's window: a titled window
// that may become key, so that its size fields take typing. Its content view
// controller (PenolithNewDocumentViewController) is kept by the window and
// hears ViewWillDisappear as the sheet goes off screen. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Window.h"

class PenolithNewDocumentSheet : public kit::Window {
    FOUNDATION_CLASS(PenolithNewDocumentSheet)

    // `frame`: the content area in global coordinates. Null when memory runs out.
    static foundation::Ref<PenolithNewDocumentSheet> make(kit::Rect frame);
    ~PenolithNewDocumentSheet() override;

    bool canBecomeKeyWindow() const { return true; }

private:
    explicit PenolithNewDocumentSheet(kit::Rect frame);
};
