/*
 * Decides what a press, an Option-drag copy, Return and Escape do to the engine's floating
 * sticker, and passes text presses on to an editor service. The press and copy gestures reach the
 * draw handler through entries of its services table, so they have to be installed there first;
 * the two key actions are overrides of the handler itself. No sticker state is kept here: the
 * engine owns it.
 */
#include "canvas/PenolithViewEventHandlerDrawTextAndStickers.h"

#include "canvas/PenolithDrawHandlerServices.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "PenolithEngine.h"

#include "kit/Event.h"
#include "kit/Window.h"

namespace {

// A synchronous frame that runs the queued sticker or undo work, reported to
// the delegate as a layer edit.
void RedrawEditedLayer(PenolithView* view)
{
    if (!view)
        return;
    view->SetNeedsDisplay(true);
    view->markLayerDirty();
}

} // namespace

void PenolithViewEventHandlerDraw_InstallTextAndStickerGestures(PenolithDrawHandlerServices* services)
{
    if (!services)
        return;
    services->textPress = PenolithViewEventHandlerDraw_TextPress;
    services->stickerPressAllows = PenolithViewEventHandlerDraw_StickerPressAllows;
    services->stampStickerCopy = PenolithViewEventHandlerDraw_StampStickerCopy;
}

void PenolithViewEventHandlerDraw_TextPress(PenolithViewEventHandlerDraw* handler, kit::Event* event)
{
    PenolithView* view = handler ? handler->penolithView() : nullptr;
    const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
    if (!view || !event || !services.showTextEditorAt)
        return;
    services.showTextEditorAt(view->ConvertPointFromView(event->LocationInWindow(), nullptr));
}

bool PenolithViewEventHandlerDraw_StickerPressAllows(PenolithViewEventHandlerDraw* handler, kit::Event* event)
{
    // Without a sticker there is nothing to commit, so the press goes on as an ordinary one.
    if (!handler || !PEStickerExists())
        return true;
    kit::Point position = handler->locationOfEvent(event);
    // The hit test gets the position as locationOfEvent gives it, in backing pixels with y from
    // the top.
    if (PEStickerHitTest(static_cast<float>(position.x), static_cast<float>(position.y)))
        return true;
    PEApplySticker();
    PenolithView* view = handler->penolithView();
    // The frame runs the queued commit, so it has to come before the cursor rectangles are
    // rebuilt.
    RedrawEditedLayer(view);
    if (kit::Window* window = view ? view->GetWindow() : nullptr) {
        // The sticker cursors go with the sticker.
        window->DiscardCursorRects();
        window->ResetCursorRects();
    }
    return false;
}

void PenolithViewEventHandlerDraw_StampStickerCopy(PenolithViewEventHandlerDraw* handler)
{
    PenolithView* view = handler ? handler->penolithView() : nullptr;
    auto stamp = [] {
        PEDrawSticker();
        PEOnDrawFrame();
    };
    // Without a canvas the engine calls run in whatever context is current.
    if (view)
        view->PerformWithContext(stamp);
    else
        stamp();
}

bool PenolithViewEventHandlerDraw::performReturnAction()
{
    bool handled = false;
    if (PEStickerExists()) {
        PEApplySticker();
        RedrawEditedLayer(penolithView());
        handled = true;
    }
    // Tested after the commit's frame, not instead of it, so one Return can both commit a sticker
    // and start the drying.
    if (PEIsMainLayerWet()) {
        const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
        if (services.dryIfNeeded)
            services.dryIfNeeded();
        return true;
    }
    return handled;
}

bool PenolithViewEventHandlerDraw::performEscapeAction()
{
    if (!PEStickerExists())
        return false;
    PEUndo();
    RedrawEditedLayer(penolithView());
    return true;
}
