// PenolithLayerPanelThumbnailContainerView: what carries a layer row while
// it is dragged: the row over a shadow that reaches 10 points beyond its
// left and right edges and 20 points below it.
//
// containerViewWithThumbnailView, for a row of frame (x, y, w, h): the
// container's frame is (x - 10, y - 20, w + 20, h + 20); the shadow view
// fills it, showing the shared picture "Shadow" scaled to fill, with the
// part that the row covers cleared to transparent (the shared picture is
// replaced by that cleared one, PenolithPanelImages_SetNamed); the row is
// moved into the container at (10, 20, w, h), above the shadow.
//
// Ownership: the container owns the shadow view and, as its subview, the
// row. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/ImageView.h"
#include "kit/View.h"

class PenolithLayerPanelThumbnailContainerView final : public kit::View {
    FOUNDATION_CLASS(PenolithLayerPanelThumbnailContainerView)

    // Null for a null row or when memory runs out.
    static foundation::Ref<PenolithLayerPanelThumbnailContainerView> containerViewWithThumbnailView(kit::View* row);

    kit::View* thumbnailView() const { return thumbnailView_.Get(); }
    kit::ImageView* shadowView() const { return shadowView_.Get(); }

private:
    explicit PenolithLayerPanelThumbnailContainerView(kit::Rect frame) : kit::View(frame) {}
    foundation::Ref<kit::View> thumbnailView_;
    foundation::Ref<kit::ImageView> shadowView_;
};
