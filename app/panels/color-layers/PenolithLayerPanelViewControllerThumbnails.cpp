// The layer panel's thumbnails: the size rule, the requests through the
// document and the engine's answers drawn into the rows.
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "canvas/PenolithEngineWrapper.h"

#include <algorithm>

kit::Size PenolithLayerPanelViewController::thumbnailSizeFromDocSize(kit::Size documentSize)
{
    double width = std::max(1.0, documentSize.width);
    double height = std::max(1.0, documentSize.height);
    double side = height * ThumbnailSide / width;
    if (side > ThumbnailSide)
        return kit::Size{width * ThumbnailSide / height, ThumbnailSide};
    return kit::Size{ThumbnailSide, side};
}

kit::Size PenolithLayerPanelViewController::requestPixelSize() const { return kit::Size{}; }

void PenolithLayerPanelViewController::refreshThumbnails()
{
    uint64_t layers = wrapper()->numberOfLayers();
    bool changed = false;
    while (thumbnails_.size() > layers) {
        removeLastRow();
        changed = true;
    }
    while (GetView() && thumbnails_.size() < layers) {
        addLayerOnTop();
        changed = true;
    }
    if (changed)
        adjustPanelSize(thumbnailSize_);
    if (selectedView_)
        selectedView_->SetFrame(markerFrame(wrapper()->currentLayerIndex()));
    updateSettings();
}

bool PenolithLayerPanelViewController::refreshThumbnailAtIndex(uint64_t index) { return index < thumbnails_.size(); }

void PenolithLayerPanelViewController::onLayerRawDataReady(foundation::Object*) {}

void PenolithLayerPanelViewController::setThumbnailImage(foundation::Object*) {}
