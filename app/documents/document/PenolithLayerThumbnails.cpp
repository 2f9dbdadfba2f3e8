/*
 * Queues reads of layer pixels with the engine and decides how the layer panel catches up. Both
 * reading functions place their requests first and force a frame afterwards, since the engine
 * answers during a frame. The panel functions go through small helpers or tests that cover an
 * empty hook, so a partly filled hook set can be used.
 */
#include "documents/document/PenolithLayerThumbnails.h"

#include "documents/document/PenolithDocumentData.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"

#include "PenolithEngine.h"

namespace {

// A null wrapper stands for the shared one, so callers need no instance at hand.
PenolithEngineWrapper* WrapperOrShared(PenolithEngineWrapper* wrapper)
{
    return wrapper ? wrapper : PenolithEngineWrapper::sharedInstance();
}

void ForcedFrame(PenolithEngineWrapperCanvas* canvas)
{
    // Without a canvas no frame is forced, and requests already queued are not answered from here.
    if (canvas)
        canvas->displayNow();
}

bool PanelVisible(const PenolithLayerPanelHooks& panel)
{
    return panel.isWindowVisible && panel.isWindowVisible();
}

uint64_t PanelRows(const PenolithLayerPanelHooks& panel)
{
    return panel.thumbnailCount ? panel.thumbnailCount() : 0;
}

bool PanelRefreshRow(const PenolithLayerPanelHooks& panel, uint64_t index)
{
    return panel.refreshThumbnailAtIndex && panel.refreshThumbnailAtIndex(index);
}

} // namespace

void PenolithLayerThumbnails_ReadAllLayers(PenolithEngineWrapperCanvas* canvas, PenolithEngineWrapper* wrapper,
                                           kit::Size size, foundation::Object* handler)
{
    wrapper = WrapperOrShared(wrapper);
    if (!wrapper->isReady())
        return;
    int64_t width = 0, height = 0;
    PenolithDocumentData_PixelSize(size, &width, &height);
    for (uint64_t i = 0; i < wrapper->numberOfLayers(); ++i)
        PEGetLayerCurrentRawData(static_cast<long>(i), handler, static_cast<long>(width), static_cast<long>(height),
                                 false);
    // One frame, after the loop, serves all the queued reads.
    ForcedFrame(canvas);
}

void PenolithLayerThumbnails_ReadLayer(PenolithEngineWrapperCanvas* canvas, int64_t index, kit::Size size,
                                       foundation::Object* handler, bool wet)
{
    // Unlike the read of all layers, this one does not ask whether a wrapper is ready, and the
    // index goes to the engine unchecked.
    int64_t width = 0, height = 0;
    PenolithDocumentData_PixelSize(size, &width, &height);
    PEGetLayerCurrentRawData(static_cast<long>(index), handler, static_cast<long>(width), static_cast<long>(height),
                             wet);
    ForcedFrame(canvas);
}

void PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(const PenolithLayerPanelHooks& panel)
{
    if (PanelVisible(panel) && PanelRows(panel) == 0 && panel.populateScrollView)
        panel.populateScrollView();
}

void PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(const PenolithLayerPanelHooks& panel)
{
    if (PanelVisible(panel) && panel.refreshThumbnails)
        panel.refreshThumbnails();
}

void PenolithLayerThumbnails_RefreshLayerPaletteThumbnails(const PenolithLayerPanelHooks& panel)
{
    // With 3 rows a visible panel is refreshed, with 0 it is populated; a hidden panel gets
    // neither, as both callees test visibility themselves.
    if (PanelRows(panel) > 0)
        PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(panel);
    else
        PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(panel);
}

bool PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(const PenolithLayerPanelHooks& panel,
                                                             PenolithEngineWrapper* wrapper)
{
    return PanelRefreshRow(panel, WrapperOrShared(wrapper)->currentLayerIndex());
}

void PenolithLayerThumbnails_EraseCurrentLayer(const PenolithLayerPanelHooks& panel, PenolithEngineWrapper* wrapper)
{
    wrapper = WrapperOrShared(wrapper);
    // Erasing comes first, so that the row's reread finds the emptied layer. The refresh result is
    // dropped: a panel without that row does not matter here.
    wrapper->eraseLayerAtIndex(wrapper->currentLayerIndex());
    PanelRefreshRow(panel, wrapper->currentLayerIndex());
}
