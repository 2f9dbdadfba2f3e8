/*
 * Registers the sheet's class under kit::Window and builds it as a titled window; make() allocates
 * with a non-throwing new, so exhausted memory gives a null reference instead of an exception.
 */
#include "documents/document/PenolithNewDocumentSheet.h"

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
