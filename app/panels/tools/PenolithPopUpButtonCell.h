// PenolithPopUpButtonCell: the light pop-up field of the panels: a rounded
// light grey field 22 points high at the top of the frame (y = frame height
// - 22) with a pair of dark chevrons at its right end, and the title in
// black 8 points from the left. The item image, key equivalent, separator
// and state image are not drawn.
//
// Draws into the current graphics context in the coordinates of the control
// it draws in; the hosting control calls it from its DrawRect. Text needs a
// display (TextLayout.h). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Font.h"
#include "kit/Geometry.h"
#include "kit/View.h"

#include <string>

class PenolithPopUpButtonCell final : public foundation::Object {
    FOUNDATION_CLASS(PenolithPopUpButtonCell)

    // Null when memory runs out.
    static foundation::Ref<PenolithPopUpButtonCell> make();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    kit::Font font() const { return font_; }
    void setFont(kit::Font font) { font_ = font; }

    // The field: (F.x, F.height - 22, F.width, 22).
    static kit::Rect fieldRectForFrame(kit::Rect frame);
    void drawBorderAndBackgroundWithFrame(kit::Rect frame, kit::View* view);
    void drawTitleWithFrame(kit::Rect frame, kit::View* view);

private:
    PenolithPopUpButtonCell() = default;
    std::string title_;
    kit::Font font_ = kit::Font_System(13.0);
};
