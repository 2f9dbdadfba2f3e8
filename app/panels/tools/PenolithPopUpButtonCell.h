// PenolithPopUpButtonCell: the light pop-up field of the panels: a rounded
// light grey field 22 points high at the top of the frame (y = frame height
// - 22) with a pair of dark chevrons at its right end, and the title (the
// button's selected item's) in black 8 points from the left. The item
// image, key equivalent, separator and state image are not drawn.
//
// A pop-up button given this cell (kit::PopUpButton::SetCell) is drawn by
// it in the coordinates of the button; its list and picks stay the
// button's. Text needs a display (TextLayout.h). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/PopUpButtonCell.h"

class PenolithPopUpButtonCell final : public kit::PopUpButtonCell {
    FOUNDATION_CLASS(PenolithPopUpButtonCell)

    // Null when memory runs out.
    static foundation::Ref<PenolithPopUpButtonCell> make();

    // The field: (F.x, F.height - 22, F.width, 22).
    static kit::Rect fieldRectForFrame(kit::Rect frame);
    void DrawBorderAndBackgroundWithFrame(kit::Rect frame, kit::PopUpButton* view) override;
    void DrawTitleWithFrame(kit::Rect frame, kit::PopUpButton* view) override;
    void DrawImageWithFrame(kit::Rect, kit::PopUpButton*) override {}
    void DrawKeyEquivalentWithFrame(kit::Rect, kit::PopUpButton*) override {}
    void DrawSeparatorItemWithFrame(kit::Rect, kit::PopUpButton*) override {}
    void DrawStateImageWithFrame(kit::Rect, kit::PopUpButton*) override {}

private:
    PenolithPopUpButtonCell() = default;
};
