// Taps through the touch functions with a brush whose tip went wrong: a tip
// image that does not load, and a width beyond the dab grid before a plain
// one. Each tap paints a round dab where it lands and nothing else.
#include "StrokeTestSupport.h"

#include "brushes/Brush.h"

#include <gtest/gtest.h>

namespace {

using namespace stroke_test;

class TipFallback : public StrokeTest {
protected:
    std::vector<uint8_t> Tap(float x, float y)
    {
        PETap(x, y);
        Frame();
        return PaintPixels();
    }

    // A 20-point round dab at (48, 32): its centre and the middles of its
    // sides painted, the corners of its square nearly clear (a square tip
    // fills them), and the rest of the view clear.
    static void ExpectRoundDab(const std::vector<uint8_t>& pixels)
    {
        EXPECT_GT(AlphaAt(pixels, ViewWidth, 48, 32), 200);
        EXPECT_GT(AlphaAt(pixels, ViewWidth, 38, 32), 128);
        EXPECT_GT(AlphaAt(pixels, ViewWidth, 57, 32), 128);
        const int corners[4][2] = {{38, 22}, {57, 22}, {38, 41}, {57, 41}};
        for (const auto& corner : corners)
            EXPECT_LT(AlphaAt(pixels, ViewWidth, corner[0], corner[1]), 100) << corner[0] << "," << corner[1];
        EXPECT_EQ(AlphaAt(pixels, ViewWidth, 4, 4), 0);
        EXPECT_EQ(AlphaAt(pixels, ViewWidth, 90, 60), 0);
    }

    static constexpr float ink[3] = {0.1f, 0.2f, 0.7f};
};

TEST_F(TipFallback, AMissingTipImageTapsARoundDab)
{
    Brush* brush = InstallBrush(20, ink);
    Brush_SetBrushName(brush, "no-such-tip.png");
    Brush_SetTapBrushName(brush, "no-such-tip.png");
    ExpectRoundDab(Tap(48, 32));
}

TEST_F(TipFallback, AWidthBeyondTheDabGridLeavesTheNextTapRound)
{
    Brush* brush = InstallBrush(20, ink);
    Brush_SetBrushWidth(brush, 6000);
    Brush_SetTapBrushWidth(brush, 6000);
    Brush_GenerateDabIfNeeded(brush);
    Brush_SetBrushWidth(brush, 20);
    Brush_SetTapBrushWidth(brush, 20);
    Brush_GenerateDabIfNeeded(brush);
    ExpectRoundDab(Tap(48, 32));
}

} // namespace
