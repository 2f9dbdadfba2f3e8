// PenolithRulerButton: one row of the ruler picker: a borderless toggle
// button with its icon at the left and its title beside it, 154 x 50
// points (its intrinsic size: the picker's column lays the rows out at that
// size). No state of its own. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"

#include <string>

class PenolithRulerButton final : public kit::Button {
    FOUNDATION_CLASS(PenolithRulerButton)

    static constexpr double RowWidth = 154.0;
    static constexpr double RowHeight = 50.0;

    // init / initWithFrame:, both ending with `setup`. Null when memory runs
    // out.
    static foundation::Ref<PenolithRulerButton> make(kit::Rect frame = kit::RectMake(0, 0, RowWidth, RowHeight));

    // Not bordered, a toggle, the image left of the title.
    void setup();
    // The title in that colour over its whole length.
    void setTitle(const std::string& title, kit::Color color);
    kit::Size intrinsicContentSize() const { return kit::SizeMake(RowWidth, RowHeight); }

private:
    explicit PenolithRulerButton(kit::Rect frame) : kit::Button(frame) {}
};
