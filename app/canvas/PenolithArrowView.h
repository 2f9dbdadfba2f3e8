// PenolithArrowView: a small blue callout with a white label and a pointed
// corner at its top left, pointing left at the control beside it (the "NEW!"
// hint next to a tool palette button).
//
// The callout builds and draws itself only; its maker places it, adds it
// and shows or hides it. Layout: the label (system font, 16 points, white,
// sized to its text: wl x hl) sits at (40, 15) in a callout of
// (wl + 60) x (hl + 30) points: the body starts 20 points from the left
// edge and keeps 20 points of margin left and right of the label, 15 above
// and below. The callout owns its label (its one subview).
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Label.h"
#include "kit/View.h"

#include <string>

// The callout's blue, sRGB (67, 106, 245) / 255, opaque.
kit::Color PenolithArrowView_Color();

class PenolithArrowView : public kit::View {
    FOUNDATION_CLASS(PenolithArrowView)

    // Null when memory runs out.
    static foundation::Ref<PenolithArrowView> arrowViewWithText(const std::string& text);

    kit::Label* label() const { return label_; }

    // Fills the pointed corner, the triangle (0, h), (20, h), (20, h - 20),
    // and the body (20, 0, w - 20, h) of the rectangle being drawn.
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithArrowView(kit::Rect frame) : kit::View(frame) {}
    kit::Label* label_ = nullptr; // a subview
};
