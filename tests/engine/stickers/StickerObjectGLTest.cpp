// The sticker object on its own: cropping, the hit test with its handle,
// the drag, the handle drag (dead zone, snap, minimum size, free stretch),
// the pinch, and a handle touch at the sticker's centre.
#include "StickerTestSupport.h"

#include "renderer/DrawingRendererState.h"
#include "renderer/Sticker.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <vector>

namespace {

using namespace sticker_test;

// Radians per degree (pi / 180). The step tables list degrees, while rotations are compared in
// radians.
constexpr float Degree = 0.017453292519943f;

// Pins the screen to 100 x 80 at scale 1, so a new sticker is centred on (50, 40) and one point is
// one pixel. The sticker, its handle and the screen size are global state that would leak into the
// next test if TearDown did not undo them.
class StickerObject : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        savedScreen = screenSize;
        savedScale = contentScaleFactor;
        screenSize = PointMake(100.0f, 80.0f);
        contentScaleFactor = PointMake(1.0f, 1.0f);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the sticker and the handle go before the base fixture
        // is torn down.
        Sticker_Release();
        Sticker_SetHandleAsset(nullptr, 0, 0.0f, 0.0f);
        screenSize = savedScreen;
        contentScaleFactor = savedScale;
        EngineGLTest::TearDown();
    }

    // A w x h opaque sticker centred on the screen (50, 40).
    static void MakeSticker(int w, int h)
    {
        // Alpha 255 everywhere leaves cropping nothing to remove, so the sticker keeps the full w
        // x h.
        std::vector<uint8_t> pixels = SolidImage(w, h, 200, 100, 50, 255);
        ASSERT_TRUE(Sticker_CreateFromRawData(pixels.data(), static_cast<int32_t>(pixels.size()), w, h, GL_RGBA));
    }

    static void SetHandle(float w, float h)
    {
        // The image is always 4 x 4 pixels; the handle's size on screen comes from w and h alone.
        std::vector<uint8_t> png = EncodePNG(SolidImage(4, 4, 255, 255, 255, 255), 4, 4);
        Sticker_SetHandleAsset(png.data(), static_cast<int32_t>(png.size()), w, h);
    }

    // The point at angle (radians, from +x, y down) and radius about the centre.
    static Point AtAngle(float angle, float radius)
    {
        // With y down, a growing angle turns clockwise on screen. Angle atan2(5, 10) and radius
        // sqrt(125) give (60, 45), the corner of a 20 x 10 sticker.
        return PointMake(50.0f + radius * std::cos(angle), 40.0f + radius * std::sin(angle));
    }

    Point savedScreen{};
    Point savedScale{};
};

TEST_F(StickerObject, CroppingKeepsTheOpaqueBoxWhereItSatInAScreenCentredImage)
{
    std::vector<uint8_t> pixels(40 * 30 * 4, 0);
    // Columns 10 to 12 and rows 6 to 7 become opaque red, a 3 x 2 box; every other pixel keeps
    // alpha 0.
    for (int y = 6; y <= 7; ++y)
        for (int x = 10; x <= 12; ++x)
            pixels[(y * 40 + x) * 4 + 3] = pixels[(y * 40 + x) * 4] = 255;
    ASSERT_TRUE(Sticker_CreateFromRawData(pixels.data(), static_cast<int32_t>(pixels.size()), 40, 30, GL_RGBA));
    EXPECT_EQ(Sticker_GetWidth(), 3);
    EXPECT_EQ(Sticker_GetHeight(), 2);
    // The full image's top left is at (30, 25); the box's centre at 1.5, 1
    // from its own top left (10, 6).
    EXPECT_FLOAT_EQ(Sticker_GetPosition().x, 41.5f);
    // Worked out: x = 30 + 10 + 1.5 = 41.5 and y = 25 + 6 + 1 = 32.
    EXPECT_FLOAT_EQ(Sticker_GetPosition().y, 32.0f);
    EXPECT_TRUE(Sticker_CanCancel());
}

// Both sides of the limit are tried: columns 5 to 5 are one wide and refused although 19 rows
// high, columns and rows 7 to 8 are just enough.
TEST_F(StickerObject, FewerThanTwoOpaqueColumnsOrRowsMakeNoSticker)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1; // opaque box, inclusive; x0 > x1 for none
        bool created;
    } cases[] = {
        {"a one-pixel-wide line", 5, 2, 5, 20, false},
        {"a one-pixel-high line", 2, 5, 20, 5, false},
        {"a single pixel", 7, 7, 7, 7, false},
        {"fully transparent", 1, 0, 0, 0, false},
        {"two by two", 7, 7, 8, 8, true},
    };
    for (const Case& c : cases) {
        // Only alpha is set below, so the opaque pixels are black: what counts for the box is
        // alpha, not colour.
        std::vector<uint8_t> pixels(30 * 30 * 4, 0);
        // In the transparent case x0 = 1 exceeds x1 = 0, so the inner loop never runs.
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                pixels[(y * 30 + x) * 4 + 3] = 255;
        EXPECT_EQ(Sticker_CreateFromRawData(pixels.data(), static_cast<int32_t>(pixels.size()), 30, 30, GL_RGBA),
                  c.created)
            << c.name;
        EXPECT_EQ(Sticker_Exists(), c.created) << c.name;
        // Each case must start without a sticker, or a refused one could still find its
        // predecessor.
        Sticker_Release();
    }
}

TEST_F(StickerObject, PixelsShorterThanTheirSizeAreRefused)
{
    // 399 bytes where 10 x 10 RGBA needs 400: one missing byte is enough for a refusal.
    std::vector<uint8_t> pixels(10 * 10 * 4 - 1, 255);
    // Has to exist before the call whose message it catches.
    LogCapture log;
    EXPECT_FALSE(Sticker_CreateFromRawData(pixels.data(), static_cast<int32_t>(pixels.size()), 10, 10, GL_RGBA));
    EXPECT_FALSE(Sticker_Exists());
    EXPECT_TRUE(log.Contains("refused"));
    // A PNG starts with a fixed eight-byte signature, which these bytes do not match.
    const uint8_t notPNG[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(Sticker_CreateFromPNG(notPNG, sizeof notPNG));
    EXPECT_FALSE(Sticker_Exists());
}

// A grey PNG is decoded as coverage; as a sticker it keeps its look.
TEST_F(StickerObject, AGreyPNGBecomesAnOpaqueGreySticker)
{
    // Includes both ends of the range: a 0 taken as coverage would turn transparent, but here it
    // must come out as opaque black.
    const uint8_t grey[4] = {0, 90, 180, 255};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second writes into a
    // buffer of that size and updates size to the bytes written.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, grey, 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, grey, 0, nullptr));
    ASSERT_TRUE(Sticker_CreateFromPNG(png.data(), static_cast<int32_t>(size)));
    GLTestView view(100, 80);
    Sticker_Render(true, PointMake(0, 0), PointMake(100, 80), 0.0f);
    // The sticker covers (49, 39) to (50, 40).
    const int expected[4][2] = {{49, 39}, {50, 39}, {49, 40}, {50, 40}};
    // The expected positions run row by row like the grey bytes, so index i names the same pixel
    // in both.
    for (int i = 0; i < 4; ++i) {
        RGBA8 pixel = view.Pixel(expected[i][0], expected[i][1]);
        EXPECT_EQ(pixel.r, grey[i]) << i;
        EXPECT_EQ(pixel.g, grey[i]) << i;
        EXPECT_EQ(pixel.a, 255) << i;
    }
}

TEST_F(StickerObject, HitTestCountsTheHandleBeyondTheBottomRightNeverBeyondTheTopLeft)
{
    SetHandle(8.0f, 8.0f);
    MakeSticker(20, 10); // corners (40, 35) and (60, 45)
    // The 8 x 8 handle sits at the corner (60, 45). (62, 47) is 2 beyond it on both axes and
    // counts; (65, 50) is 5 beyond, more than half a handle, and does not. (38, 33) is just as
    // near the opposite corner, but no handle is there.
    struct Case {
        const char* name;
        Point point;
        bool hit;
    } cases[] = {
        {"centre", {50, 40}, true},
        {"inside the bottom-right corner", {59.5f, 44.5f}, true},
        {"beyond the bottom-right, on the handle", {62, 47}, true},
        {"beyond the bottom-right, off the handle", {65, 50}, false},
        {"beyond the top-left, within a handle's reach", {38, 33}, false},
        {"right of the edge, level with the centre", {62, 40}, false},
        {"above the top edge", {50, 34}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sticker_HitTest(c.point), c.hit) << c.name;
    // Rotated half a turn, the handle lies beyond the screen's top left.
    Sticker_SetRotation(3.14159265f);
    // Half a turn about (50, 40) takes the corner (60, 45) to (40, 35), so the two outside points
    // swap their answers.
    EXPECT_TRUE(Sticker_HitTest(PointMake(38, 33)));
    EXPECT_FALSE(Sticker_HitTest(PointMake(62, 47)));
    Sticker_Release();
    // Without a sticker even the former centre is no hit.
    EXPECT_FALSE(Sticker_HitTest(PointMake(50, 40)));
}

TEST_F(StickerObject, ADragClearsCancelOnlyWhenItReallyMoves)
{
    MakeSticker(20, 10);
    Sticker_TouchBegan(PointMake(50, 40));
    // A move event at the starting point has a zero offset and must not count as a change.
    Sticker_TouchMoved(PointMake(50, 40));
    EXPECT_TRUE(Sticker_CanCancel());
    // An offset of (1, 3) from the first touch takes the centre from (50, 40) to (51, 43).
    Sticker_TouchMoved(PointMake(51, 43));
    Sticker_TouchEnded(PointMake(51, 43));
    EXPECT_FALSE(Sticker_CanCancel());
    // A plain move keeps pixelExact, whereas turning or scaling clears it, as the handle and pinch
    // tests check.
    EXPECT_TRUE(currentSticker->pixelExact);
    EXPECT_FLOAT_EQ(Sticker_GetPosition().x, 51.0f);
    EXPECT_FLOAT_EQ(Sticker_GetPosition().y, 43.0f);
    EXPECT_FALSE(Sticker_HasFirstTouch());
}

TEST_F(StickerObject, AHandleDragTurnsOnlyPastTheDeadZoneAndSnapsNearAWholeTurn)
{
    SetHandle(8.0f, 8.0f);
    MakeSticker(20, 10);
    // The corner lies 10 right of and 5 below the centre: about 26.6 degrees at a distance of
    // about 11.18.
    float corner = std::atan2(5.0f, 10.0f);
    float radius = std::sqrt(125.0f);
    Sticker_TouchBegan(PointMake(60, 45));
    // Makes sure the touch took the handle; otherwise the steps below would move the sticker
    // instead of turning it.
    ASSERT_TRUE(currentSticker->scalingByHandle);
    // The steps form one drag, so their order matters. The 2 degree steps come first, while the
    // dead zone still holds; after 10 degrees it has been left, so the 0 for 1 and -1 degrees
    // comes from the snap. -20 reads as 340 because rotations are reported within one positive
    // turn.
    struct Step {
        float degrees; // the finger's turn from where it began
        float expected; // the rotation, degrees
    } steps[] = {{2.0f, 0.0f}, {-2.0f, 0.0f}, {10.0f, 10.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {-20.0f, 340.0f}};
    for (const Step& step : steps) {
        // Each angle is measured from the corner where the drag began, not from the step before.
        Sticker_TouchMoved(AtAngle(corner + step.degrees * Degree, radius));
        EXPECT_NEAR(Sticker_GetRotation(), step.expected * Degree, 1e-4f) << step.degrees;
        // The finger stays at the corner's distance: no scaling.
        EXPECT_NEAR(Sticker_GetScale().x, 1.0f, 1e-4f) << step.degrees;
    }
    Sticker_TouchEnded(AtAngle(corner - 20.0f * Degree, radius));
    EXPECT_FALSE(Sticker_CanCancel());
    EXPECT_FALSE(currentSticker->pixelExact);
}

TEST_F(StickerObject, UniformScalingStopsAtTheHandleSizeOrAtTheNaturalSize)
{
    SetHandle(8.0f, 8.0f);
    MakeSticker(20, 10);
    Sticker_TouchBegan(PointMake(60, 45));
    // The offset from the centre grows from (10, 5) to (20, 10), so the scale is 2.
    Sticker_TouchMoved(PointMake(70, 50)); // twice the corner's distance
    EXPECT_NEAR(Sticker_GetScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Sticker_GetScale().y, 2.0f, 1e-4f);
    // The offset (1, 0.5) asks for 0.1, a height of 1. The limit is 8 / 10 = 0.8, and both axes
    // stop there together to keep the proportions.
    Sticker_TouchMoved(PointMake(51, 40.5f)); // a tenth
    // The height (10) reaches the handle (8) first.
    EXPECT_NEAR(Sticker_GetScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(Sticker_GetScale().y, 0.8f, 1e-4f);
    Sticker_TouchEnded(PointMake(51, 40.5f));

    // A sticker smaller than its handle never shrinks below scale 1.
    Sticker_Release();
    SetHandle(8.0f, 8.0f);
    MakeSticker(6, 6);
    // The corner of the 6 x 6 sticker. The handle's limit alone would be 8 / 6, about 1.33, and
    // would enlarge the sticker as soon as it was dragged, hence the cap at 1.
    Sticker_TouchBegan(PointMake(53, 43));
    ASSERT_TRUE(currentSticker->scalingByHandle);
    Sticker_TouchMoved(PointMake(50.5f, 40.5f));
    EXPECT_NEAR(Sticker_GetScale().x, 1.0f, 1e-4f);
}

TEST_F(StickerObject, FreeStretchScalesTheAxesApartAndNeverBelowTheHandle)
{
    SetHandle(8.0f, 8.0f);
    MakeSticker(20, 10);
    Sticker_SetHomoteticScale(false);
    Sticker_TouchBegan(PointMake(60, 45));
    // Each axis has its own ratio of offsets from the centre: x is 20 / 10 = 2, y is 5 / 5 = 1.
    Sticker_TouchMoved(PointMake(70, 45));
    EXPECT_NEAR(Sticker_GetScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Sticker_GetScale().y, 1.0f, 1e-4f);
    // x asks for 2 / 10 = 0.2, a width of 4, and is held at the handle's 8; y is free to reach 10
    // / 5 = 2. The limit on one axis does not touch the other.
    Sticker_TouchMoved(PointMake(52, 50));
    EXPECT_NEAR(Sticker_GetScale().x, 0.4f, 1e-4f); // 8 / 20: the handle's width
    EXPECT_NEAR(Sticker_GetScale().y, 2.0f, 1e-4f);
    // The finger's direction from the centre has changed, yet a free stretch does not turn the
    // sticker.
    EXPECT_FLOAT_EQ(Sticker_GetRotation(), 0.0f);
}

TEST_F(StickerObject, SwitchingUniformScalingRestartsTheDragWithoutAJump)
{
    SetHandle(8.0f, 8.0f);
    MakeSticker(20, 10);
    Sticker_TouchBegan(PointMake(60, 45));
    Sticker_TouchMoved(PointMake(70, 50));
    Point before = Sticker_GetScale();
    // Switching in mid-drag must take the current finger point and scale as the new start.
    // Measured from the old start, the scale could jump without the finger moving.
    Sticker_SetHomoteticScale(false);
    Sticker_TouchMoved(PointMake(70, 50));
    EXPECT_NEAR(Sticker_GetScale().x, before.x, 1e-4f);
    EXPECT_NEAR(Sticker_GetScale().y, before.y, 1e-4f);
    // The x offset goes from 20 to 30, half as much again, while y stays at 10; only the x scale
    // may grow.
    Sticker_TouchMoved(PointMake(80, 50));
    EXPECT_GT(Sticker_GetScale().x, before.x + 0.5f);
    EXPECT_NEAR(Sticker_GetScale().y, before.y, 1e-4f);
}

// The handle of a sticker smaller than the handle covers its centre: a
// touch there has no direction from the centre.
TEST_F(StickerObject, AHandleTouchAtTheCentreKeepsScaleAndRotationFinite)
{
    // The 4 x 4 sticker's corner is (52, 42), so a 16 x 16 handle there reaches over the centre
    // (50, 40).
    SetHandle(16.0f, 16.0f);
    // The uniform mode compares distances and the free mode compares offsets per axis; both start
    // from zero here, so both have to cope with a zero divisor.
    for (bool homotetic : {true, false}) {
        MakeSticker(4, 4);
        Sticker_SetHomoteticScale(homotetic);
        Sticker_TouchBegan(PointMake(50, 40));
        ASSERT_TRUE(currentSticker->scalingByHandle);
        // The path comes back to the centre, so the missing direction occurs during the drag as
        // well as at its start.
        for (Point p : {PointMake(50, 40), PointMake(53, 42), PointMake(50, 40), PointMake(47, 38)}) {
            Sticker_TouchMoved(p);
            Sticker_SetHomoteticScale(homotetic);
            EXPECT_TRUE(std::isfinite(Sticker_GetScale().x)) << homotetic;
            EXPECT_TRUE(std::isfinite(Sticker_GetScale().y)) << homotetic;
            EXPECT_TRUE(std::isfinite(Sticker_GetRotation())) << homotetic;
            // Finite is not enough: a scale of 0 would leave nothing to see or touch.
            EXPECT_GT(Sticker_GetScale().x, 0.0f) << homotetic;
            EXPECT_TRUE(std::isfinite(currentSticker->handleOffset.x)) << homotetic;
        }
        Sticker_TouchEnded(PointMake(50, 40));
        // A last check on the whole state: comparisons with NaN are false, so a NaN in the
        // geometry would be likely to make the hit test miss.
        EXPECT_TRUE(Sticker_HitTest(PointMake(50, 40)));
        Sticker_Release();
    }
}

TEST_F(StickerObject, APinchScalesTurnsAndMovesWithTheFingers)
{
    MakeSticker(20, 10);
    Sticker_TouchBegan(PointMake(45, 40));
    Sticker_OtherTouchBegan(PointMake(55, 40));
    ASSERT_TRUE(currentSticker->pinching);
    // The fingers were 10 apart and are now 15: scale 1.5. Their midpoint moves from 50 to 52.5
    // and takes the sticker along.
    Sticker_OtherTouchMoved(PointMake(60, 40));
    EXPECT_NEAR(Sticker_GetScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(Sticker_GetPosition().x, 52.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Sticker_GetRotation(), 0.0f);
    // A quarter turn of the second finger about the first.
    Sticker_OtherTouchMoved(PointMake(45, 50));
    // The second finger went from the right of the first to below it, which is +90 degrees with y
    // down.
    EXPECT_NEAR(Sticker_GetRotation(), 90.0f * Degree, 1e-4f);
    Sticker_OtherTouchEnded(PointMake(45, 50));
    EXPECT_FALSE(currentSticker->pinching);
    EXPECT_FALSE(Sticker_CanCancel());
    EXPECT_FALSE(currentSticker->pixelExact);
}

TEST_F(StickerObject, APinchHasNoDeadZoneButSnapsNearZero)
{
    MakeSticker(20, 10);
    Point first = PointMake(40, 40);
    Sticker_TouchBegan(first);
    Sticker_OtherTouchBegan(PointMake(30, 40)); // the first finger lies at +x of the second
    // The very first step of 3 degrees is followed in full, while 1 degree either way snaps to 0.
    // -3 is reported as 357.
    struct Step {
        float degrees;
        float expected;
    } steps[] = {{3.0f, 3.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {-3.0f, 357.0f}};
    for (const Step& step : steps) {
        float a = step.degrees * Degree;
        // The second finger at the mirrored angle about the first.
        Sticker_OtherTouchMoved(PointMake(first.x - 10.0f * std::cos(a), first.y - 10.0f * std::sin(a)));
        EXPECT_NEAR(Sticker_GetRotation(), step.expected * Degree, 1e-4f) << step.degrees;
    }
}

TEST_F(StickerObject, ASecondFingerOnTheFirstStartsNoPinch)
{
    MakeSticker(20, 10);
    Sticker_TouchBegan(PointMake(45, 40));
    // The fingers are 0.0005 apart. As the base of a pinch, that would turn a later distance of 10
    // into a scale of 20000.
    Sticker_OtherTouchBegan(PointMake(45.0005f, 40));
    EXPECT_FALSE(currentSticker->pinching);
}

TEST_F(StickerObject, MarchingAntsAreDrawnOnlyWithoutAHandleImage)
{
    GLTestView view(100, 80);
    // The round without a handle has to come first, because releasing the sticker does not clear
    // the handle asset.
    for (bool withHandle : {false, true}) {
        if (withHandle)
            SetHandle(8.0f, 8.0f);
        MakeSticker(20, 10);
        view.Bind();
        // Cleared to transparent, so that any alpha found afterwards was drawn by the outline.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Sticker_RenderMarchingAnt(PointMake(0, 0), PointMake(100, 80));
        std::vector<uint8_t> pixels = view.ReadPixels();
        int outline = 0;
        // Row 35 is the sticker's top edge and columns 40 to 59 are its full width, 20 pixels; + 3
        // picks the alpha byte.
        for (int x = 40; x < 60; ++x)
            outline += pixels[(35 * 100 + x) * 4 + 3] > 0 ? 1 : 0;
        // Without a handle more than 15 of the 20 edge pixels must be drawn, which leaves room for
        // a few gaps.
        if (withHandle)
            EXPECT_EQ(outline, 0);
        else
            EXPECT_GT(outline, 15);
        Sticker_Release();
    }
}

} // namespace
