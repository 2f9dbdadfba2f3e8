// PenolithZoomMarqueeViewDelegate: what the zoom marquee tells the document
// window's controller at a release. Each answer says whether it acted; the
// marquee keeps it as `isHandled`.
#pragma once

#include "kit/Event.h"
#include "kit/Geometry.h"

class PenolithZoomMarqueeViewDelegate {
public:
    virtual ~PenolithZoomMarqueeViewDelegate() = default;
    // A click, or a drag that ended under 5 x 5 points: zoom one step about
    // the mouse.
    virtual bool marqueeCancelledWithEvent(kit::Event* event) = 0;
    // The dragged rectangle in the marquee view's coordinates, as dragged
    // (its width and height may be negative).
    virtual bool marqueeRectDrawn(kit::Rect rect) = 0;
};
