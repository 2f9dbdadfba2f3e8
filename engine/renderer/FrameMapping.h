// FrameMapping: converting points between the view and the document.
//
// Screen points are backing pixels divided by the content scale factor;
// layer points are document positions. The drawing frame F (backing pixels)
// is where the document, of bounds B (pixels), is shown in the view. With
// F equal to B the two spaces coincide; otherwise a screen point p maps to
// ((B.width / F.width) (p.x - F.x / scale.x), (B.height / F.height)
// (p.y - F.y / scale.y)), and back by the inverse. A frame or bounds of zero
// width or height cannot be inverted: points then pass unchanged.
//
// Plain functions of their arguments; the engine passes the main layer's
// frame and bounds and `contentScaleFactor`.
#pragma once

#include "runtime/Geometry.h"

Point FrameMapping_ScreenToLayer(Point screen, Rect frame, Rect bounds, Point scale);
Point FrameMapping_LayerToScreen(Point layer, Rect frame, Rect bounds, Point scale);
