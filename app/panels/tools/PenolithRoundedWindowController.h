// PenolithRoundedWindowController: the window controller of the floating
// palettes that gives their window a clear background and rounded,
// borderless content: once the window is loaded, the content view gets a
// layer that clips to its bounds with a corner radius of 9 and a clear
// border, and every view below it is made layer-backed without a border
// (removeLayerBorder). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"
#include "kit/WindowController.h"

class PenolithRoundedWindowController : public kit::WindowController {
    FOUNDATION_CLASS(PenolithRoundedWindowController)

    static constexpr double CornerRadius = 9.0;

    // `window` may be null (set later); null when memory runs out.
    static foundation::Ref<PenolithRoundedWindowController> make(kit::Window* window = nullptr);

    void WindowDidLoad() override;
    // Gives `view` and every view below it a layer with a clear border of
    // width 0. A null view does nothing.
    void removeLayerBorder(kit::View* view);

protected:
    explicit PenolithRoundedWindowController(kit::Window* window) : kit::WindowController(window) {}
};
