// PenolithHoverButton: a button that shows `hoverImage` while the pointer is
// over it and `defaultImage` otherwise. It keeps exactly one tracking area
// over its bounds (entered and exited, active always), rebuilt whenever the
// view asks (resized, moved between windows).
//
// awakeFromNib takes the image the button was given as `defaultImage`; the
// hover image is set by whoever builds the button. Drawing is the button's.
// Both images are retained. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Image.h"
#include "kit/TrackingArea.h"

class PenolithHoverButton final : public kit::Button {
    FOUNDATION_CLASS(PenolithHoverButton)

    // Made as loading makes it: give it its image, then awakeFromNib. Null
    // when memory runs out.
    static foundation::Ref<PenolithHoverButton> make(kit::Rect frame = kit::Rect{});

    void awakeFromNib();
    kit::Image* defaultImage() const { return defaultImage_.Get(); }
    kit::Image* hoverImage() const { return hoverImage_.Get(); }
    void setDefaultImage(kit::Image* image) { defaultImage_ = foundation::RetainRef(image); }
    void setHoverImage(kit::Image* image) { hoverImage_ = foundation::RetainRef(image); }

    void MouseEntered(kit::Event* event) override;
    void MouseExited(kit::Event* event) override;
    void UpdateTrackingAreas() override;

private:
    explicit PenolithHoverButton(kit::Rect frame) : kit::Button(frame) {}
    foundation::Ref<kit::Image> defaultImage_;
    foundation::Ref<kit::Image> hoverImage_;
};
