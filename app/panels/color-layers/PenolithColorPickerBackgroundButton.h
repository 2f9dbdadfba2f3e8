// PenolithColorPickerBackgroundButton: the nearly transparent backdrop
// behind the colour picker's panel when the picker is presented modally: a
// click on the backdrop itself (not on the panel or another view above it)
// runs its action. It fills its bounds with white at alpha 0.05, or grey 0.5
// at alpha 0.05 while `down` (the pointer is over the backdrop itself during
// a press); `down` keeps its last value after the click. The action is the
// target's: whoever sets it keeps what it captures alive while the button
// can be clicked. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

#include <functional>

class PenolithColorPickerBackgroundButton final : public kit::View {
    FOUNDATION_CLASS(PenolithColorPickerBackgroundButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithColorPickerBackgroundButton> make(kit::Rect frame = kit::Rect{});

    bool isDown() const { return down; }
    void setAction(std::function<void()> action) { this->action = std::move(action); }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithColorPickerBackgroundButton(kit::Rect frame) : kit::View(frame) {}
    void test(kit::Event* event);

    bool down = false;
    std::function<void()> action;
};
