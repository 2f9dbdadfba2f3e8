// DotView: a view that fills the oval inscribed in the rectangle being
// redrawn (the bounds when the whole view is) with the platform's blue.
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

class DotView final : public kit::View {
    FOUNDATION_CLASS(DotView)

    // The platform's blue colour.
    static kit::Color blueColor();
    // Null when memory runs out.
    static foundation::Ref<DotView> make(kit::Rect frame = kit::Rect{});

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit DotView(kit::Rect frame) : kit::View(frame) {}
};
