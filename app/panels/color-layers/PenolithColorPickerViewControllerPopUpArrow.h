// PenolithColorPickerViewControllerPopUpArrow: the arrow beside the colour
// picker's panel when it is presented from a rectangle: a triangle filling
// the view in grey 168/255, its tip at the middle of the left edge (`left`)
// or of the right edge, its base along the opposite edge. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithColorPickerViewControllerPopUpArrow final : public kit::View {
    FOUNDATION_CLASS(PenolithColorPickerViewControllerPopUpArrow)

    // Null when memory runs out.
    static foundation::Ref<PenolithColorPickerViewControllerPopUpArrow> make(kit::Rect frame = kit::Rect{});

    bool left() const { return left_; }
    void setLeft(bool left);

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithColorPickerViewControllerPopUpArrow(kit::Rect frame) : kit::View(frame) {}
    bool left_ = false;
};
