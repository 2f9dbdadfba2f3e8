// PenolithPanelBoxView: the light background box of the small pickers (the
// symmetry palette, the ruler panel): a near-white fill over the bounds,
// its corners rounded by `cornerRadius` (0: square, the start). Main thread
// only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithPanelBoxView final : public kit::View {
    FOUNDATION_CLASS(PenolithPanelBoxView)

    // Null when memory runs out.
    static foundation::Ref<PenolithPanelBoxView> make(kit::Rect frame, double cornerRadius = 0.0);

    double cornerRadius() const { return cornerRadius_; }
    void DrawRect(kit::Rect dirtyRect) override;

private:
    PenolithPanelBoxView(kit::Rect frame, double cornerRadius) : kit::View(frame), cornerRadius_(cornerRadius) {}
    const double cornerRadius_;
};
