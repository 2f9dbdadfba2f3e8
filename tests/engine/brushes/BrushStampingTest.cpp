// Stamping without drawing: where stamps land along segments (seen through
// the position handler), the carried remainder, the walk's modes, the flush
// and tap rules and the faults a walk or a tap must survive. Programs are
// not set here, so nothing reaches GL; BrushStampingGLTest draws.
#include "brushes/Brush.h"
#include "brushes/BrushJitter.h"
#include "brushes/BrushStamping.h"
#include "brushes/ColorHSL.h"
#include "brushes/SettingLimits.h"
#include "StampingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace stamping_test;

namespace {

struct SpacingCase {
    const char* name;
    float width;
    float layerScale;
    std::vector<float> segments;
    std::vector<float> stampsAt; // x of each stamp
    float remainder;
};

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, StampsFallEvenlyAcrossSegmentsAndTheRemainderCarries)
{
    const SpacingCase& c = GetParam();
    StampingScope scope;
    BrushEnvironment_SetLayerScale(PointMake(c.layerScale, c.layerScale));
    Brush* brush = MakeBrush(c.width, 0.05f);
    ASSERT_NE(brush, nullptr);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, c.segments);
    ASSERT_EQ(Recorded().size(), c.stampsAt.size()) << c.name;
    for (size_t i = 0; i < c.stampsAt.size(); i++) {
        EXPECT_NEAR(Recorded()[i].x, c.stampsAt[i], 1e-4) << c.name << " stamp " << i;
        EXPECT_NEAR(Recorded()[i].y, 0.0f, 1e-6) << c.name;
    }
    EXPECT_NEAR(brush->remainder, c.remainder, 1e-4) << c.name;
    FreeBrush(brush);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, Spacing,
    ::testing::Values(
        // width 20, flow 0.05: a stamp every 1.0
        SpacingCase{"one long segment", 20, 1, {2.5f}, {0, 1, 2}, 0.5f},
        SpacingCase{"three short segments", 20, 1, {0.4f, 0.4f, 0.4f}, {0, 1}, 0.2f},
        SpacingCase{"remainders across three", 20, 1, {0.7f, 0.7f, 0.7f}, {0, 1, 2}, 0.1f},
        SpacingCase{"first segment of length 0", 20, 1, {0.0f, 1.5f}, {1}, 0.5f},
        // width 4 at layer scale 0.1: the diameter floor 0.5, spacing 0.025
        SpacingCase{"diameter floor", 4, 0.1f, {0.09f}, {0, 0.025f, 0.05f, 0.075f}, 0.015f}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Stamping, ANonPositiveSpacingPlacesNoStampAndEnds)
{
    StampingScope scope;
    Brush* flowless = MakeBrush(20, 0.0f);
    ASSERT_NE(flowless, nullptr);
    Renderer_BeginCurve(&flowless->renderer);
    StrokeAlongX(flowless, {5, 5});
    EXPECT_TRUE(Recorded().empty());
    FreeBrush(flowless);

    // Squash 0 across the stamp: a stroke along y with the stamp at angle 0
    // has no extent in its own direction.
    Brush* flat = MakeBrush(20, 0.05f);
    ASSERT_NE(flat, nullptr);
    Brush_SetSquash(flat, 0.0f);
    Renderer_BeginCurve(&flat->renderer);
    Rect dirty = RectNull;
    Renderer_RenderLine(&flat->renderer, PointMake(0, 0), PointMake(0, 10), 1.0f, &dirty);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(RectIsNull(dirty));
    // Along x the same brush still stamps.
    Renderer_RenderLine(&flat->renderer, PointMake(0, 10), PointMake(10, 10), 1.0f, nullptr);
    EXPECT_FALSE(Recorded().empty());
    FreeBrush(flat);
}

// Settings set past the reader's limits: the walks still end, with a bounded
// number of stamps that still reach along the whole segment.
TEST(Stamping, ATinySpacingOrKeyDistanceStillEndsTheWalk)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 1e-9f);
    ASSERT_NE(brush, nullptr);
    Brush_SetJittersFlow(brush, 1e-9f);
    Brush_SetPositionJitter(brush, 0.5f);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {100, 100});
    ASSERT_GE(Recorded().size(), 2u);
    EXPECT_LE(Recorded().size(), 2u * (SettingLimits_MaximumDabsPerSegment + 1));
    EXPECT_GT(Recorded().back().x, 150.0f);
    EXPECT_TRUE(std::isfinite(brush->jitter.travelled));
    EXPECT_LE(brush->jitter.travelled, brush->jitter.keyDistance);
    FreeBrush(brush);

    // Resting stamps beyond counting: one segment places a bounded number.
    Recorded().clear();
    Brush* resting = MakeBrush(20, 0.05f);
    ASSERT_NE(resting, nullptr);
    Brush_SetSpeedThreshold(resting, 1e30f);
    Brush_SetStampsPerSecond(resting, 1e30f);
    Brush_SetSpeed(50);
    Renderer_BeginCurve(&resting->renderer);
    StrokeAlongX(resting, {10, 10});
    EXPECT_GT(Recorded().size(), 0u);
    EXPECT_LE(Recorded().size(), 2u * (SettingLimits_MaximumDabsPerSegment + 1));
    FreeBrush(resting);
}

TEST(Stamping, DebugStampsOncePerSegmentAtItsStart)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetDebug(brush, true);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {3, 3, 3});
    ASSERT_EQ(Recorded().size(), 3u);
    EXPECT_NEAR(Recorded()[0].x, 0, 1e-5);
    EXPECT_NEAR(Recorded()[1].x, 3, 1e-5);
    EXPECT_NEAR(Recorded()[2].x, 6, 1e-5);
    FreeBrush(brush);
}

TEST(Stamping, StampsModeStampsByTimeWhileTheStrokeIsSlow)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetSpeedThreshold(brush, 100);
    Brush_SetStampsPerSecond(brush, 60);
    Brush_SetSpeed(50);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {10, 10, 10});
    // The walk covers the whole stroke at its spacing (1.0), as at any speed;
    // each call adds its stamp by time (60 per second, 1/60 s per call) where
    // the walk stands when the call begins: at 9 and 19 a second stamp.
    std::vector<float> expected;
    for (int i = 0; i < 30; i++) {
        expected.push_back(float(i));
        if (i == 9 || i == 19)
            expected.push_back(float(i));
    }
    ASSERT_EQ(Recorded().size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_NEAR(Recorded()[i].x, expected[i], 1e-3) << i;
    FreeBrush(brush);
}

TEST(Stamping, AtRestTheBrushStampsByTimeWithTheWidthItIsHeadingTo)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetSpeedThreshold(brush, 100);
    Brush_SetStampsPerSecond(brush, 30); // one stamp every second call
    Brush_SetSpeed(0);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {5});
    size_t walked = Recorded().size();
    ASSERT_GT(walked, 0u);
    // The pen rests at x = 5 and presses harder: the animator asks for 40.
    Brush_SetBrushWidthValue(brush, 40);
    for (int call = 0; call < 40; call++)
        Renderer_RenderLine(&brush->renderer, PointMake(5, 0), PointMake(5, 0), 1.0f, nullptr);
    ASSERT_EQ(Recorded().size(), walked + 20);
    for (size_t i = walked; i < Recorded().size(); i++)
        EXPECT_NEAR(Recorded()[i].x, Recorded()[walked - 1].x, 1e-4);
    // Its dabs grow to the asked width, not the one it stopped with.
    EXPECT_NEAR(Brush_GetBrushWidth(brush), 40, 0.5);
    // Moving on, the stroke goes on from the rest at its spacing.
    Recorded().clear();
    Brush_SetSpeed(1000);
    Renderer_RenderLine(&brush->renderer, PointMake(5, 0), PointMake(25, 0), 1.0f, nullptr);
    ASSERT_GE(Recorded().size(), 9u);
    EXPECT_GT(Recorded().back().x, 21.0f);
    FreeBrush(brush);
}

TEST(Stamping, AutoOrientedWaitsForItsPeriodReportingNothing)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetAutoOriented(brush, true);
    Brush_SetPeriod(brush, 10);
    Renderer_BeginCurve(&brush->renderer);
    for (int i = 0; i < 9; i++) {
        Rect dirty = RectMake(1, 2, 3, 4);
        Renderer_RenderLine(&brush->renderer, PointMake(float(i), 0), PointMake(float(i + 1), 0), 1.0f, &dirty);
        EXPECT_TRUE(RectIsNull(dirty)) << "segment " << i;
    }
    EXPECT_TRUE(Recorded().empty());
    Rect dirty = RectNull;
    Renderer_RenderLine(&brush->renderer, PointMake(9, 0), PointMake(10, 0), 1.0f, &dirty);
    EXPECT_FALSE(Recorded().empty());
    EXPECT_FALSE(RectIsNull(dirty));
    FreeBrush(brush);
}

TEST(Stamping, OrientedTurnsAQuarterOfTheWayPerSegmentThePeriodBeing4)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 10.0f); // one stamp per segment
    ASSERT_NE(brush, nullptr);
    Brush_SetOriented(brush, true);
    Brush_SetPeriod(brush, 4);
    Renderer_BeginCurve(&brush->renderer);
    // Down the y axis: target -atan2(0, 1) = 0; the first segment takes it.
    Renderer_RenderLine(&brush->renderer, PointMake(0, 0), PointMake(0, 1), 1.0f, nullptr);
    EXPECT_NEAR(brush->angle, 0.0f, 1e-5);
    // The walk did not move (spacing 200), so the next direction is taken
    // from the last stamp at the origin. Along x: target -atan2(1, 0) =
    // -pi/2; a quarter of the way at the segment start, and one more
    // quarter after the walk's step, the remaining difference being larger.
    Renderer_RenderLine(&brush->renderer, PointMake(0, 0), PointMake(1, 0), 1.0f, nullptr);
    float quarter = -1.5707963f / 4;
    EXPECT_NEAR(brush->angle, 2 * quarter, 1e-4);
    // Back down y (target 0): the angle comes back a quarter of the new
    // difference per step.
    Renderer_RenderLine(&brush->renderer, PointMake(0, 0), PointMake(0, 1), 1.0f, nullptr);
    EXPECT_NEAR(brush->angle, 2 * quarter + 2 * (-2 * quarter) / 4, 1e-4);
    FreeBrush(brush);
}

TEST(Stamping, ASingleStampHeldBackBecomesATapAtTheBrushPosition)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Renderer_BeginCurve(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(5, 7), PointMake(5.5f, 7), 1.0f, nullptr);
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_FALSE(Renderer_Flush(&brush->renderer, false, nullptr));
    Renderer_EndCurve(&brush->renderer);
    Rect dirty = RectNull;
    EXPECT_TRUE(Renderer_Flush(&brush->renderer, false, &dirty));
    // The tap went through the handler at the brush position, with the tap
    // size (16 wide by default).
    ASSERT_EQ(Recorded().size(), 2u);
    EXPECT_NEAR(Recorded()[1].x, 5, 1e-5);
    EXPECT_NEAR(Recorded()[1].y, 7, 1e-5);
    EXPECT_NEAR(dirty.size.width, 16, 1e-4);
    // Drawn once: a further flush has nothing left to draw.
    EXPECT_FALSE(Renderer_Flush(&brush->renderer, false, nullptr));
    EXPECT_EQ(Recorded().size(), 2u);
    FreeBrush(brush);
}

TEST(Stamping, TwoStampsAreDrawnAsAStrokeAndNoTapFollows)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {1.5f});
    ASSERT_EQ(Recorded().size(), 2u);
    EXPECT_TRUE(Renderer_Flush(&brush->renderer, false, nullptr));
    Renderer_EndCurve(&brush->renderer);
    EXPECT_TRUE(Renderer_Flush(&brush->renderer, false, nullptr));
    EXPECT_EQ(Recorded().size(), 2u);
    FreeBrush(brush);
}

TEST(Stamping, HandlerPositionsEachGetAQuadAndOneDirtyAreaCoversThem)
{
    StampingScope scope;
    Brush_SetHandler(AnswerPositions);
    Answers() = {PointMake(0, 0), PointMake(100, 0), PointMake(0, 100)};
    Brush* brush = MakeBrush(2, 0.5f); // diameter 2, spacing 1
    ASSERT_NE(brush, nullptr);
    Renderer_BeginCurve(&brush->renderer);
    Rect dirty = RectNull;
    // 22 stamps, 66 quads: the batch fills mid-stamp and starts over.
    Renderer_RenderLine(&brush->renderer, PointMake(0, 0), PointMake(21.5f, 0), 1.0f, &dirty);
    EXPECT_EQ(Recorded().size(), 22u);
    EXPECT_NEAR(dirty.origin.x, -1, 1e-4);
    EXPECT_NEAR(dirty.origin.y, -1, 1e-4);
    EXPECT_NEAR(dirty.size.width, 21 + 100 + 2, 1e-3);
    EXPECT_NEAR(dirty.size.height, 102, 1e-3);
    // The last two quads of the 66 are batched at the start of the buffer:
    // stamp 21 copies 2 and 3 at (121, 0) and (21, 100).
    const float* positions = Brush_GetVertexPositions();
    float centreX = (positions[0] + positions[6]) / 2, centreY = (positions[1] + positions[7]) / 2;
    EXPECT_NEAR(centreX, 121, 1e-3);
    EXPECT_NEAR(centreY, 0, 1e-3);
    FreeBrush(brush);
}

TEST(Stamping, ATapWithMoreThan64PositionsIsDrawnInBatches)
{
    StampingScope scope;
    Brush_SetHandler(AnswerPositions);
    for (int i = 0; i < 150; i++)
        Answers().push_back(PointMake(float(2 * i), 0));
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetTapBrushWidth(brush, 1);
    Rect dirty = RectNull;
    Renderer_RenderTap(&brush->renderer, PointMake(0, 0), &dirty);
    EXPECT_NEAR(dirty.origin.x, -0.5f, 1e-4);
    EXPECT_NEAR(dirty.size.width, 298 + 1, 1e-3);
    // 150 = 64 + 64 + 22: the last batch holds the last 22 positions.
    const float* positions = Brush_GetVertexPositions();
    float centreX = (positions[0] + positions[6]) / 2;
    EXPECT_NEAR(centreX, 2 * 128, 1e-3);
    FreeBrush(brush);
}

// The vertex colours of a tap drawn with colour jitter.
std::vector<float> TapColor(const float color[4], float hue, float saturation, float lightness)
{
    Brush* brush = MakeBrush(20, 0.05f);
    if (!brush)
        return {};
    for (int i = 0; i < 4; i++)
        Brush_GetTapColor(brush)[i] = color[i];
    Brush_SetTapColorHueJitter(brush, hue);
    Brush_SetTapColorSaturationJitter(brush, saturation);
    Brush_SetTapColorLuminosityJitter(brush, lightness);
    Renderer_RenderTap(&brush->renderer, PointMake(0, 0), nullptr);
    const float* colors = Brush_GetVertexColors();
    std::vector<float> rgba(colors, colors + 4);
    FreeBrush(brush);
    return rgba;
}

TEST(Stamping, TapColourJitterKeepsBlackAndWhiteAndBoundsTheSaturation)
{
    StampingScope scope;
    const float black[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    for (int round = 0; round < 20; round++) {
        std::vector<float> b = TapColor(black, 0.3f, 0.5f, 0);
        std::vector<float> w = TapColor(white, 0.3f, 0.5f, 0);
        ASSERT_EQ(b.size(), 4u);
        ASSERT_EQ(w.size(), 4u);
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(b[i], 0.0f) << "black channel " << i;
            EXPECT_FLOAT_EQ(w[i], 1.0f) << "white channel " << i;
        }
    }
    // Saturation jitter 0.2 on a colour of saturation 0.5 lands in [0.3, 0.7].
    const float rgb[3] = {0.75f, 0.25f, 0.25f}; // H 0, S 0.5, L 0.5
    float hsl[3];
    RGBToHSL(rgb, hsl);
    ASSERT_NEAR(hsl[1], 0.5f, 1e-5);
    const float color[4] = {rgb[0], rgb[1], rgb[2], 1};
    for (int round = 0; round < 50; round++) {
        std::vector<float> c = TapColor(color, 0, 0.2f, 0);
        ASSERT_EQ(c.size(), 4u);
        float out[3];
        RGBToHSL(c.data(), out);
        EXPECT_GE(out[1], 0.3f - 1e-4);
        EXPECT_LE(out[1], 0.7f + 1e-4);
    }
}

TEST(Stamping, AGrainScaleBeyondOneTileGivesOneTileInsteadOfDividingByZero)
{
    StampingScope scope;
    const float scales[] = {1e9f, 3.0f, NAN, 0.0f};
    for (float scale : scales) {
        Brush* brush = MakeBrush(20, 0.05f);
        ASSERT_NE(brush, nullptr);
        brush->textureId = 1; // a grain is loaded (never bound: no program)
        brush->textureScaleU = scale;
        brush->textureScaleV = scale;
        Brush_SetTextureBrushSpace(brush, BrushTextureSpaceRandom);
        Renderer_BeginCurve(&brush->renderer);
        StrokeAlongX(brush, {3});
        EXPECT_EQ(brush->textureOffsetU, 0.0f) << scale;
        EXPECT_EQ(brush->textureOffsetV, 0.0f) << scale;
        brush->textureId = 0;
        FreeBrush(brush);
    }
}

TEST(Stamping, GrainOffsetsAreTilesOfTheGrainScale)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    brush->textureId = 1;
    brush->textureScaleU = 0.25f; // 4 tiles
    brush->textureScaleV = 0.125f; // 8 tiles
    Brush_SetTextureBrushSpace(brush, BrushTextureSpaceBrush);
    for (int round = 0; round < 20; round++) {
        Renderer_BeginCurve(&brush->renderer);
        float u = brush->textureOffsetU * 4, v = brush->textureOffsetV * 8;
        EXPECT_FLOAT_EQ(u, std::round(u));
        EXPECT_FLOAT_EQ(v, std::round(v));
        EXPECT_LT(u, 4);
        EXPECT_LT(v, 8);
    }
    Brush_SetTextureBrushSpace(brush, BrushTextureSpaceCanvas);
    Renderer_BeginCurve(&brush->renderer);
    EXPECT_EQ(brush->textureOffsetU, 0.0f);
    brush->textureId = 0;
    FreeBrush(brush);
}

// Stamp positions of a jittered stroke from the brush's current seed.
std::vector<Point> JitteredStroke(Brush* brush)
{
    Recorded().clear();
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {4, 4, 4});
    return Recorded();
}

TEST(Stamping, SeededJitterReplaysFromTheSavedState)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetPositionJitter(brush, 0.5f);
    Brush_SetSizeJitter(brush, 0.5f);
    Brush_SetAngleJitter(brush, 0.5f);
    Brush_SetJittersFlow(brush, 2.0f);
    Brush_SetJittersFlowVariance(brush, 0.3f);
    brush->seed = 1234;
    Array* state = Renderer_GetState(&brush->renderer);
    void* saved = Array_First(state);
    std::vector<Point> first = JitteredStroke(brush);
    std::vector<Point> other = JitteredStroke(brush); // the seed has moved on

    Array* restore = Array_Alloc();
    Array_AddLast(restore, saved);
    Renderer_SetState(&brush->renderer, restore);
    Array_Free(restore);
    std::vector<Point> again = JitteredStroke(brush);

    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(again.size(), first.size());
    bool moved = false, differs = false;
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].x, again[i].x) << i;
        EXPECT_EQ(first[i].y, again[i].y) << i;
        moved = moved || std::fabs(first[i].y) > 1e-3;
        differs = differs || i >= other.size() || other[i].y != first[i].y;
    }
    EXPECT_TRUE(moved) << "position jitter moved no stamp";
    EXPECT_TRUE(differs) << "a later seed gave the same stroke";
    FreeBrush(brush);
}

TEST(Stamping, WidthEasesAThreeQuarterStepTowardTheTarget)
{
    Brush* brush = MakeBrush(10, 0.05f);
    ASSERT_NE(brush, nullptr);
    brush->widthStart = 10;
    brush->widthTarget = 30;
    Brush_AnimateBrushWidth(brush, 0.5f);
    EXPECT_FLOAT_EQ(brush->width, 0.25f * 10 + 0.75f * 20);
    FreeBrush(brush);
}

TEST(ColorHSL, ConversionTable)
{
    struct Case {
        float rgb[3];
        float hsl[3];
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0.5f}},
        {{0, 0, 1}, {240, 1, 0.5f}},
        {{0, 1, 0}, {120, 1, 0.5f}},
        {{1, 0, 0.5f}, {-30, 1, 0.5f}}, // fmod keeps the sign
        {{0.75f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        float hsl[3];
        RGBToHSL(c.rgb, hsl);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(hsl[i], c.hsl[i], 1e-4) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
        if (hsl[0] >= 0) {
            float back[3];
            HSLToRGB(hsl, back);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(back[i], c.rgb[i], 1e-4);
        }
    }
    const float negative[3] = {-30, 1, 0.5f};
    float grey[3];
    HSLToRGB(negative, grey);
    EXPECT_FLOAT_EQ(grey[0], grey[1]);
    EXPECT_FLOAT_EQ(grey[1], grey[2]);
    const float black[3] = {0, 0, 0};
    float hsl[3];
    RGBToHSL(black, hsl);
    EXPECT_TRUE(std::isnan(hsl[1])); // 0/0: callers apply ColorHSL_ClampUnit
    EXPECT_EQ(ColorHSL_ClampUnit(hsl[1]), 0.0f);
}

} // namespace

namespace {

TEST(Stamping, APenLaidFlatSpacesStampsCloserAndStretchesThemAcrossTheAzimuth)
{
    StampingScope scope;
    usePencil = true;
    altitudeAngle = 0.2f; // below the lowest altitude: full tilt
    azimuthVector = PointMake(1, 0);
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetTiltFlow(brush, 1);
    Renderer_BeginCurve(&brush->renderer);
    StrokeAlongX(brush, {1.2f});
    // Spacing 1.0 / (1 + tilt flow x tilt) = 0.5.
    ASSERT_EQ(Recorded().size(), 3u);
    EXPECT_NEAR(Recorded()[1].x, 0.5f, 1e-4);
    EXPECT_NEAR(Recorded()[2].x, 1.0f, 1e-4);
    FreeBrush(brush);

    // Tilt scale x 1 along an azimuth on the stamp's own x axis: twice as wide.
    Brush* wide = MakeBrush(20, 0.05f);
    ASSERT_NE(wide, nullptr);
    Brush_SetTiltScaleX(wide, 1);
    Brush_SetDebug(wide, true);
    Renderer_BeginCurve(&wide->renderer);
    Rect dirty = RectNull;
    Renderer_RenderLine(&wide->renderer, PointMake(50, 50), PointMake(60, 50), 1.0f, &dirty);
    EXPECT_NEAR(dirty.size.width, 40, 1e-3);
    EXPECT_NEAR(dirty.size.height, 20, 1e-3);
    FreeBrush(wide);
}

} // namespace

namespace {

TEST(Stamping, AColourChangeReachesEveryVertexAndKeepsTheirAlpha)
{
    StampingScope scope;
    Brush* brush = MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    float* color = Brush_GetColor(brush);
    color[0] = 0.1f, color[1] = 0.2f, color[2] = 0.3f, color[3] = 0.4f;
    Renderer_BeginCurve(&brush->renderer);
    color[0] = 0.9f, color[1] = 0.8f, color[2] = 0.7f, color[3] = 1.0f;
    Brush_NotifyColorChange(brush);
    const float* colors = Brush_GetVertexColors();
    for (int v = 0; v < 256; v++) {
        EXPECT_FLOAT_EQ(colors[v * 4], 0.9f);
        EXPECT_FLOAT_EQ(colors[v * 4 + 2], 0.7f);
        EXPECT_FLOAT_EQ(colors[v * 4 + 3], 0.4f) << "vertex " << v;
    }
    FreeBrush(brush);
}

} // namespace
