// PenolithBrushEditorSampleView: the brush sample disc of the on-canvas brush
// editor: a black disc ringed in white, as wide as the brush on screen.
//
// d = max(2, diameter) + 1 points: a circle of diameter d centred in the
// bounds is stroked in white, 1 point wide, and the same square inset by 1
// point on every side is filled black as an oval, so even the smallest brush
// shows a dot. The document window sets `diameter` to the brush's size on
// screen and the view's alpha to the brush opacity. Setting the diameter
// redraws the view. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithBrushEditorSampleView : public kit::View {
    FOUNDATION_CLASS(PenolithBrushEditorSampleView)

    // Null when memory runs out.
    static foundation::Ref<PenolithBrushEditorSampleView> make(kit::Rect frame = kit::Rect{});

    double diameter() const { return diameter_; }
    void setDiameter(double value);
    // The square of the white circle for `diameter` in `bounds`.
    static kit::Rect circleRect(kit::Rect bounds, double diameter);

    void DrawRect(kit::Rect dirtyRect) override;

protected:
    explicit PenolithBrushEditorSampleView(kit::Rect frame) : kit::View(frame) {}

private:
    double diameter_ = 0.0;
};
