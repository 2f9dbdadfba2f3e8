/*
 * Forwards drawable size reads and changes to the borrowed view, keeping no size itself.
 */
#include "documents/document/PenolithDocumentViewCanvas.h"

#include "canvas/PenolithView.h"

kit::Size PenolithDocumentViewCanvas::drawableSize() const
{
    return view->drawableSize();
}

void PenolithDocumentViewCanvas::setConfiguredDrawableSize(kit::Size size)
{
    view->setConfiguredDrawableSize(size);
}
