// The brush settings through the public functions, on presets loaded on the
// headless context: how each rescales the recorded Speed values and what it
// writes into the brush, the render layer and the engine state.
#include "PresetTestEngine.h"

#include "api/EntryPoints.h"
#include "brushes/Brush.h"
#include "brushes/PT1.h"
#include "brushes/Speed.h"
#include "renderer/BrushSettings.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/DrawingRendererEvent.h"
#include "runtime/Layer.h"
#include "support/LogCapture.h"

#include <cmath>

namespace {

// Loads preset fixtures, calls the public setters and compares the Speed objects, brush, render
// layer and engine globals with hand-worked numbers. The setting entries hold the preset's
// recorded values, while their animators hold the rescaled ones in use. Width and alpha are
// computed from the recorded values on each call, so moving a slider back and forth does not
// compound. Most tests therefore load a preset first, then set, then read both sides. TearDown
// puts back engine-wide values that would otherwise carry over into later tests.
class BrushSettings : public PresetTestEngine {
protected:
    // The default time constant is not reset here, so a test that changes it has to restore it
    // itself. The base teardown runs last, after the setters have been used.
    void TearDown() override
    {
        PESetZoomSpeedExponent(0.5f);
        PESetAlphaBrushNeedsRandom(true);
        PESetBrushSpeed(0.0f);
        PESetFilterEnabled(true);
        PresetTestEngine::TearDown();
    }

    // The cast through void pointers checks nothing. Call this only after loading a preset whose
    // renderer is a Brush.
    Brush* CurrentBrush() { return static_cast<Brush*>(static_cast<void*>(currentRenderer)); }
};

struct SpeedValues {
    float from, to, fromPressure, toPressure, start;
};

// The initialiser is positional, so its order must match the fields of SpeedValues; all five are
// floats and a swap would still compile.
SpeedValues ValuesOf(const Speed* speed)
{
    return {Speed_GetFromValue(speed), Speed_GetToValue(speed), Speed_GetFromPressureValue(speed),
            Speed_GetToPressureValue(speed), Speed_GetStartValue(speed)};
}

TEST_F(BrushSettings, TheWidthSettingScalesTheRecordedWidthsOverThePresetsRange)
{
    ASSERT_TRUE(Load("width-one.xml").loaded);
    struct Case {
        float setting;
        // The factor runs linearly from 0.65 to 1.75, so 0.5 gives 0.65 + 0.5 x 1.1 = 1.2. The
        // middle setting comes last on purpose: scaling the previous result of 17.5 would give 21
        // for the end value instead of 12.
        float factor;
    } cases[] = {{0.0f, 0.65f}, {1.0f, 1.75f}, {0.5f, 1.2f}};
    for (Case c : cases) {
        SCOPED_TRACE(c.setting);
        PESetBrushWidth(c.setting, false);
        SpeedValues v = ValuesOf(brushWidthSettings[0].animator);
        EXPECT_FLOAT_EQ(v.from, 2.0f * c.factor);
        EXPECT_FLOAT_EQ(v.to, 10.0f * c.factor);
        EXPECT_FLOAT_EQ(v.fromPressure, 1.0f * c.factor);
        EXPECT_FLOAT_EQ(v.toPressure, 8.0f * c.factor);
        EXPECT_FLOAT_EQ(v.start, 4.0f * c.factor);
        EXPECT_FLOAT_EQ(Brush_GetBrushWidth(CurrentBrush()), 10.0f * c.factor);
        EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(CurrentBrush()), 6.0f * c.factor);
        // The engine keeps the slider position, not the width computed from it.
        EXPECT_FLOAT_EQ(currentBrushWidth, c.setting);
        // The preset's values stay recorded.
        EXPECT_FLOAT_EQ(brushWidthSettings[0].toValue, 10.0f);
        // Without position jitter the width is the middle of the animation.
        EXPECT_FLOAT_EQ(PEGetBrushWidth(), 6.0f * c.factor);
    }
}

TEST_F(BrushSettings, TheReportedWidthGrowsWithPositionJitter)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded); // positionJitter 0.5
    PESetBrushWidth(1.0f, false);
    // The middle of the scaled range is 12 x 1.75 / 2 = 10.5. Jitter adds half its value as a
    // share, 1 + 0.5 / 2 = 1.25, which gives 13.125.
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), (2.0f + 10.0f) * 1.75f / 2.0f * 1.25f);
    // Without a width Speed the brush's own width answers.
    ASSERT_TRUE(Load("dryauto.xml").loaded);
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), 4.0f);
    ASSERT_TRUE(Load("no-renderer.xml").loaded);
    // With no renderer there is no brush to ask, and the answer is zero.
    EXPECT_EQ(PEGetBrushWidth(), 0.0f);
}

TEST_F(BrushSettings, ANotifiedWidthChangeRegeneratesDabsInTheNextFrame)
{
    // The second preset has no renderer, yet the notification must still be queued and drained
    // without trouble.
    for (const char* preset : {"width-one.xml", "no-renderer.xml"}) {
        SCOPED_TRACE(preset);
        ASSERT_TRUE(Load(preset).loaded);
        PESetBrushWidth(0.3f, false);
        EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
        // The width is the same as in the call before, so it is the flag that queues the event,
        // not a change of value.
        PESetBrushWidth(0.3f, true);
        EXPECT_TRUE(DrawingRenderer_HasQueuedEvents());
        // The capture has to exist before the frame, because the event is logged while the queue
        // drains.
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains("New event: NotifityBrushWidthDidChange\n"));
        EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
    }
}

TEST_F(BrushSettings, ANotificationQueuedBehindALoadLeavesTheFreedBrushesAlone)
{
    ASSERT_TRUE(Load("width-one.xml").loaded);
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    // The load is still waiting in the queue when the width call below runs, so that call sees the
    // old brush. The frame then runs the load first and the notification second, when the brush it
    // names is gone.
    PELoadPreset(foundation::String::Make(PresetFixture("ink.03.xml")).Get(), handler.Get());
    PESetBrushWidth(0.5f, true); // names the brush the load frees
    LogCapture log;
    Frame();
    EXPECT_TRUE(PresetLoadedCall_Parse(*handler).loaded);
    // The stale notification is still taken from the queue and logged; it must just not touch the
    // freed brush.
    EXPECT_TRUE(log.Contains("New event: NotifityBrushWidthDidChange\n"));

    PESetBrushWidth(0.5f, true);
    // Here the renderer goes away outside the queue, so the event outlives its brush by another
    // route. The frame has to drain it all the same.
    PEOnSurfaceCreated(); // frees the renderer, keeps the queued event
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    Frame();
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
}

TEST_F(BrushSettings, TheMinimumWidthRatioSetsTheLowEndAndIsKept)
{
    ASSERT_TRUE(Load("width-one.xml").loaded);
    PESetBrushWidth(0.0f, false);
    // The ratio is taken of the recorded end value, 0.5 x 10 = 5, and stored as the entry's new
    // low end. The Speed gets it times the current width factor, 0.65 x 5 = 3.25.
    PESetMinBrushWidth(0, 0.5f, false);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 5.0f);
    EXPECT_FLOAT_EQ(Speed_GetFromValue(brushWidthSettings[0].animator), 0.65f * 5.0f);
    // A later width change starts from the stored 5 and not from the preset's 2, giving 8.75.
    PESetBrushWidth(1.0f, false);
    EXPECT_FLOAT_EQ(Speed_GetFromValue(brushWidthSettings[0].animator), 1.75f * 5.0f);
}

TEST_F(BrushSettings, MinimumRatiosScanFromTheHostIndexAndStayInsideTheLists)
{
    ASSERT_TRUE(Load("width-one.xml").loaded);
    // One width entry at position 0: every other index finds nothing, and
    // indices past the three-entry list read nothing beyond it.
    for (long index : {1L, 2L, 3L, 7L, -1L, 1L << 31, (1L << 32) + 5}) {
        SCOPED_TRACE(index);
        PESetMinBrushWidth(index, 0.1f, false);
        PESetMinBrushAlpha(index, 0.1f);
        EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 2.0f);
        // No width was set since the load, so the Speed still holds the unscaled 2.
        EXPECT_FLOAT_EQ(Speed_GetFromValue(brushWidthSettings[0].animator), 2.0f);
    }

    ASSERT_TRUE(Load("ink.03.xml").loaded);
    PESetMinBrushWidth(1, 0.5f, false);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 2.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[1].fromValue, 2.0f);
    // The second alpha entry is recorded as 0.6 to 0.3, so half of its end value gives 0.15.
    PESetMinBrushAlpha(1, 0.5f);
    EXPECT_FLOAT_EQ(brushAlphaSettings[0].fromValue, 0.5f);
    EXPECT_FLOAT_EQ(brushAlphaSettings[1].fromValue, 0.15f);
    // Not rescaled by the alpha setting.
    EXPECT_FLOAT_EQ(Speed_GetFromValue(brushAlphaSettings[1].animator), 0.15f);
    // A write through one of these indices would show: 0.9 of the second alpha entry's end value
    // is 0.27, not 0.15.
    for (long index : {2L, 3L, 100L, -2L}) {
        SCOPED_TRACE(index);
        PESetMinBrushAlpha(index, 0.9f);
        PESetMinBrushWidth(index, 0.9f, false);
        EXPECT_FLOAT_EQ(brushAlphaSettings[1].fromValue, 0.15f);
        EXPECT_FLOAT_EQ(brushWidthSettings[1].fromValue, 2.0f);
    }
}

TEST_F(BrushSettings, TheAlphaSettingScalesEachAlphaSpeedToTheTargetAlpha)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded); // alphaDynamicSetting 0, range 0.1..0.9
    // Setting 1 picks the top of the range, T = 0.9. Each Speed is multiplied by T over its
    // recorded end value: 0.5 to 1 becomes 0.45 to 0.9, and 0.6 to 0.3 is multiplied by 3, with
    // its start cut to 1.
    PESetBrushAlpha(1.0f);
    EXPECT_FLOAT_EQ(currentBrushAlpha, 1.0f);
    SpeedValues first = ValuesOf(brushAlphaSettings[0].animator);
    EXPECT_FLOAT_EQ(first.from, 0.45f);
    EXPECT_FLOAT_EQ(first.to, 0.9f);
    SpeedValues second = ValuesOf(brushAlphaSettings[1].animator);
    EXPECT_FLOAT_EQ(second.from, 1.0f); // 3 x 0.6 clamped
    EXPECT_FLOAT_EQ(second.to, 0.9f);
    EXPECT_FLOAT_EQ(Brush_GetColor(CurrentBrush())[3], 0.9f);
    EXPECT_FLOAT_EQ(Brush_GetTapColor(CurrentBrush())[3], 0.9f);
    // The entries keep the preset's values.
    EXPECT_FLOAT_EQ(brushAlphaSettings[1].fromValue, 0.6f);

    // The factor is now 0.1 / 1, taken from the recorded values and not from the 0.45 and 0.9 left
    // by the call before.
    PESetBrushAlpha(0.0f); // T = 0.1
    EXPECT_FLOAT_EQ(Speed_GetToValue(brushAlphaSettings[0].animator), 0.1f);
    EXPECT_FLOAT_EQ(Speed_GetFromValue(brushAlphaSettings[0].animator), 0.05f);
}

TEST_F(BrushSettings, AnAlphaSpeedEndingAtZeroGetsValuesWithinZeroAndOne)
{
    ASSERT_TRUE(Load("alpha-zero.xml").loaded);
    // The recorded end value is zero, so dividing the target alpha by it gives no finite factor.
    // The test fixes only the bounds that the results must keep.
    PESetBrushAlpha(0.5f);
    SpeedValues v = ValuesOf(brushAlphaSettings[0].animator);
    for (float value : {v.from, v.to, v.fromPressure, v.toPressure, v.start}) {
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST_F(BrushSettings, DynamicLayerTurnsTheAlphaSliderIntoTheStrokeOpacity)
{
    ASSERT_TRUE(Load("layer-settings.xml").loaded); // "layer", opacity range 0.05..0.9
    float alphaBefore = currentBrushAlpha;
    // The slider value is used as the opacity itself because it lies inside the range; spreading
    // it over 0.05 to 0.9 would give 0.475. The stored brush alpha must stay as the load left it.
    PESetBrushAlpha(0.5f);
    EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), 0.5f);
    EXPECT_FLOAT_EQ(currentOpacity, 0.5f);
    EXPECT_FLOAT_EQ(currentBrushAlpha, alphaBefore);
}

TEST_F(BrushSettings, DynamicBrushTurnsTheOpacitySliderIntoTheBrushAlpha)
{
    ASSERT_TRUE(Load("zero-ranges.xml").loaded); // "brush0", alpha range 0.5..0.5
    float opacityBefore = Layer_GetOpacity(renderLayer);
    // Both stored slider values become 0.7, but the layer keeps its opacity because the brush
    // takes the change.
    PESetStrokeOpacity(0.7f);
    EXPECT_FLOAT_EQ(currentOpacity, 0.7f);
    EXPECT_FLOAT_EQ(currentBrushAlpha, 0.7f);
    EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), opacityBefore);
    // T = 0.5 over a Speed from 0.2 to 0.8.
    EXPECT_FLOAT_EQ(Speed_GetFromValue(brushAlphaSettings[0].animator), 0.125f);
    EXPECT_FLOAT_EQ(Speed_GetToValue(brushAlphaSettings[0].animator), 0.5f);
}

TEST_F(BrushSettings, TheStrokeOpacityIsClampedToThePresetsRange)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded); // 0.01..1, alphaDynamicSetting 0
    struct Case {
        float given;
        float opacity;
    } cases[] = {{0.001f, 0.01f}, {5.0f, 1.0f}, {0.4f, 0.4f}};
    for (Case c : cases) {
        SCOPED_TRACE(c.given);
        PESetStrokeOpacity(c.given);
        EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), c.opacity);
        // The layer receives the clamped value, while the engine remembers what the host gave, 5
        // included.
        EXPECT_FLOAT_EQ(currentOpacity, c.given);
    }
}

TEST_F(BrushSettings, TheTextureRatioSetsTheTextureSpeedFromThePresetsHeights)
{
    ASSERT_TRUE(Load("texture-speed.xml").loaded);
    EXPECT_FLOAT_EQ(PEGetBrushTextureRatio(), 0.4f);
    // The ratio r is clamped to 0..1. The end values follow it linearly: toPressure = 0.1 + 0.8r
    // and to = 0.2 + 0.4r. The low ends are shares of these, fromPressure = toPressure x (0.25 +
    // 0.5r) and from = to x (0.5 + 0.5r). For r = 0.5 that is 0.5 x 0.5 = 0.25 and 0.4 x 0.75 =
    // 0.3.
    struct Case {
        float given;
        float ratio, toPressure, fromPressure, to, from;
    } cases[] = {{1.5f, 1.0f, 0.9f, 0.675f, 0.6f, 0.6f}, {0.5f, 0.5f, 0.5f, 0.25f, 0.4f, 0.3f},
                 {-3.0f, 0.0f, 0.1f, 0.025f, 0.2f, 0.1f}};
    for (Case c : cases) {
        SCOPED_TRACE(c.given);
        PESetBrushTextureRatio(c.given);
        EXPECT_FLOAT_EQ(PEGetBrushTextureRatio(), c.ratio);
        SpeedValues v = ValuesOf(brushTextureSettings[0].animator);
        EXPECT_FLOAT_EQ(v.toPressure, c.toPressure);
        EXPECT_FLOAT_EQ(v.fromPressure, c.fromPressure);
        EXPECT_FLOAT_EQ(v.to, c.to);
        EXPECT_FLOAT_EQ(v.from, c.from);
        // Unlike the width and alpha sliders, this setter also writes the new end value into the
        // entry.
        EXPECT_FLOAT_EQ(brushTextureSettings[0].toValue, c.to);
    }
}

TEST_F(BrushSettings, WithoutATextureSpeedTheRatioChangesNothing)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    float ratio = speedTextureRatio;
    PESetBrushTextureRatio(0.3f);
    EXPECT_FLOAT_EQ(speedTextureRatio, ratio);
    // The getter answers zero without a texture Speed, whatever ratio the engine has stored.
    EXPECT_EQ(PEGetBrushTextureRatio(), 0.0f);
}

TEST_F(BrushSettings, TextureSwitchAngleAndAlphaModeLevelActOnTheBrush)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded); // textureModeFactor 1, rotation 0.25
    EXPECT_TRUE(PEIsBrushTextureEnable());
    PESetBrushTextureEnabled(false);
    EXPECT_FALSE(PEIsBrushTextureEnable());
    EXPECT_EQ(Brush_GetTextureModeFactor(CurrentBrush()), 0.0f);
    PESetBrushTextureEnabled(true);
    EXPECT_EQ(Brush_GetTextureModeFactor(CurrentBrush()), 1.0f);

    EXPECT_NEAR(PEGetBrushAngle(), 0.25f, 1e-6);
    PESetBrushAngle(1.0f);
    // One angle goes to both the stroke and the tap, so a tap is turned like the stroke.
    EXPECT_NEAR(Brush_GetRotation(CurrentBrush()), 1.0f, 1e-6);
    EXPECT_NEAR(Brush_GetTapRotation(CurrentBrush()), 1.0f, 1e-6);

    PESetDualBrushAlphaModeLevel(0.6f);
    // Read from the field itself, because the getter's answer also depends on the grain texture.
    EXPECT_FLOAT_EQ(CurrentBrush()->textureStrokeAlphaModeLevel, 0.6f);
    // The level counts only while a grain texture is loaded.
    EXPECT_EQ(PEGetDualBrushAlphaModeLevel(), Brush_GetTextureStrokeAlphaModeLevel(CurrentBrush()));

    ASSERT_TRUE(Load("no-renderer.xml").loaded);
    EXPECT_FALSE(PEIsBrushTextureEnable());
    EXPECT_EQ(PEGetBrushAngle(), 0.0f);
    EXPECT_EQ(PEGetDualBrushAlphaModeLevel(), 0.0f);
    // Nothing is compared after these two calls; they have to return normally when there is no
    // renderer.
    PESetBrushAngle(2.0f);
    PESetBrushTextureEnabled(true);
}

TEST_F(BrushSettings, TheBrushColourReachesTheBrushAndItsTapButNotTheirAlpha)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    // Puts a known 0.9, the top of this preset's alpha range, into the fourth component, so a
    // colour change that overwrote it would show.
    PESetBrushAlpha(1.0f);
    PESetBrushColor(0.2f, 0.4f, 0.6f);
    EXPECT_FLOAT_EQ(color[0], 0.2f);
    EXPECT_FLOAT_EQ(color[2], 0.6f);
    for (const float* c : {Brush_GetColor(CurrentBrush()), Brush_GetTapColor(CurrentBrush())}) {
        EXPECT_FLOAT_EQ(c[0], 0.2f);
        EXPECT_FLOAT_EQ(c[1], 0.4f);
        EXPECT_FLOAT_EQ(c[2], 0.6f);
        EXPECT_FLOAT_EQ(c[3], 0.9f);
    }
    // A lasso-filling preset draws white and lets the render layer tint.
    ASSERT_TRUE(Load("layer-settings.xml").loaded);
    PESetBrushColor(0.2f, 0.4f, 0.6f);
    EXPECT_FLOAT_EQ(Brush_GetColor(CurrentBrush())[0], 1.0f);
    // The engine still stores the requested colour even though the brush itself is white.
    EXPECT_FLOAT_EQ(color[0], 0.2f);
}

TEST_F(BrushSettings, EraserFlagCompositingModeAndFiltering)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    PESetBrushAsEraser(true);
    EXPECT_TRUE(PEGetBrushAsEraser());
    PESetBrushCompositingMode(3);
    EXPECT_EQ(compositingMode, 3);
    // A load starts again from the preset's own.
    ASSERT_TRUE(Load("ink.06.xml").loaded);
    EXPECT_FALSE(PEGetBrushAsEraser());
    EXPECT_EQ(compositingMode, 0);

    // The entry point takes an integer and counts only 1 as true. The usual rule that nonzero
    // means true would wrongly enable filtering for 2, -1 and 255.
    struct Case {
        int32_t given;
        bool enabled;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}, {255, false}};
    for (Case c : cases) {
        SCOPED_TRACE(c.given);
        Java_com_morvane_penolith_engine_DrawingRenderer_SetFilterEnabled(nullptr, nullptr, c.given);
        EXPECT_EQ(PEIsFilterEnabled(), c.enabled);
    }
    PESetFilterEnabled(true);
    EXPECT_TRUE(PEIsFilterEnabled());
    PESetFilterEnabled(false);
    EXPECT_FALSE(filterEnabled);
}

TEST_F(BrushSettings, PlainValuesAreStoredOrForwarded)
{
    PESetZoomSpeedExponent(0.75f);
    EXPECT_FLOAT_EQ(PEGetZoomSpeedExponent(), 0.75f);
    EXPECT_FLOAT_EQ(speedZoomExponent, 0.75f);
    PESetAlphaBrushNeedsRandom(false);
    EXPECT_FALSE(alphaBrushNeedsRandom);
    PESetBrushSpeed(321.0f);
    EXPECT_FLOAT_EQ(Brush_GetSpeed(), 321.0f);
    // Saved and restored within the test, since TearDown does not cover the time constant.
    float timeConstant = PT1_GetDefaultTimeConstant();
    PESetDefaultTimeConstant(0.125f);
    EXPECT_FLOAT_EQ(PT1_GetDefaultTimeConstant(), 0.125f);
    PESetDefaultTimeConstant(timeConstant);
}

} // namespace
