// Keeping the layer panel's rows in step with the engine, as far as the
// palettes need it: loading the rows when the panel shows without any, and
// refreshing them.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithLayerPanelContent.h"

namespace {

bool PanelWindowVisible(kit::WindowController* controller)
{
    return controller && controller->IsWindowLoaded() && controller->GetWindow()->IsVisible();
}

} // namespace

void PenolithDocument::loadLayerPaletteIfNeeded()
{
    PenolithLayerPanelContent* panel = layerPanel();
    if (panel && PanelWindowVisible(layerPanelWindowController()) && panel->thumbnailCount() == 0)
        panel->populateScrollView();
}

void PenolithDocument::refreshLayerPaletteIfNeeded()
{
    PenolithLayerPanelContent* panel = layerPanel();
    if (panel && PanelWindowVisible(layerPanelWindowController()))
        panel->refreshThumbnails();
}

void PenolithDocument::refreshLayerPaletteThumbnails()
{
    PenolithLayerPanelContent* panel = layerPanel();
    if (panel && panel->thumbnailCount() > 0)
        refreshLayerPaletteIfNeeded();
    else
        loadLayerPaletteIfNeeded();
}
