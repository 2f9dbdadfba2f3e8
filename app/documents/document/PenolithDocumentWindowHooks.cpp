/*
 * Connects a window's view controller to its document by filling a table of callbacks, so the
 * controller can reach the document without knowing its class. Most entries forward one call; the
 * rest look up a panel controller, cast it to the type they need and do nothing or answer null
 * when it is absent. Lookups happen when a hook runs, not when the table is filled, so panels
 * created later are still found.
 */
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithSymmetryPickerWindowController.h"
#include "shell/PenolithViewControllerHooks.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"
#include "panels/color-layers/PenolithTouchBarViewController.h"

// Overwrites the entries it covers and leaves others in the table as they were. A null table is
// ignored.
void PenolithDocument::fillViewControllerHooks(PenolithViewControllerHooks* hooks)
{
    if (!hooks)
        return;
    // Borrowed: the hooks live in the controller of this document's window.
    PenolithDocument* document = this;
    // The plain pointer does not keep the document alive, so no hook may be called once the
    // document is gone.
    hooks->isNewDocument = [document] { return document->isNewDocument(); };
    hooks->isLoaded = [document] { return document->loaded(); };
    hooks->loadDocumentImages = [document] { document->loadDocumentImages(); };
    // The layer panel keeps its own selection: choosing the first layer is
    // nothing for the document to do.
    hooks->selectFirstLayer = [] {};
    hooks->configureBrushTipPalette = [document](const std::string& tool, uint64_t sizes, uint64_t defaultSize) {
        return document->configureBrushTipPaletteWithToolName(tool, sizes, defaultSize);
    };
    // The hook's bool is dropped, and the document gets null for its middle argument.
    hooks->setSelectedBrushTipSizeForTool = [document](const std::string& tool, bool, uint64_t size) {
        document->setSelectedBrushTipSizeForTool(tool, nullptr, size);
    };
    hooks->arePalettesVisible = [document] { return document->arePalettesVisible(); };
    hooks->showPalettes = [document](bool show) { document->showPalettes(show); };
    hooks->togglePalettes = [document] { document->togglePalettes(); };
    hooks->resetPalettes = [document] { document->resetPalettes(); };
    hooks->addPalettesInCurrentScreen = [document] { document->addPalettesInCurrentScreen(); };
    hooks->notifyColorsCreation = [document] { document->notifyColorsCreation(); };
    hooks->setPenolithView = [document](PenolithView* canvas) { document->setPenolithView(canvas); };
    hooks->refreshLayerPaletteThumbnails = [document] { document->refreshLayerPaletteThumbnails(); };
    hooks->refreshThumbnailForCurrentLayer = [document] { return document->refreshThumbnailForCurrentLayer(); };
    hooks->configureBrushTipPaletteWithCompositingMode = [document](int mode) {
        document->configureBrushTipPaletteWithCompositingMode(mode);
    };
    hooks->reloadBrushTipEditorData = [document] { document->reloadBrushTipEditorData(); };
    hooks->markBrushButtonAsSelectedForSize = [document](uint64_t size) { document->markBrushButtonAsSelectedForSize(size); };
    hooks->setWet = [document](bool wet) { document->setWet(wet); };
    // The colour relay: the mixer strip of this document's colour mixer.
    hooks->mixColorView = [document]() -> PenolithMixColorView* {
        // The document hands out a general controller, so the cast comes first; without a mixer
        // the caller receives null and has to check for it.
        auto* mixer = foundation::As<PenolithColorMixerViewController>(document->colorMixerViewController());
        return mixer ? mixer->mixColorView() : nullptr;
    };
    hooks->swapLastColor = [document] { document->swapLastColor(); };
    hooks->resetColorPalette = [document] {
        if (auto* palette = foundation::As<PenolithColorPaletteViewController>(document->colorPaletteViewController()))
            palette->reset();
    };
    // The return type is spelled out because the two branches, a touch bar and nullptr, would not
    // give the lambda one common type by themselves.
    hooks->touchBar = [document]() -> foundation::Object* {
        auto* hsl = foundation::As<PenolithTouchBarViewController>(document->touchBarViewController());
        return hsl ? hsl->touchBar() : nullptr;
    };
    hooks->showSymmetryPalette = [document](bool show) { document->showSymmetryPalette(show); };
    // Inverted: the document answers whether the palette is hidden, the hook whether it is shown.
    hooks->isSymmetryPaletteShown = [document] { return !document->isSymmetryPaletteHidden(); };
    hooks->selectSymmetryWithAxesNumber = [document](int axes) {
        // Two steps can fail here, the content controller and the picker inside it; if either is
        // missing the selection is ignored.
        auto* content = foundation::As<PenolithSymmetryPickerContentController>(document->symmetryPickerViewController());
        if (PenolithSymmetryPickerViewController* picker = content ? content->picker() : nullptr)
            picker->selectSymmetryWithAxesNumber(axes);
    };
}
