/*
 * Passes the engine side's requests on to the borrowed view; the lift callback is its only state
 * of its own. The view is used without a check, so it must not be null.
 */
#include "canvas/PenolithViewWrapperCanvas.h"

#include "canvas/PenolithView.h"

#include "foundation/ConsoleLog.h"
#include "kit/Window.h"

void PenolithViewWrapperCanvas::setNeedsDisplay()
{
    view->SetNeedsDisplay(true);
}

void PenolithViewWrapperCanvas::displayNow()
{
    view->performDrawRect();
}

void PenolithViewWrapperCanvas::markLayerDirty()
{
    view->markLayerDirty();
}

void PenolithViewWrapperCanvas::markDocumentDirty()
{
    view->markDocumentDirty();
}

void PenolithViewWrapperCanvas::rebuildCursorRects()
{
    // A view outside any window has no rectangles to rebuild. Discarding comes first, so the reset
    // starts from an empty set.
    if (kit::Window* window = view->GetWindow()) {
        window->DiscardCursorRects();
        window->ResetCursorRects();
    }
}

void PenolithViewWrapperCanvas::setMode(int mode)
{
    view->setMode(mode);
}

void PenolithViewWrapperCanvas::createStickerFromCurrentLayer()
{
    // Calling an empty std::function throws, so a missing callback is logged and the request
    // dropped.
    if (!liftCurrentLayer) {
        foundation::ConsoleLog("%s : no sticker lifting on this canvas", __PRETTY_FUNCTION__);
        return;
    }
    liftCurrentLayer();
}

kit::Color PenolithViewWrapperCanvas::currentColor() const
{
    return view->color();
}

kit::Window* PenolithViewWrapperCanvas::window() const
{
    return view->GetWindow();
}

void PenolithViewWrapperCanvas::performWithContext(const std::function<void()>& work)
{
    view->PerformWithContext(work);
}
