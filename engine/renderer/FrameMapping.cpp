/*
 * Converts points both ways between view and document using the ratio of the two sizes and the
 * frame's origin, with the same guard in both directions so that they stay inverses.
 */
#include "renderer/FrameMapping.h"

namespace {

bool SameRect(Rect a, Rect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// The scale is tested as well because the frame's origin is divided by it.
bool Invertible(Rect frame, Rect bounds, Point scale)
{
    return frame.size.width != 0.0f && frame.size.height != 0.0f && bounds.size.width != 0.0f &&
           bounds.size.height != 0.0f && scale.x != 0.0f && scale.y != 0.0f;
}

} // namespace

// With a frame at x = 100 and 500 wide, bounds 1000 wide and scale 2, screen x 150 maps to 2 *
// (150 - 50) = 200.
Point FrameMapping_ScreenToLayer(Point screen, Rect frame, Rect bounds, Point scale)
{
    if (SameRect(frame, bounds) || !Invertible(frame, bounds, scale))
        return screen;
    return PointMake((bounds.size.width / frame.size.width) * (screen.x - frame.origin.x / scale.x),
                     (bounds.size.height / frame.size.height) * (screen.y - frame.origin.y / scale.y));
}

Point FrameMapping_LayerToScreen(Point layer, Rect frame, Rect bounds, Point scale)
{
    if (SameRect(frame, bounds) || !Invertible(frame, bounds, scale))
        return layer;
    return PointMake(frame.origin.x / scale.x + layer.x / (bounds.size.width / frame.size.width),
                     frame.origin.y / scale.y + layer.y / (bounds.size.height / frame.size.height));
}
