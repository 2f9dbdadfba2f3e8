// PenolithViewEventHandlerZoom: the zoom mode's handler: feeds the zoom
// marquee and shows magnifier cursors.
//
// The press, drags and release are handed to the marquee view, which draws
// the rectangle and, at the release, reports it (or the plain click) to the
// window controller, which zooms the canvas. When a drag makes the marquee
// appear (it was hidden and is shown now) the process-wide marquee-active
// flag rises and the cursor turns to the plain magnifier; it falls at every
// release of any zoom handler.
//
// Cursor: the plain magnifier while the marquee is active, else the minus
// magnifier while Option is held now, else the plus magnifier; hot spot
// (13, 13).
//
// The marquee view is borrowed: the window controller keeps it for as long
// as the canvas shows its window. None: the events go nowhere.
#pragma once

#include "canvas/PenolithViewEventHandler.h"

namespace kit {
class View;
}

class PenolithViewEventHandlerZoom : public PenolithViewEventHandler {
    FOUNDATION_CLASS(PenolithViewEventHandlerZoom)

    // initWithPenolithView:andMarqueeView:
    static foundation::Ref<PenolithViewEventHandlerZoom> make(PenolithView* view, kit::View* marqueeView);

    static kit::Cursor* cursor(PenolithView* view);
    kit::Cursor* classCursor(PenolithView* view) const override { return cursor(view); }

    bool mouseDown(kit::Event* event) override;
    bool mouseDragged(kit::Event* event) override;
    bool mouseUp(kit::Event* event) override;

    kit::View* marqueeView() const { return marquee; }
    static bool isMarqueeActive();

private:
    PenolithViewEventHandlerZoom(PenolithView* view, kit::View* marqueeView);
    kit::View* marquee; // borrowed
};
