// The dual brush: the alpha mode it reports for strokes and taps, dry and
// wet; the mask brush's blend factors for each mode and their return; the
// level it reports; the colour flush forced after a mask flush that drew;
// the preset element and the brush settings that reach its two brushes; and
// a stroke through the public functions that paints only under the mask.
#include "WrappedBrushTest.h"

#include "brushes/BrushStamping.h"
#include "brushes/DualBrush.h"
#include "brushes/Speed.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokePipeline.h"
#include "renderer/WetPaint.h"
#include "runtime/Context.h"

namespace {

using namespace wrapped_test;

class DualBrushGL : public WrappedBrushTest {
protected:
    DualBrush* dual = nullptr;

    void SetUp() override
    {
        WrappedBrushTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Load("dual.xml"));
        dual = RendererKind_CurrentDualBrush();
        ASSERT_NE(dual, nullptr);
    }

    void TearDown() override
    {
        if (renderLayer)
            Layer_SetWet(renderLayer, false);
        WrappedBrushTest::TearDown();
    }

    void Project()
    {
        Context_GlBeginProjection();
        Context_GlOrtho(0, ViewWidth, ViewHeight, 0, 1, 100);
        Context_GlEndProjection();
    }
};

TEST_F(DualBrushGL, ThePresetElementBuildsBothBrushes)
{
    EXPECT_TRUE(currentRendererIsDual);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 2);
    EXPECT_FLOAT_EQ(dual->alphaModeLevel, 0.25f);
    EXPECT_FLOAT_EQ(DualBrush_GetAlphaModeWetOpacity(dual), 0.75f);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(DualBrush_GetAlphaBrush(dual)), 6.0f);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(DualBrush_GetBrush(dual)), 20.0f);
    EXPECT_TRUE(DrawingRenderer_CanUseSuperLayer());
    EXPECT_EQ(currentAlphaMode, 2);
    Array* dependencies = Renderer_GetDependencies(&dual->renderer);
    ASSERT_EQ(Array_Length(dependencies), 2u);
    EXPECT_EQ(Array_Get(dependencies, 0), DualBrush_GetAlphaBrush(dual));
    EXPECT_EQ(Array_Get(dependencies, 1), DualBrush_GetBrush(dual));
}

TEST_F(DualBrushGL, AlphaModeForStrokesAndTaps)
{
    struct Case {
        int32_t mode;
        bool tap;
        bool wet;
        uint8_t reported;
    };
    const Case cases[] = {
        {0, false, false, 0}, {0, true, false, 0},  {1, false, false, 1}, {1, true, false, 0},
        {2, false, false, 2}, {2, true, false, 0},  {2, true, true, 2},   {3, false, false, 3},
        {3, true, false, 1},  {3, true, true, 3},   {9, true, false, 0},  {10, false, true, 10},
        {11, true, false, 0}, {11, true, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.tap ? " tap" : " stroke") << (c.wet ? " wet" : ""));
        DualBrush_SetAlphaMode(dual, c.mode);
        Layer_SetWet(renderLayer, c.wet);
        EXPECT_EQ(Renderer_AlphaMode(&dual->renderer, c.tap), c.reported);
    }
}

TEST_F(DualBrushGL, TheLevelIsTheMaskBrushsGrainLevelInModeZero)
{
    Brush* alpha = DualBrush_GetAlphaBrush(dual);
    Brush_SetTextureStrokeAlphaModeLevel(alpha, 0.6f);
    EXPECT_FLOAT_EQ(Renderer_AlphaModeLevel(&dual->renderer, false), 0.25f);
    EXPECT_FLOAT_EQ(Renderer_AlphaModeWetOpacity(&dual->renderer, false), 0.75f);
    DualBrush_SetAlphaMode(dual, 0);
    EXPECT_FLOAT_EQ(Renderer_AlphaModeLevel(&dual->renderer, false), Brush_GetTextureStrokeAlphaModeLevel(alpha));
    // In mode 0 the public level is the mask brush's, both ways.
    PESetDualBrushAlphaModeLevel(0.4f);
    EXPECT_FLOAT_EQ(dual->alphaModeLevel, 0.25f);
    EXPECT_FLOAT_EQ(PEGetDualBrushAlphaModeLevel(), Brush_GetTextureStrokeAlphaModeLevel(alpha));
    DualBrush_SetAlphaMode(dual, 2);
    PESetDualBrushAlphaModeLevel(0.8f);
    EXPECT_FLOAT_EQ(PEGetDualBrushAlphaModeLevel(), 0.8f);
}

TEST_F(DualBrushGL, TheMaskBrushsBlendFactorsFollowTheModeAndComeBack)
{
    Brush* alpha = DualBrush_GetAlphaBrush(dual);
    float* colour = Brush_GetColor(alpha);
    colour[0] = 0.2f;
    colour[1] = 0.3f;
    colour[2] = 0.4f;
    Brush_SetBlendSrcFactor(alpha, GL_SRC_ALPHA);
    Brush_SetBlendDstFactor(alpha, GL_ONE_MINUS_SRC_ALPHA);
    struct Case {
        int32_t mode;
        GLenum src, dst;
        bool white;
    };
    const Case cases[] = {
        {2, GL_ONE, GL_ONE_MINUS_SRC_COLOR, true},  {9, GL_ONE, GL_ONE_MINUS_SRC_COLOR, true},
        {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true}, // the factors come back, the colour stays white
        {10, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true},  {1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        DualBrush_SetAlphaMode(dual, c.mode);
        Renderer_BeginCurve(&dual->renderer);
        EXPECT_EQ(Brush_GetBlendSrcFactor(alpha), static_cast<int32_t>(c.src));
        EXPECT_EQ(Brush_GetBlendDstFactor(alpha), static_cast<int32_t>(c.dst));
        EXPECT_EQ(colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f, c.white);
        Renderer_EndCurve(&dual->renderer);
    }
    // Modes 10 and 11 keep a mask brush's own colour.
    colour[0] = 0.2f;
    DualBrush_SetAlphaMode(dual, 11);
    Renderer_BeginCurve(&dual->renderer);
    EXPECT_FLOAT_EQ(colour[0], 0.2f);
    EXPECT_EQ(Brush_GetBlendDstFactor(alpha), static_cast<int32_t>(GL_ONE_MINUS_SRC_ALPHA));
    Renderer_EndCurve(&dual->renderer);
    // A mask brush blending with another equation keeps its factors.
    DualBrush_SetAlphaMode(dual, 0);
    Renderer_BeginCurve(&dual->renderer);
    Renderer_EndCurve(&dual->renderer);
    Brush_SetBlendFunc(alpha, GL_MAX);
    DualBrush_SetAlphaMode(dual, 2);
    Renderer_BeginCurve(&dual->renderer);
    EXPECT_EQ(Brush_GetBlendSrcFactor(alpha), static_cast<int32_t>(GL_SRC_ALPHA));
    EXPECT_EQ(Brush_GetBlendDstFactor(alpha), static_cast<int32_t>(GL_ONE_MINUS_SRC_ALPHA));
    Renderer_EndCurve(&dual->renderer);
}

TEST_F(DualBrushGL, AMaskFlushThatDrewForcesTheColourFlush)
{
    // The colour brush steps a whole width: a short segment gives it one
    // stamp, which a flush without force holds back.
    Brush* colourBrush = DualBrush_GetBrush(dual);
    Brush_SetFlow(colourBrush, 1.0f);
    struct Case {
        float maskFlow; // many mask stamps draw; a single one is held back
        bool colourDrawn;
    };
    const Case cases[] = {{0.05f, true}, {10.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask flow " << c.maskFlow);
        Brush_SetFlow(DualBrush_GetAlphaBrush(dual), c.maskFlow);
        Layer_EraseAll(renderLayer);
        Layer_Use(renderLayer);
        Project();
        Renderer_BeginCurve(&dual->renderer);
        Point from = PointMake(30, 30);
        Point to = PointMake(40, 30);
        Rect rect = RectNull;
        Layer_Use(alphaLayer);
        Renderer_AlphaRenderLine(&dual->renderer, from, to, 1.0f, &rect);
        Rect alphaFlush = RectNull;
        bool maskDrew = Renderer_AlphaFlush(&dual->renderer, false, &alphaFlush);
        EXPECT_EQ(maskDrew, c.colourDrawn);
        EXPECT_EQ(Brush_GetUnit(), 1);
        Layer_Use(renderLayer);
        rect = RectNull;
        Renderer_RenderLine(&dual->renderer, from, to, 1.0f, &rect);
        EXPECT_EQ(Brush_GetUnit(), 0);
        Rect colourFlush = RectNull;
        Renderer_Flush(&dual->renderer, false, &colourFlush);
        EXPECT_EQ(PixelAt(LayerPixels(renderLayer), 30, 30).a > 0, c.colourDrawn);
        Renderer_EndCurve(&dual->renderer);
        Layer_EraseAll(renderLayer);
    }
}

TEST_F(DualBrushGL, AStrokePaintsTheColourOnlyUnderTheMask)
{
    Colour(0.9f, 0.1f, 0.1f);
    Stroke(10, 86, 32);
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    // Along the line, inside the narrow mask: the colour brush's red at its
    // alpha, with the level mixing a quarter of the plain stroke back.
    RGBA centre = PixelAt(main, 48, 32);
    EXPECT_GT(centre.a, 100);
    EXPECT_GT(centre.r, centre.g + 40);
    // Beyond the mask but inside the wide colour brush: a quarter of the
    // stroke (the level) at most, never the full stroke.
    RGBA beside = PixelAt(main, 48, 32 + 7);
    EXPECT_LT(beside.a, centre.a);
    // Beyond both: nothing.
    EXPECT_EQ(PixelAt(main, 48, 32 + 14).a, 0);
    EXPECT_EQ(PixelAt(main, 48, 10).a, 0);
    // The mask went with the commit.
    EXPECT_EQ(PixelAt(LayerPixels(alphaLayer), 48, 32).a, 0);
}

TEST_F(DualBrushGL, TheEraserSwitchAndTheAlphaLockMakeItPlainAndDryThenGiveItBack)
{
    Layer_SetWet(renderLayer, true);
    currentWet = true; // as if the preset were wet
    PESetBrushAsEraser(true);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 0);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    PESetBrushAsEraser(false);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 2);
    EXPECT_TRUE(Layer_IsWet(renderLayer));

    Layer_SetAlphaLockedOnRender(DrawingRenderer_GetLayer(1), true);
    PESetLayerIndex(1);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 0);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    PESetLayerIndex(0); // the paper is not locked
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 2);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
    Layer_SetAlphaLockedOnRender(DrawingRenderer_GetLayer(1), false);
}

TEST_F(DualBrushGL, BrushSettingsReachTheBrushTheyName)
{
    Brush* alpha = DualBrush_GetAlphaBrush(dual);
    Brush* colour = DualBrush_GetBrush(dual);
    ASSERT_EQ(BrushValueSetting_Count(brushWidthSettings), 2);
    // Index 0 names the mask brush, 1 the colour brush, 2 none.
    PESetMinBrushWidth(1, 0.5f, false);
    EXPECT_FLOAT_EQ(brushWidthSettings[1].fromValue, 10.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 6.0f);
    PESetMinBrushWidth(0, 0.25f, false);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 1.5f);
    PESetMinBrushWidth(2, 0.1f, false);
    EXPECT_FLOAT_EQ(brushWidthSettings[1].fromValue, 10.0f);

    // The width read back is the mask brush's.
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), (Speed_GetFromValue(brushWidthSettings[0].animator) +
                                        Speed_GetToValue(brushWidthSettings[0].animator)) /
                                           2.0f * (1.0f + Brush_GetPositionJitter(alpha) / 2.0f));

    // "brush0": the opacity slider drives the mask brush; the colour brush
    // keeps its alpha.
    ASSERT_EQ(alphaDynamicSetting, 2);
    float colourAlpha = Brush_GetColor(colour)[3];
    PESetStrokeOpacity(0.0f);
    EXPECT_FLOAT_EQ(Brush_GetColor(alpha)[3], minBrushAlpha);
    EXPECT_FLOAT_EQ(Brush_GetColor(colour)[3], colourAlpha);

    PESetBrushAngle(0.5f);
    EXPECT_NEAR(Brush_GetRotation(alpha), 0.5f, 1e-5f);
    EXPECT_NEAR(Brush_GetTapRotation(colour), 0.5f, 1e-5f);
    EXPECT_NEAR(PEGetBrushAngle(), 0.5f, 1e-5f);
    EXPECT_NEAR(Brush_GetRotation(colour), 0.0f, 1e-5f);

    PESetBrushTextureEnabled(false);
    EXPECT_FLOAT_EQ(Brush_GetTextureModeFactor(alpha), 0.0f);
    EXPECT_FALSE(PEIsBrushTextureEnable());

    PESetBrushColor(0.3f, 0.6f, 0.9f);
    for (Brush* brush : {alpha, colour}) {
        EXPECT_FLOAT_EQ(Brush_GetColor(brush)[1], 0.6f);
        EXPECT_FLOAT_EQ(Brush_GetTapColor(brush)[2], 0.9f);
    }
}

TEST_F(DualBrushGL, ItDrawsContinuouslyWhenEitherBrushStampsByTime)
{
    EXPECT_FALSE(PEContinuousDrawing());
    Brush_SetStampsPerSecond(DualBrush_GetBrush(dual), 20.0f);
    EXPECT_TRUE(PEContinuousDrawing());
    Brush_SetStampsPerSecond(DualBrush_GetBrush(dual), 0.0f);
    Brush_SetStampsPerSecond(DualBrush_GetAlphaBrush(dual), 20.0f);
    EXPECT_TRUE(PEContinuousDrawing());
}

TEST_F(DualBrushGL, ADryTapIsPaintedByTheColourBrushWithoutAMask)
{
    Colour(0.1f, 0.8f, 0.1f);
    PETap(48, 32);
    Frame();
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    // The colour brush's tap (its tap colour is opaque), 20 wide, far wider
    // than the mask brush's 6.
    RGBA centre = PixelAt(main, 48, 32);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.g, centre.r);
    EXPECT_EQ(PixelAt(main, 48 + 7, 32).a, 255);
    EXPECT_EQ(PixelAt(main, 48 + 14, 32).a, 0);
}

TEST_F(DualBrushGL, ColourMixingIsTheColourBrushs)
{
    Brush_SetMixRateIn(DualBrush_GetAlphaBrush(dual), 0.3f);
    Brush_SetMixRateIn(DualBrush_GetBrush(dual), 0.3f);
    Brush_SetHasColorMix(DualBrush_GetAlphaBrush(dual), false);
    Brush_SetHasColorMix(DualBrush_GetBrush(dual), true);
    EXPECT_TRUE(PEHasColorMixDefinition());
    Brush_SetHasColorMix(DualBrush_GetAlphaBrush(dual), true);
    Brush_SetHasColorMix(DualBrush_GetBrush(dual), false);
    EXPECT_FALSE(PEHasColorMixDefinition());
    EXPECT_TRUE(PEIsColorMixEnabled());
    PESetColorMixEnabled(false);
    EXPECT_FALSE(PEIsColorMixEnabled());
    PESetColorMixEnabled(true);
}

} // namespace
