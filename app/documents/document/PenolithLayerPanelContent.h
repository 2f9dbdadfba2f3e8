// PenolithLayerPanelContent: what a document asks of the layer panel's
// content controller (PenolithLayerPanelViewController), besides the palette
// contract (PenolithPaletteContent.h).
#pragma once

#include "documents/document/PenolithPaletteContent.h"

#include <cstddef>
#include <cstdint>

class PenolithLayerPanelContent : public virtual PenolithPaletteContent {
public:
    // The number of thumbnail rows (`thumbnails` count).
    virtual size_t thumbnailCount() const = 0;
    // With engine layers: one row per layer, settings and thumbnails
    // refreshed; without: nothing.
    virtual void populateScrollView() = 0;
    // Rows brought to the layer count, then every thumbnail asked for.
    virtual void refreshThumbnails() = 0;
    // False when the index has no row; otherwise asks for that thumbnail.
    virtual bool refreshThumbnailAtIndex(uint64_t index) = 0;

protected:
    ~PenolithLayerPanelContent() = default;
};
