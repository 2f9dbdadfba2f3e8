// PenolithViewEventHandlerMove: the move mode's handler: pans the drawing
// with the pointer.
//
// The press records the pointer position and the canvas's current frame;
// every drag and the release set the frame to that recorded frame moved by
// the pointer's travel since the press (in backing pixels, the vertical axis
// counted downwards as the engine counts), so the pan never accumulates
// rounding and the drawing follows the pointer. The canvas constrains the
// frame, so a drag that would push the drawing out of view stops at the
// boundary and resumes from the same frame when the pointer comes back.
// Cursor: "Cursor.Penolith.move", hot spot (16, 0).
#pragma once

#include "canvas/PenolithViewEventHandler.h"

#include "kit/Geometry.h"

class PenolithViewEventHandlerMove : public PenolithViewEventHandler {
    FOUNDATION_CLASS(PenolithViewEventHandlerMove)

    static foundation::Ref<PenolithViewEventHandlerMove> make(PenolithView* view);

    static kit::Cursor* cursor(PenolithView* view);
    kit::Cursor* classCursor(PenolithView* view) const override { return cursor(view); }

    bool mouseDown(kit::Event* event) override;
    bool mouseDragged(kit::Event* event) override;
    bool mouseUp(kit::Event* event) override;

    kit::Rect downFrame() const { return downFrame_; }
    void setDownFrame(kit::Rect frame) { downFrame_ = frame; }
    kit::Point moveStart() const { return moveStart_; }

private:
    using PenolithViewEventHandler::PenolithViewEventHandler;
    // The pointer in backing pixels, y counted downwards.
    kit::Point pointerPosition(kit::Event* event) const;
    void moveFrameToPointer(kit::Event* event);

    kit::Point moveStart_;
    kit::Rect downFrame_;
};
