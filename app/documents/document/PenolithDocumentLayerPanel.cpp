// The layer panel as the document reaches it: its refresh rules
// (PenolithLayerThumbnails.h) over the panel's contract, and the reads of
// layer pixels for its thumbnails.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentViewCanvas.h"
#include "documents/document/PenolithLayerPanelContent.h"
#include "documents/document/PenolithLayerThumbnails.h"

namespace {

bool PanelWindowVisible(kit::WindowController* controller)
{
    // The order matters: the window is fetched only after the controller is known to exist and to
    // have loaded it, so a visibility question never reaches for an unloaded window.
    return controller && controller->IsWindowLoaded() && controller->GetWindow()->IsVisible();
}

} // namespace

// The hooks are built afresh for each call. Every closure holds a reference to the document, so
// whoever stores the hooks keeps the document alive.
PenolithLayerPanelHooks PenolithDocument::layerPanelHooks()
{
    PenolithLayerPanelHooks hooks;
    // The panel is looked up at each call: it may go with a close.
    foundation::Ref<PenolithDocument> self = foundation::RetainRef(this);
    hooks.isWindowVisible = [self]() { return self->layerPanel() && PanelWindowVisible(self->layerPanelWindowController()); };
    // Without a panel the count is 0, the same answer as for a panel that has no thumbnails yet.
    hooks.thumbnailCount = [self]() -> uint64_t { return self->layerPanel() ? self->layerPanel()->thumbnailCount() : 0; };
    hooks.populateScrollView = [self]() {
        if (PenolithLayerPanelContent* panel = self->layerPanel())
            panel->populateScrollView();
    };
    hooks.refreshThumbnails = [self]() {
        if (PenolithLayerPanelContent* panel = self->layerPanel())
            panel->refreshThumbnails();
    };
    // The answer is false both when there is no panel and when the panel itself reports false.
    hooks.refreshThumbnailAtIndex = [self](uint64_t index) {
        PenolithLayerPanelContent* panel = self->layerPanel();
        return panel && panel->refreshThumbnailAtIndex(index);
    };
    return hooks;
}

void PenolithDocument::loadLayerPaletteIfNeeded() { PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(layerPanelHooks()); }

void PenolithDocument::refreshLayerPaletteIfNeeded() { PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(layerPanelHooks()); }

void PenolithDocument::refreshLayerPaletteThumbnails()
{
    PenolithLayerThumbnails_RefreshLayerPaletteThumbnails(layerPanelHooks());
}

bool PenolithDocument::refreshThumbnailForCurrentLayer()
{
    return PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(layerPanelHooks(), wrapper_);
}

void PenolithDocument::eraseLayer(foundation::Object*) { PenolithLayerThumbnails_EraseCurrentLayer(layerPanelHooks(), wrapper_); }

// The canvas adapter lives on the stack, so its engine canvas is valid only until this method
// returns. With no view, null is passed instead of the adapter's canvas.
void PenolithDocument::layerRawDataThumbnailsAtSize(kit::Size size, foundation::Object* handler)
{
    PenolithDocumentViewCanvas canvas(penolithView_);
    PenolithLayerThumbnails_ReadAllLayers(penolithView_ ? canvas.engineCanvas() : nullptr, wrapper_, size, handler);
}

// Reads one layer with the same short-lived adapter as the read of all layers. The index and the
// wet flag are handed on unchecked, and the wrapper is not involved.
void PenolithDocument::layerRawDataThumbnailForLayerIndex(int64_t index, kit::Size size, foundation::Object* handler,
                                                          bool wet)
{
    PenolithDocumentViewCanvas canvas(penolithView_);
    PenolithLayerThumbnails_ReadLayer(penolithView_ ? canvas.engineCanvas() : nullptr, index, size, handler, wet);
}

// The closures query the document at each call, so a sheet gets the window, name and palette state
// of that moment, not those from when the host was made. Each holds a reference, so the document
// outlives a sheet that keeps its host.
PenolithDocumentSheetHost PenolithDocument::sheetHost()
{
    foundation::Ref<PenolithDocument> self = foundation::RetainRef(this);
    PenolithDocumentSheetHost host;
    host.window = [self]() { return self->WindowForSheet(); };
    host.displayName = [self]() { return self->DisplayName(); };
    host.arePalettesVisible = [self]() { return self->arePalettesVisible(); };
    host.showPalettes = [self](bool show) { self->showPalettes(show); };
    return host;
}
