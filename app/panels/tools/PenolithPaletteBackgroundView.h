// PenolithPaletteBackgroundView: a floating palette's translucent rounded
// background: an image view (an outlet the view tree owns) shows a shared
// 16 x 16 picture of white at 40 % (made once for the process, given to the
// image view at every setImageView), and with rounded corners on the view is
// layer-backed and a layer set on it gets a corner radius of 20.
//
// setRoundedCorners only acts on a change: it stores the flag and sets the
// wants-layer flag to it. The radius is applied when a layer is set
// (setting rounded corners on after a layer exists leaves that layer's
// radius). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/ImageView.h"
#include "kit/View.h"

class PenolithPaletteBackgroundView final : public kit::View {
    FOUNDATION_CLASS(PenolithPaletteBackgroundView)

    static constexpr double CornerRadius = 20.0;

    // Null when memory runs out.
    static foundation::Ref<PenolithPaletteBackgroundView> make(kit::Rect frame = kit::Rect{});
    // The shared tint picture (borrowed, lives for the process).
    static kit::Image* tintImage();

    kit::ImageView* imageView() const { return imageView_; }
    // Borrowed: the view tree owns the image view.
    void setImageView(kit::ImageView* view);
    bool hasRoundedCorners() const { return roundedCorners; }
    void setRoundedCorners(bool value);

    void SetLayer(kit::Layer* layer) override;

private:
    explicit PenolithPaletteBackgroundView(kit::Rect frame) : kit::View(frame) {}
    kit::ImageView* imageView_ = nullptr;
    bool roundedCorners = false;
};
