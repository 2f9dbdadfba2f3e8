// Linear gradients and elliptic clips of the graphics context, read back
// from a bitmap: where each end colour lands, that both ends extend, and
// that a clip is undone by restoring the state.
#include "kit/BitmapContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kit;

namespace {

int Byte(double component) { return static_cast<int>(std::lround(component * 255.0)); }

} // namespace

TEST(GraphicsContextGradient, RunsBetweenItsPointsAndExtendsBothEnds)
{
    // A column of 121 rows, black at y = 1 and white at y = 119: pixel
    // centres are sampled, so row centre y + 0.5 has the share (y - 0.5) / 118.
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(1, 121);
    ASSERT_TRUE(bitmap);
    bitmap->Context()->DrawLinearGradient(Color_MakeWhite(0.0), Color_MakeWhite(1.0), PointMake(0, 1),
                                          PointMake(0, 119), RectMake(0, 0, 1, 121));
    struct Row {
        int y;
        double share;
    };
    for (Row row : {Row{0, 0.0}, Row{1, 0.0}, Row{60, 59.5 / 118.0}, Row{119, 1.0}, Row{120, 1.0}}) {
        Color pixel = bitmap->PixelAt(0, row.y);
        EXPECT_NEAR(Byte(pixel.red), Byte(row.share), 1) << "row " << row.y;
        EXPECT_DOUBLE_EQ(pixel.alpha, 1.0) << "row " << row.y;
    }
    // The direction matters: the middle rows rise upwards.
    EXPECT_LT(bitmap->PixelAt(0, 30).red, bitmap->PixelAt(0, 90).red);
}

TEST(GraphicsContextGradient, HorizontalRowsInterpolateEachComponent)
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(101, 2);
    ASSERT_TRUE(bitmap);
    bitmap->Context()->DrawLinearGradient(Color_MakeSRGB(1, 0, 0), Color_MakeSRGB(0, 0, 1), PointMake(0, 0),
                                          PointMake(101, 0), RectMake(0, 1, 101, 1));
    Color middle = bitmap->PixelAt(50, 1);
    EXPECT_NEAR(middle.red, 0.5, 2.0 / 255.0);
    EXPECT_NEAR(middle.blue, 0.5, 2.0 / 255.0);
    EXPECT_DOUBLE_EQ(middle.green, 0.0);
    // Only the rectangle is filled.
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(50, 0).alpha, 0.0);
}

TEST(GraphicsContextGradient, EllipticClipLastsUntilTheStateIsRestored)
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(40, 40);
    ASSERT_TRUE(bitmap);
    GraphicsContext* context = bitmap->Context();
    context->SaveState();
    context->ClipToEllipseInRect(RectMake(0, 0, 40, 40));
    context->SetFillColor(Color_MakeSRGB(0, 1, 0));
    context->FillRect(RectMake(0, 0, 40, 40));
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(20, 20).alpha, 1.0);
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(0, 0).alpha, 0.0); // a corner outside the ellipse
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(39, 39).alpha, 0.0);
    context->RestoreState();
    context->FillRect(RectMake(0, 0, 2, 2));
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(0, 0).alpha, 1.0);
}
