// Screen and layer points through the drawing frame.
#include "renderer/FrameMapping.h"

#include <gtest/gtest.h>

namespace {

// Converts points between screen and layer coordinates in both directions and compares them with
// worked values. Going to the layer subtracts the frame origin, divided by the content scale, and
// multiplies by bounds size over frame size. Going back reverses this, so one table row serves
// both directions.
struct Case {
    const char* name;
    Rect frame;
    Rect bounds;
    Point scale;
    Point screen;
    Point layer;
};

TEST(FrameMapping, ScreenAndLayerPointsThroughTheDrawingFrame)
{
    const Case cases[] = {
        {"identity frame", RectMake(0, 0, 200, 100), RectMake(0, 0, 200, 100), PointMake(1, 1), PointMake(37, 12),
         PointMake(37, 12)},
        {"frame twice as wide", RectMake(0, 0, 400, 200), RectMake(0, 0, 200, 100), PointMake(1, 1),
         PointMake(100, 40), PointMake(50, 20)},
        {"offset frame", RectMake(30, 20, 200, 100), RectMake(0, 0, 200, 100), PointMake(1, 1), PointMake(130, 70),
         PointMake(100, 50)},
        {"offset frame on a 2x screen", RectMake(40, 20, 200, 100), RectMake(0, 0, 200, 100), PointMake(2, 2),
         PointMake(70, 60), PointMake(50, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point layer = FrameMapping_ScreenToLayer(c.screen, c.frame, c.bounds, c.scale);
        EXPECT_FLOAT_EQ(layer.x, c.layer.x);
        EXPECT_FLOAT_EQ(layer.y, c.layer.y);
        Point back = FrameMapping_LayerToScreen(c.layer, c.frame, c.bounds, c.scale);
        EXPECT_FLOAT_EQ(back.x, c.screen.x);
        EXPECT_FLOAT_EQ(back.y, c.screen.y);
    }
}

TEST(FrameMapping, ADegenerateFrameLeavesPointsUnchanged)
{
    Point p = PointMake(5, 6);
    // A frame without size would be a zero divisor here. The point comes back whole, without even
    // the origin of 10 taken off.
    Point layer = FrameMapping_ScreenToLayer(p, RectMake(10, 10, 0, 0), RectMake(0, 0, 100, 100), PointMake(1, 1));
    EXPECT_FLOAT_EQ(layer.x, 5);
    EXPECT_FLOAT_EQ(layer.y, 6);
    // In this direction the bounds are the divisor, so they are the empty rectangle this time.
    Point screen = FrameMapping_LayerToScreen(p, RectMake(10, 10, 50, 50), RectMake(0, 0, 0, 0), PointMake(1, 1));
    EXPECT_FLOAT_EQ(screen.x, 5);
    EXPECT_FLOAT_EQ(screen.y, 6);
}

} // namespace
