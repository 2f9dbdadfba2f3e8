// PenolithCheckBox: the panels' switch: a toggle button showing its title at
// the left and, at its right end, the light check box of PenolithButtonCell
// in the button's state. Clicking flips the state and runs the action, as
// any toggle button does. The box is drawn top-down, as in a flipped
// control. Main thread only.
#pragma once

#include "panels/tools/PenolithButtonCell.h"

#include "foundation/Ref.h"
#include "kit/Button.h"

#include <string>

class PenolithCheckBox final : public kit::Button {
    FOUNDATION_CLASS(PenolithCheckBox)

    // Null when memory runs out.
    static foundation::Ref<PenolithCheckBox> make(kit::Rect frame, const std::string& title);

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithCheckBox(kit::Rect frame) : kit::Button(frame) {}
    foundation::Ref<PenolithButtonCell> cell_;
};
