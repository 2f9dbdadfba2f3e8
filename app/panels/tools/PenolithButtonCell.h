// PenolithButtonCell: the light check box look of the panels' switches: a
// small rounded box at the right of the cell's frame, filled light grey with
// a black check mark when on, outlined black when off. The cell's image is
// ignored.
//
// The cell draws into the current graphics context (GraphicsContext.h) in
// the coordinates of the control it draws in, as they come; the control
// view that hosts it calls drawImage from its DrawRect. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Geometry.h"
#include "kit/Image.h"

class PenolithButtonCell final : public foundation::Object {
    FOUNDATION_CLASS(PenolithButtonCell)

    // Null when memory runs out.
    static foundation::Ref<PenolithButtonCell> make();

    kit::ControlState state() const { return state_; }
    void setState(kit::ControlState state) { state_ = state; }

    // The box: side s = min(width, height, 15) - 1 at (width - 1 - s,
    // (height - s) / 2), measured from 0 (the frame's origin is not added).
    static kit::Rect boxRectForFrame(kit::Rect frame);
    // `image` is ignored; `view` may be null.
    void drawImage(kit::Image* image, kit::Rect frame, kit::View* view);
    void drawOnStateWithFrame(kit::Rect rect);
    void drawOffStateWithFrame(kit::Rect rect);

private:
    PenolithButtonCell() = default;
    kit::ControlState state_ = kit::ControlState::Off;
};
