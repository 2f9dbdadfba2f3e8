// PenolithLayerPanelThumbnailView: one row of the layer panel. A drawing
// layer's row (topThumbnailView) holds, over a white fill at 40 %, the
// thumbnail button filling the row and three small buttons: the eye (27 x
// 27, 5 points from the right, on the bottom edge), the blend mode button
// (5 from the right, 5 from the top) and the alpha lock (5 from the left, 5
// from the top). The paper's row (bottomThumbnailView) has only the
// thumbnail button, and a white background once it is in a window.
//
// Rows are made 192 x 144 (the panel sets the real frame); the subviews
// keep their places at the edges when the row is resized.
//
// The setters pick the buttons' pictures (PenolithPanelImages): the eye
// "pn20.eye.open" / "pn20.eye.closed", the blend mode by
// PenolithBlendMode_RowImageName, the lock "bt.lock.transparence.off" /
// "bt.lock.transparence.on". Hiding the blend or lock button makes it
// transparent (alpha 0; it stays in place and so takes no clicks, and
// neither does what lies under it); the kit has no animator, so "animated"
// changes at once.
//
// Ownership: the row owns its subviews. The buttons' actions are set by the
// panel controller. Main thread only.
#pragma once

#include "panels/color-layers/PenolithLayerPanelThumbnailButton.h"
#include "panels/color-layers/PenolithScrollViewButton.h"

#include "foundation/Ref.h"
#include "kit/ImageView.h"
#include "kit/View.h"

#include <cstdint>

class PenolithLayerPanelThumbnailView final : public kit::View {
    FOUNDATION_CLASS(PenolithLayerPanelThumbnailView)

    static constexpr double RowWidth = 192.0;
    static constexpr double RowHeight = 144.0;
    static constexpr double SmallButtonSide = 27.0;

    // Null when memory runs out.
    static foundation::Ref<PenolithLayerPanelThumbnailView> topThumbnailView();
    static foundation::Ref<PenolithLayerPanelThumbnailView> bottomThumbnailView();

    bool isTop() const { return top; }
    PenolithLayerPanelThumbnailButton* thumbnailButton() const { return thumbnailButton_.Get(); }
    // Null on the paper's row.
    PenolithScrollViewButton* hideButton() const { return hideButton_.Get(); }
    PenolithScrollViewButton* blendModeButton() const { return blendModeButton_.Get(); }
    PenolithScrollViewButton* alphaLockedButton() const { return alphaLockedButton_.Get(); }
    kit::ImageView* fillView() const { return fillView_.Get(); }
    bool hasWhiteBackground() const { return whiteBackground; }

    void addThumbnailButton();
    void setLayerHidden(bool hidden);
    void setLayerBlendMode(int32_t mode);
    void setAlphaLocked(bool locked);
    void setBlendModeButtonHidden(bool hidden, bool animated);
    void setAlphaLockedButtonHidden(bool hidden, bool animated);

    void ViewDidMoveToWindow() override;
    void DrawRect(kit::Rect dirtyRect) override;

private:
    void showPicture(kit::Button* button, kit::Image* image);
    explicit PenolithLayerPanelThumbnailView(kit::Rect frame) : kit::View(frame) {}
    foundation::Ref<PenolithScrollViewButton> addSmallButton(const char* imageName, kit::Rect frame, uint32_t mask);

    bool top = false;
    bool whiteBackground = false;
    foundation::Ref<kit::ImageView> fillView_;
    foundation::Ref<PenolithLayerPanelThumbnailButton> thumbnailButton_;
    foundation::Ref<PenolithScrollViewButton> hideButton_;
    foundation::Ref<PenolithScrollViewButton> blendModeButton_;
    foundation::Ref<PenolithScrollViewButton> alphaLockedButton_;
    // The pictures the two buttons show while they are not transparent.
    foundation::Ref<kit::Image> blendModeImage_;
    foundation::Ref<kit::Image> alphaLockedImage_;
};
