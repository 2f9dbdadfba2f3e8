// The on-canvas brush editor's sample disc: at least 3 points wide, centred,
// a white ring around a black disc, redrawn when its diameter changes.
#include "panels/tools/PenolithBrushEditorSampleView.h"

#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DiameterCase {
    double diameter;
    // The expected side of the circle's square: the diameter raised to at least 2, plus 1.
    double drawn;
};

TEST(PenolithBrushEditorSampleViewTest, TheCircleIsAtLeastTwoPlusOnePointsWideAndCentred)
{
    // 0.5, 0 and -4 are raised to 2 and drawn as 3, while 10 becomes 11. 39.5 becomes 40.5, more
    // than the 40-point height, and is not cut down: its y origin is (40 - 40.5) / 2 = -0.25.
    const DiameterCase cases[] = {{0.5, 3}, {0, 3}, {-4, 3}, {2, 3}, {10, 11}, {39.5, 40.5}};
    const kit::Rect bounds = kit::RectMake(0, 0, 60, 40);
    for (const DiameterCase& c : cases) {
        SCOPED_TRACE(c.diameter);
        kit::Rect circle = PenolithBrushEditorSampleView::circleRect(bounds, c.diameter);
        EXPECT_DOUBLE_EQ(circle.size.width, c.drawn);
        EXPECT_DOUBLE_EQ(circle.size.height, c.drawn);
        EXPECT_DOUBLE_EQ(circle.origin.x, (60 - c.drawn) / 2);
        EXPECT_DOUBLE_EQ(circle.origin.y, (40 - c.drawn) / 2);
    }
}

TEST(PenolithBrushEditorSampleViewTest, ABlackDiscInAWhiteRingOnNothing)
{
    foundation::Ref<PenolithBrushEditorSampleView> view = PenolithBrushEditorSampleView::make(kit::RectMake(0, 0, 40, 40));
    ASSERT_TRUE(view);
    view->setDiameter(29);
    EXPECT_TRUE(view->NeedsDisplay());
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(40, 40);
    ASSERT_TRUE(bitmap);
    // DrawRect draws into the current context, so the bitmap's context is pushed around the call
    // and popped again before the pixels are read.
    kit::GraphicsContext_Push(bitmap->Context());
    view->DrawRect(view->Bounds());
    kit::GraphicsContext_Pop();
    // d = 30: the circle spans 5 .. 35.
    kit::Color centre = bitmap->PixelAt(20, 20);
    EXPECT_NEAR(centre.red, 0.0, 0.02);
    EXPECT_NEAR(centre.alpha, 1.0, 0.02);
    // This pixel lies on the circle's left edge, where smoothing mixes ring and background, so the
    // limits are loose.
    kit::Color ring = bitmap->PixelAt(5, 20);
    EXPECT_GT(ring.red, 0.5);
    EXPECT_GT(ring.alpha, 0.3);
    EXPECT_NEAR(bitmap->PixelAt(1, 1).alpha, 0.0, 0.01);
    // y = 38 is beyond the circle's end at 35, so nothing may be painted there.
    EXPECT_NEAR(bitmap->PixelAt(20, 38).alpha, 0.0, 0.01);
}

} // namespace
