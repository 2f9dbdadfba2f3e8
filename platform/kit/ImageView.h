// ImageView: a view that shows one image, its axes scaled independently to
// fill the bounds, at an alpha of its own (0 transparent .. 1 opaque).
//
// Nothing is drawn without an image or at alpha 0. Setting the image or the
// alpha asks for display. The view retains its image. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Image.h"
#include "kit/View.h"

namespace kit {

class ImageView : public View {
    FOUNDATION_CLASS(ImageView)

    explicit ImageView(Rect frame = Rect{}) : View(frame) {}

    Image* GetImage() const { return image.Get(); }
    void SetImage(Image* picture);
    double AlphaValue() const { return alpha; }
    // Clamped into 0..1 (not a number reads as 0).
    void SetAlphaValue(double value);

    void DrawRect(Rect dirtyRect) override;

private:
    foundation::Ref<Image> image;
    double alpha = 1.0;
};

} // namespace kit
