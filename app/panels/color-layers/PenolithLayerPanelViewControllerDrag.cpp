// The layer panel's reordering of layers by dragging their rows.
#include "panels/color-layers/PenolithLayerPanelViewController.h"

void PenolithLayerPanelViewController::selectionDidStart(PenolithLayerPanelThumbnailButton* sender)
{
    selectLayer(sender);
}

void PenolithLayerPanelViewController::selectionDidUpdate(PenolithLayerPanelThumbnailButton*) {}

void PenolithLayerPanelViewController::updateSelection(kit::Timer*) {}

void PenolithLayerPanelViewController::updateSelectionSelector(foundation::Object*) {}

void PenolithLayerPanelViewController::selectionDidFinish(PenolithLayerPanelThumbnailButton*) {}
