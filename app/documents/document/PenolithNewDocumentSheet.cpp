#include "documents/document/PenolithNewDocumentSheet.h"

#include "documents/document/PenolithNewDocumentViewController.h"

#include <new>

const foundation::Class* PenolithNewDocumentSheet::StaticClass()
{
    static const foundation::Class type("PenolithNewDocumentSheet", kit::Window::StaticClass(), {});
    return &type;
}

PenolithNewDocumentSheet::PenolithNewDocumentSheet(kit::Rect frame) : kit::Window(frame, kit::WindowStyleTitled) {}

PenolithNewDocumentSheet::~PenolithNewDocumentSheet() = default;

foundation::Ref<PenolithNewDocumentSheet> PenolithNewDocumentSheet::make(kit::Rect frame)
{
    return foundation::Ref<PenolithNewDocumentSheet>::Adopt(new (std::nothrow) PenolithNewDocumentSheet(frame));
}

void PenolithNewDocumentSheet::setContentViewController(PenolithNewDocumentViewController* controller)
{
    contentViewController_ = foundation::RetainRef(controller);
}

void PenolithNewDocumentSheet::closeSheet()
{
    // Kept for the call: closing may drop the last other reference.
    foundation::Ref<PenolithNewDocumentSheet> keep = foundation::RetainRef(this);
    if (contentViewController_)
        contentViewController_->viewWillDisappear();
    Close();
}
