// PenolithViewEventHandlerDrawDelegate: what the draw handler asks and tells
// the document window's controller about a gesture.
//
//   canDrawOnLayer      once per press, before anything is drawn; NO refuses
//                       the press (not asked for a text-tool press)
//   drawingDidBeginAt   the start position when a stroke begins; for a tap,
//                       the release position, before the tap's action
//   drawingDidUpdateAt  `currentLocation` after every handled drag
//   drawingDidEndAt     at the release: the stroke's last position, or the
//                       tap's position
// Positions are backing pixels with y counted from the top. The canvas gives
// a new draw handler its own delegate when that delegate also adopts this
// protocol. Not owned by the handler. Main thread only.
#pragma once

#include "kit/Geometry.h"

class PenolithViewEventHandlerDrawDelegate {
public:
    virtual ~PenolithViewEventHandlerDrawDelegate() = default;
    virtual bool canDrawOnLayer() = 0;
    virtual void drawingDidBeginAt(kit::Point location) = 0;
    virtual void drawingDidUpdateAt(kit::Point location) = 0;
    virtual void drawingDidEndAt(kit::Point location) = 0;
};
