// The gradient renderer's pixels: where each colour lies for the linear and
// radial kinds, the premultiplied bytes, the dot screen's dots, and the
// drawings that have no axis.
#include "canvas/PenolithGradientRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int Width = 100;
constexpr int Height = 40;

struct Buffer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(Width) * Height * 4, 0x5a);
    // Pixel (x, row), rows from the top of memory.
    const uint8_t* At(int x, int row) const { return &bytes[(static_cast<size_t>(row) * Width + x) * 4]; }
    int Alpha(int x, int row) const { return At(x, row)[3]; }
    bool Clear() const
    {
        for (uint8_t byte : bytes)
            if (byte != 0)
                return false;
        return true;
    }
};

Buffer Render(const PenolithGradientDrawing& drawing)
{
    Buffer buffer;
    PenolithGradient_Render(buffer.bytes.data(), Width, Height, drawing);
    return buffer;
}

// Red fading out, from `from` to `to` (drawing coordinates, y up).
PenolithGradientDrawing Fade(PenolithGradientKind kind, kit::Point from, kit::Point to)
{
    PenolithGradientDrawing drawing;
    drawing.kind = kind;
    drawing.from = from;
    drawing.to = to;
    drawing.c0 = kit::Color_MakeSRGB(1, 0, 0, 1);
    drawing.c1 = kit::Color_MakeSRGB(1, 0, 0, 0);
    return drawing;
}

TEST(GradientRenderer, ALinearRampRunsFromTheFirstPointToTheSecondAndExtendsBeyond)
{
    Buffer b = Render(Fade(PenolithGradientKind::Linear, kit::PointMake(20, 20), kit::PointMake(80, 20)));
    for (int row : {0, 20, 39}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(b.Alpha(0, row), 255); // before the first point: c0
        EXPECT_EQ(b.Alpha(19, row), 255);
        EXPECT_EQ(b.Alpha(80, row), 0); // beyond the second: c1
        EXPECT_EQ(b.Alpha(99, row), 0);
        // Pixel 49's centre 49.5 lies 29.5 / 60 of the way.
        EXPECT_EQ(b.Alpha(49, row), static_cast<int>(std::lround(255 * (1 - 29.5 / 60))));
        EXPECT_EQ(b.At(49, row)[0], b.Alpha(49, row)); // premultiplied red
        EXPECT_EQ(b.At(49, row)[1], 0);
    }
}

TEST(GradientRenderer, MemoryRowsGoTopFirstWithYCountedUpwards)
{
    // From the bottom edge (y 0) up to the top: c0 lies in the last rows.
    Buffer b = Render(Fade(PenolithGradientKind::Linear, kit::PointMake(50, 0), kit::PointMake(50, 40)));
    EXPECT_GE(b.Alpha(10, Height - 1), 248);
    EXPECT_LE(b.Alpha(10, 0), 7);
    EXPECT_GT(b.Alpha(10, 30), b.Alpha(10, 10));
}

TEST(GradientRenderer, TwoColoursBlendAndArePremultiplied)
{
    PenolithGradientDrawing drawing;
    drawing.from = kit::PointMake(0, 20);
    drawing.to = kit::PointMake(100, 20);
    drawing.c0 = kit::Color_MakeSRGB(1, 0.5, 0, 0.5);
    drawing.c1 = kit::Color_MakeSRGB(0, 0, 1, 0.5);
    Buffer b = Render(drawing);
    // Pixel 0 is 0.5 % of the way: nearly c0, premultiplied by its alpha.
    const uint8_t* first = b.At(0, 5);
    EXPECT_NEAR(first[0], 127, 1);
    EXPECT_NEAR(first[1], 64, 1);
    EXPECT_NEAR(first[2], 1, 1);
    EXPECT_EQ(first[3], 128);
    const uint8_t* last = b.At(99, 5);
    EXPECT_NEAR(last[0], 1, 1);
    EXPECT_NEAR(last[2], 127, 1);
    EXPECT_EQ(last[3], 128);
    // Components beyond 0..1 are clamped.
    drawing.c0 = kit::Color_MakeSRGB(2, -1, 0, 3);
    drawing.c1 = drawing.c0;
    Buffer clampedBuffer = Render(drawing);
    const uint8_t* clamped = clampedBuffer.At(50, 5);
    EXPECT_EQ(clamped[0], 255);
    EXPECT_EQ(clamped[1], 0);
    EXPECT_EQ(clamped[3], 255);
}

TEST(GradientRenderer, ARadialGradientHasC0AtTheCentreAndC1FromTheRadiusOn)
{
    // Centre (50.5, 20.5), the centre of pixel (50, row 19); radius 20.
    Buffer b = Render(Fade(PenolithGradientKind::Radial, kit::PointMake(50.5, 20.5), kit::PointMake(70.5, 20.5)));
    EXPECT_EQ(b.Alpha(50, 19), 255);
    // Ten pixels away in each direction: half.
    EXPECT_EQ(b.Alpha(60, 19), 128);
    EXPECT_EQ(b.Alpha(40, 19), 128);
    EXPECT_EQ(b.Alpha(50, 29), 128);
    EXPECT_EQ(b.Alpha(50, 9), 128);
    // From the radius on: nothing; the corners too.
    EXPECT_EQ(b.Alpha(71, 19), 0);
    EXPECT_EQ(b.Alpha(0, 0), 0);
    EXPECT_EQ(b.Alpha(99, 39), 0);
}

TEST(GradientRenderer, TheDotScreenMasksC0DotsOverC1AlongTheRamp)
{
    PenolithGradientDrawing drawing = Fade(PenolithGradientKind::DotScreen, kit::PointMake(10, 20), kit::PointMake(90, 20));
    drawing.dotWidth = 8;
    drawing.dotAngle = 0;
    drawing.dotCenter = kit::PointMake(50, 20);
    Buffer b = Render(drawing);
    // Before the black end of the ramp everything is c0, beyond the white
    // end c1.
    for (int row = 0; row < Height; ++row) {
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(b.Alpha(x, row), 255) << x << ", " << row;
        for (int x = 90; x < Width; ++x)
            ASSERT_EQ(b.Alpha(x, row), 0) << x << ", " << row;
    }
    // Halfway up the ramp both show, in dots repeating every 8 pixels down
    // the columns (the screen is not turned).
    int inked = 0;
    int bare = 0;
    for (int x = 46; x < 54; ++x) {
        for (int row = 0; row + 8 < Height; ++row) {
            int alpha = b.Alpha(x, row);
            inked += alpha == 255;
            bare += alpha == 0;
            EXPECT_EQ(b.Alpha(x, row + 8), alpha) << x << ", " << row;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(bare, 0);
    // Fewer dots further up the ramp.
    auto coverage = [&](int x0) {
        int sum = 0;
        for (int x = x0; x < x0 + 8; ++x)
            for (int row = 0; row < Height; ++row)
                sum += b.Alpha(x, row);
        return sum;
    };
    EXPECT_GT(coverage(24), coverage(48));
    EXPECT_GT(coverage(48), coverage(72));
}

TEST(GradientRenderer, TurningTheScreenTurnsItsDots)
{
    PenolithGradientDrawing drawing = Fade(PenolithGradientKind::DotScreen, kit::PointMake(50, 0), kit::PointMake(50, 40));
    drawing.dotWidth = 8;
    drawing.dotCenter = kit::PointMake(50, 20);
    drawing.dotAngle = 0;
    Buffer straight = Render(drawing);
    drawing.dotAngle = std::atan2(1.0, 1.0); // 45 degrees
    Buffer turned = Render(drawing);
    // Along the middle row the straight screen repeats every 8 pixels; the
    // turned one does not.
    int straightDiffer = 0;
    int turnedDiffer = 0;
    for (int x = 0; x + 8 < Width; ++x) {
        straightDiffer += straight.Alpha(x, 20) != straight.Alpha(x + 8, 20);
        turnedDiffer += turned.Alpha(x, 20) != turned.Alpha(x + 8, 20);
    }
    EXPECT_EQ(straightDiffer, 0);
    EXPECT_GT(turnedDiffer, 0);
}

TEST(GradientRenderer, ADrawingWithoutAnAxisOrWithNoNumbersLeavesTheBufferClear)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PenolithGradientDrawing same = Fade(PenolithGradientKind::Linear, kit::PointMake(30, 30), kit::PointMake(30, 30));
    PenolithGradientDrawing sameRadial = same;
    sameRadial.kind = PenolithGradientKind::Radial;
    PenolithGradientDrawing sameDots = same;
    sameDots.kind = PenolithGradientKind::DotScreen;
    PenolithGradientDrawing noPoint = Fade(PenolithGradientKind::Linear, kit::PointMake(nan, 0), kit::PointMake(1, 0));
    PenolithGradientDrawing noColour = Fade(PenolithGradientKind::Radial, kit::PointMake(0, 0), kit::PointMake(1, 0));
    noColour.c0.alpha = nan;
    PenolithGradientDrawing noWidth = Fade(PenolithGradientKind::DotScreen, kit::PointMake(0, 0), kit::PointMake(9, 0));
    noWidth.dotWidth = std::numeric_limits<double>::infinity();
    for (const PenolithGradientDrawing& drawing : {same, sameRadial, sameDots, noPoint, noColour, noWidth})
        EXPECT_TRUE(Render(drawing).Clear());
    // A width below a pixel is one pixel: still dots, no division by zero.
    PenolithGradientDrawing thin = Fade(PenolithGradientKind::DotScreen, kit::PointMake(0, 0), kit::PointMake(100, 0));
    thin.dotWidth = -3;
    EXPECT_FALSE(Render(thin).Clear());
}

} // namespace
