// Preset loading through PELoadPreset on the headless context: the answer
// to "onPresetLoaded", repeats and failures, the wet decision, the layer
// settings, the value-setting lists, the colour map, taper-out layers and
// shader variants.
#include "PresetTestEngine.h"

#include "api/EntryPoints.h"
#include "brushes/Brush.h"
#include "brushes/ColorMap.h"
#include "brushes/Speed.h"
#include "renderer/BrushValueSetting.h"
#include "runtime/Array.h"
#include "runtime/Layer.h"
#include "support/LogCapture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Loads preset files through the public entry point, runs the frame that carries out the queued
// load, and compares both the handler's answer and the engine's global state with the values
// expected of each fixture. Because that state outlives a load, many tests load two or more
// presets in a row to show what a later load replaces, clears or leaves alone. The order of loads
// inside a test therefore matters, and so does the path, since asking for the current path again
// is answered without loading. A few tests call the decision and arithmetic helpers directly, with
// no preset.
class PresetLoading : public PresetTestEngine {};

TEST_F(PresetLoading, ALoadAnswersLoadedWithThePresetsSettings)
{
    PresetLoadedCall call = Load("ink.03.xml");
    ASSERT_TRUE(call.called);
    EXPECT_TRUE(call.loaded);
    // Alpha setting (1.0 - 0.1) / 0.8 clamped; opacity from the layer;
    // width (1 - 0.65) / (1.75 - 0.65); multiply.
    EXPECT_FLOAT_EQ(call.brushAlpha, 1.0f);
    EXPECT_FLOAT_EQ(call.strokeOpacity, 0.8f);
    EXPECT_NEAR(call.brushWidth, 0.35f / 1.1f, 1e-5);
    EXPECT_EQ(call.compositingMode, 1);
    EXPECT_FALSE(call.dried);
    EXPECT_NE(currentRenderer, nullptr);
    // The renderer is held through a general pointer, so its deallocator is what tells that a
    // Brush was installed.
    EXPECT_EQ(rendererDeallocator, Brush_Free);
    EXPECT_NE(currentFilter, nullptr);
    EXPECT_NE(currentAnimator, nullptr);
    EXPECT_EQ(Layer_GetCompositingMode(renderLayer), 1);
    EXPECT_STREQ(loadedPreset, PresetFixture("ink.03.xml").c_str());
}

// The numeric answer fields start at -1 in PresetLoadedCall, so zeros here prove that the handler
// was answered with zeros and not simply left uncalled. A width list still holding 2 entries shows
// the repeat did not append the preset's Speeds again.
TEST_F(PresetLoading, TheSamePathTwiceAnswersZerosAndChangesNothing)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    Renderer* renderer = currentRenderer;
    Animator* animator = currentAnimator;
    PresetLoadedCall again = Load("ink.03.xml");
    ASSERT_TRUE(again.called);
    EXPECT_FALSE(again.loaded);
    EXPECT_EQ(again.brushAlpha, 0.0f);
    EXPECT_EQ(again.strokeOpacity, 0.0f);
    EXPECT_EQ(again.brushWidth, 0.0f);
    EXPECT_EQ(again.compositingMode, 0);
    EXPECT_FALSE(again.dried);
    EXPECT_EQ(currentRenderer, renderer);
    EXPECT_EQ(currentAnimator, animator);
    EXPECT_EQ(BrushValueSetting_Count(brushWidthSettings), 2);
}

// Both files fail after ink.03 is in place, and its renderer, width list and 0.65 minimum width
// must survive. The failed path still replaces the remembered one, and the taper-out layer that
// ink.03 had is gone, so a failure is not entirely without effect.
TEST_F(PresetLoading, AFailedReadKeepsThePresetAnswersZerosAndIsRemembered)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    Renderer* renderer = currentRenderer;
    LogCapture log;
    for (const char* name : {"broken.xml", "missing.xml"}) {
        SCOPED_TRACE(name);
        PresetLoadedCall call = Load(name);
        ASSERT_TRUE(call.called);
        EXPECT_FALSE(call.loaded);
        EXPECT_EQ(call.brushWidth, 0.0f);
        EXPECT_EQ(currentRenderer, renderer);
        EXPECT_EQ(BrushValueSetting_Count(brushWidthSettings), 2);
        EXPECT_FLOAT_EQ(minBrushWidth, 0.65f);
        EXPECT_STREQ(loadedPreset, PresetFixture(name).c_str());
        // A failed load sets no taper-out.
        EXPECT_EQ(brushTaperOutLayer, nullptr);
        EXPECT_EQ(Layer_GetAuxiliaryLayer(renderLayer), nullptr);
    }
    EXPECT_TRUE(log.Contains("Preset XML loading failed.\n"));
    // Asking again for the failed path answers through the repeat rule.
    PresetLoadedCall repeat = Load("missing.xml");
    EXPECT_TRUE(repeat.called);
    EXPECT_FALSE(repeat.loaded);
}

TEST_F(PresetLoading, AHandlerWithoutTheMethodIsLoggedAndTheLoadStillHappens)
{
    LogCapture log;
    foundation::Ref<SilentHandler> silent = SilentHandler::Make();
    PELoadPreset(foundation::String::Make(PresetFixture("ink.03.xml")).Get(), silent.Get());
    Frame();
    EXPECT_TRUE(log.Contains("No method \"onPresetLoaded\" found...\n"));
    EXPECT_EQ(rendererDeallocator, Brush_Free);
}

TEST_F(PresetLoading, TheHandlerIsReleasedOnceAnswered)
{
    // The flag is shared with the handler, so it can still be read after the handler is gone.
    // Leaving the inner block drops the test's own reference; from then until the frame, only the
    // queued load keeps the handler alive.
    std::shared_ptr<bool> gone;
    {
        foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
        gone = handler->deallocated;
        PELoadPreset(foundation::String::Make(PresetFixture("ink.03.xml")).Get(), handler.Get());
    }
    EXPECT_FALSE(*gone); // queued: the engine holds it
    Frame();
    EXPECT_TRUE(*gone);
}

// The directory is cut first: in a.b/ink.02.xml the dot of a.b plays no part and ink remains.
// Cutting at the first dot, not the last, is what gives two sizes such as watercolor.03 and
// watercolor.06 one name. A path ending in a slash, or a name starting with a dot, yields the
// empty string.
TEST_F(PresetLoading, TheBaseNameIsTheLastPartCutBeforeItsFirstDot)
{
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {{"xmls/watercolor.03.xml", "watercolor"}, {"xmls/watercolor.06.xml", "watercolor"},
                 {"pencil.xml", "pencil"},                 {"a.b/ink.02.xml", "ink"},
                 {"xmls/noextension", "noextension"},      {"xmls/", ""},
                 {".hidden.xml", ""}};
    for (Case c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PresetLoading_BaseName(c.path), c.base);
    }
}

TEST_F(PresetLoading, TheDryDecisionFollowsWetnessAndBaseNames)
{
    struct Case {
        bool newWet;
        bool renderLayerWet;
        const char* previous;
        const char* path;
        bool mustDry;
    } cases[] = {
        {false, false, "xmls/ink.03.xml", "xmls/ink.06.xml", true},
        {false, true, "xmls/watercolor.03.xml", "xmls/watercolor.06.xml", true},
        {true, false, "xmls/ink.03.xml", "xmls/watercolor.03.xml", false},
        {true, true, nullptr, "xmls/watercolor.03.xml", true},
        {true, true, "xmls/watercolor.03.xml", "xmls/watercolor.06.xml", false},
        {true, true, "xmls/pastel.02.xml", "xmls/pastel.05.xml", false},
        {true, true, "xmls/pastel.02.xml", "xmls/watercolor.02.xml", true},
    };
    for (Case c : cases) {
        SCOPED_TRACE(std::string(c.previous ? c.previous : "(none)") + " -> " + c.path);
        EXPECT_EQ(PresetLoading_MustDry(c.newWet, c.renderLayerWet, c.previous, c.path), c.mustDry);
    }
}

TEST_F(PresetLoading, WetPaintStaysForAnotherSizeOfTheSameToolAndIsDriedOtherwise)
{
    ASSERT_TRUE(Load("watercolor.03.xml").loaded);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
    EXPECT_EQ(wetMode, 1);
    // Without this mark the layer counts as empty and the gouache load below would answer not
    // dried, as NothingToDryAnswersNotDried shows.
    Layer_SetEmpty(renderLayer, false); // paint waits on the canvas

    PresetLoadedCall sameTool = Load("watercolor.06.xml");
    EXPECT_TRUE(sameTool.loaded);
    EXPECT_FALSE(sameTool.dried);

    PresetLoadedCall otherTool = Load("gouache.03.xml");
    EXPECT_TRUE(otherTool.loaded);
    EXPECT_TRUE(otherTool.dried);

    Layer_SetEmpty(renderLayer, false); // the gouache paints too
    PresetLoadedCall dry = Load("ink.03.xml");
    EXPECT_TRUE(dry.dried);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
}

TEST_F(PresetLoading, NothingToDryAnswersNotDried)
{
    ASSERT_TRUE(Load("watercolor.03.xml").loaded);
    PresetLoadedCall call = Load("gouache.03.xml");
    EXPECT_TRUE(call.loaded);
    EXPECT_FALSE(call.dried);
}

TEST_F(PresetLoading, DryAutoWithATimerBecomesWetAndKeepsTheTimer)
{
    // The timer decides the mode: with 2.0 the preset ends in mode 1, while dryauto.xml ends in
    // mode 3 and must also reset the timer left by this load.
    ASSERT_TRUE(Load("dryauto-timer.xml").loaded);
    EXPECT_EQ(wetMode, 1);
    EXPECT_FLOAT_EQ(dryAutoTimer, 2.0f);
    EXPECT_FLOAT_EQ(PEGetAutoDryTimer(), 2.0f);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
    // The file's Speed raises the maximum speed; the coefficient is its own.
    EXPECT_FLOAT_EQ(PEGetMagicLineSpeed(), 0.25f * 3000.0f);

    ASSERT_TRUE(Load("dryauto.xml").loaded);
    EXPECT_EQ(wetMode, 3);
    EXPECT_FLOAT_EQ(dryAutoTimer, 0.0f);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
}

// Mode 2 leaves the layer dry at load time, yet opacity 0.3 and compositing mode 2 are already in
// force, so these settings do not wait for the layer to become wet.
TEST_F(PresetLoading, AutoWetOnADryCanvasAppliesThePresetsLayerSettingsAtOnce)
{
    PresetLoadedCall call = Load("auto-wet.xml");
    ASSERT_TRUE(call.loaded);
    EXPECT_EQ(wetMode, 2);
    EXPECT_FALSE(useDrySettings);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), 0.3f);
    EXPECT_EQ(compositingMode, 2);
    EXPECT_EQ(call.compositingMode, 2);
}

// Two opacities are at work: the layer keeps 0.005, while the answer is raised to 0.05, the lower
// end of the preset's range. Grain slot 0 holds the brush grain and slot 1 the paper grain, each
// with its own texture list.
TEST_F(PresetLoading, LayerSettingsReachTheRenderLayerAndTheEngineState)
{
    PresetLoadedCall call = Load("layer-settings.xml");
    ASSERT_TRUE(call.loaded);
    EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), 0.005f);
    // The answer clamps the opacity into the preset's range, and
    // alphaDynamicSetting "layer" reports it as the brush alpha too.
    EXPECT_FLOAT_EQ(call.strokeOpacity, 0.05f);
    EXPECT_FLOAT_EQ(call.brushAlpha, 0.05f);
    EXPECT_EQ(call.compositingMode, 2);
    EXPECT_FALSE(Layer_IsWet(renderLayer));

    EXPECT_STREQ(Layer_GetGrainFileName(renderLayer, 0), "grains/only.png");
    EXPECT_FLOAT_EQ(Layer_GetGrainFactor(renderLayer, 0), 0.4f);
    EXPECT_FLOAT_EQ(Layer_GetGrainGamma(renderLayer, 0), 1.5f);
    EXPECT_EQ(Layer_GetGrainMode(renderLayer, 0), 1);
    EXPECT_STREQ(Layer_GetGrainFileName(renderLayer, 1), "papers/one.png");
    EXPECT_FLOAT_EQ(Layer_GetGrainFactor(renderLayer, 1), 0.6f);
    EXPECT_FLOAT_EQ(Layer_GetGrainGamma(renderLayer, 1), 2.0f);
    EXPECT_FLOAT_EQ(Layer_GetGrainPower(renderLayer), 3.0f);
    EXPECT_FLOAT_EQ(Layer_GetGrainFactor(renderLayer, 2), 0.7f);
    ASSERT_NE(brushTextures, nullptr);
    EXPECT_EQ(Array_Length(brushTextures), 1u);
    ASSERT_NE(paperTextures, nullptr);
    EXPECT_EQ(Array_Length(paperTextures), 1u);

    EXPECT_FLOAT_EQ(darkenEdgesSize, 4.0f);
    EXPECT_STREQ(darkenEdgesNoiseFile, "noise.png");
    EXPECT_TRUE(needsDarkenEdges1);
    EXPECT_FLOAT_EQ(darkenEdgesOpacity1, 0.3f);
    EXPECT_EQ(darkenEdgesNoiseFile1, nullptr);
    EXPECT_TRUE(needsFilling);
    EXPECT_EQ(alphaDynamicSetting, 1);
    EXPECT_FALSE(toolAsEraser);

    // A preset without grains leaves none behind.
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    EXPECT_EQ(brushTextures, nullptr);
    EXPECT_EQ(Layer_GetGrainFileName(renderLayer, 0), nullptr);
    EXPECT_EQ(Layer_GetGrainFileName(renderLayer, 1), nullptr);
    EXPECT_FLOAT_EQ(Layer_GetGrainPower(renderLayer), 1.0f);
}

TEST_F(PresetLoading, AWetRenderLayerTakesNoPaperGrain)
{
    ASSERT_TRUE(Load("watercolor.03.xml").loaded);
    EXPECT_EQ(Layer_GetGrainFileName(renderLayer, 1), nullptr);
}

TEST_F(PresetLoading, ValueListsRecordAtMostTwoBrushSpeedsOfEachKey)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    // The cast is valid only because ink.03 installs a Brush; the detour through void* is needed
    // since the two types are unrelated to the compiler.
    auto* pen = static_cast<Brush*>(static_cast<void*>(currentRenderer));
    ASSERT_EQ(BrushValueSetting_Count(brushWidthSettings), 2);
    // An entry with a null animator ends the list, so two recorded Speeds need a third slot that
    // stays empty.
    EXPECT_EQ(brushWidthSettings[2].animator, nullptr);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, 2.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].toValue, 10.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromPressureValue, 1.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].toPressureValue, 8.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].startValue, 4.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].tapValue, 6.0f);
    EXPECT_FLOAT_EQ(brushWidthSettings[1].toValue, 4.0f);
    EXPECT_EQ(Speed_GetObject(brushWidthSettings[0].animator), pen);

    ASSERT_EQ(BrushValueSetting_Count(brushAlphaSettings), 2);
    EXPECT_FLOAT_EQ(brushAlphaSettings[0].fromValue, 0.5f);
    EXPECT_FLOAT_EQ(brushAlphaSettings[1].toValue, 0.3f);
    EXPECT_FLOAT_EQ(brushAlphaSettings[0].tapValue, 1.0f);
    EXPECT_EQ(brushTextureSettings[0].animator, nullptr);

    // Every width Speed counts for the taper-out, recorded or not.
    EXPECT_FLOAT_EQ(taperOutDistance, 40.0f);
}

TEST_F(PresetLoading, ALoneTextureSpeedFillsOnlyTheTextureEntry)
{
    ASSERT_TRUE(Load("texture-speed.xml").loaded);
    EXPECT_EQ(BrushValueSetting_Count(brushWidthSettings), 0);
    EXPECT_EQ(BrushValueSetting_Count(brushAlphaSettings), 0);
    ASSERT_NE(brushTextureSettings[0].animator, nullptr);
    EXPECT_FLOAT_EQ(brushTextureSettings[0].toValue, 0.2f);
}

// The two setter calls at the end carry no expectation of their own; they exercise the recorded
// lists, which must hold nothing but Speeds that drive a brush.
TEST_F(PresetLoading, SpeedsDrivingSomethingOtherThanABrushAreNotRecorded)
{
    ASSERT_TRUE(Load("speed-on-filter.xml").loaded);
    ASSERT_EQ(BrushValueSetting_Count(brushWidthSettings), 1);
    EXPECT_FLOAT_EQ(brushWidthSettings[0].toValue, 3.0f);
    EXPECT_EQ(BrushValueSetting_Count(brushAlphaSettings), 0);
    // The brush settings then touch only the brush's own Speed.
    PESetBrushWidth(1.0f, false);
    PESetBrushAlpha(1.0f);
}

TEST_F(PresetLoading, APresetWithoutRendererReportsDefaultRangesAndNoAlpha)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    PresetLoadedCall call = Load("no-renderer.xml");
    ASSERT_TRUE(call.loaded);
    EXPECT_EQ(currentRenderer, nullptr);
    EXPECT_EQ(currentAnimator, nullptr);
    EXPECT_EQ(currentFilter, nullptr);
    EXPECT_EQ(BrushValueSetting_Count(brushWidthSettings), 0);
    EXPECT_EQ(call.brushAlpha, 0.0f);
    EXPECT_FLOAT_EQ(call.strokeOpacity, 0.5f);
    // 0.1667 is 0.8 / 4.8, what a width of 1 gives in a range from 0.2 to 5.
    EXPECT_NEAR(call.brushWidth, 0.1667f, 5e-5);
}

// A range whose ends are equal would divide by zero; the answer has to be 0 instead of the NaN or
// infinity that the host would otherwise receive as a setting.
TEST_F(PresetLoading, ZeroRangesAnswerFiniteSettings)
{
    PresetLoadedCall call = Load("zero-ranges.xml");
    ASSERT_TRUE(call.loaded);
    EXPECT_TRUE(std::isfinite(call.brushAlpha));
    EXPECT_TRUE(std::isfinite(call.strokeOpacity));
    EXPECT_TRUE(std::isfinite(call.brushWidth));
    EXPECT_EQ(call.brushWidth, 0.0f);
    EXPECT_EQ(call.brushAlpha, 0.0f);
    // "brush0" reports the brush alpha as the opacity.
    EXPECT_EQ(call.strokeOpacity, 0.0f);
}

// The result is (value - minimum) / (maximum - minimum), with 0 for an empty range or a value that
// is not finite. A reversed range is not refused: (0.5 - 1) / (0 - 1) gives 0.5.
TEST_F(PresetLoading, SettingForValueGuardsItsRange)
{
    EXPECT_FLOAT_EQ(PresetLoading_SettingForValue(1.0f, 0.2f, 5.0f), 0.8f / 4.8f);
    EXPECT_EQ(PresetLoading_SettingForValue(1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(PresetLoading_SettingForValue(INFINITY, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(PresetLoading_SettingForValue(NAN, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(PresetLoading_SettingForValue(0.5f, 1.0f, 0.0f), 0.5f);
}

TEST_F(PresetLoading, TheColourMapIsKeptOnlyForABrushThatPicksUpWetColour)
{
    const float paint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    auto stored = [] {
        float colour[4];
        ColorMap_GetColor(PointMake(1.0f, 1.0f), colour);
        return colour[0];
    };
    ASSERT_TRUE(ColorMap_SetBytes(0, 0, 1, 1, paint));
    ASSERT_TRUE(Load("watercolor.03.xml").loaded); // mixRateIn 0.3
    EXPECT_FLOAT_EQ(stored(), 0.25f);
    ASSERT_TRUE(Load("ink.03.xml").loaded); // mixRateIn 0
    EXPECT_NE(stored(), 0.25f);
}

TEST_F(PresetLoading, TaperOutLayersFollowTheLongestEndDistance)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    // (40 + 1.75 x 10 + 2) x scale 1, bounded by the 64 x 48 render layer.
    ASSERT_NE(brushTaperOutLayer, nullptr);
    // 40 is the taper-out distance, 1.75 the largest width factor and 10 the width the first Speed
    // reaches: 40 + 17.5 + 2 = 59.5, cut to 59 and still inside the layer's 64. The same length
    // exceeds 48, so the height is the layer's own.
    EXPECT_FLOAT_EQ(Layer_GetWidth(brushTaperOutLayer), 59.0f);
    EXPECT_FLOAT_EQ(Layer_GetHeight(brushTaperOutLayer), 48.0f);
    EXPECT_EQ(Layer_GetAuxiliaryLayer(renderLayer), brushTaperOutLayer);
    EXPECT_EQ(renderLayer->auxiliaryLayerBlendMode, 0);
    EXPECT_EQ(alphaBrushTaperOutLayer, nullptr);

    // A GL_MAX brush keeps the stroke's maximum in its taper-out layer.
    ASSERT_TRUE(Load("layer-settings.xml").loaded);
    ASSERT_NE(brushTaperOutLayer, nullptr);
    EXPECT_FLOAT_EQ(Layer_GetWidth(brushTaperOutLayer), 8.0f);
    EXPECT_EQ(renderLayer->auxiliaryLayerBlendMode, 25);

    // After ink.06 there is no taper-out, so both the layer and the render layer's link to it must
    // go; a link left behind would point at a discarded layer.
    ASSERT_TRUE(Load("ink.06.xml").loaded);
    EXPECT_EQ(brushTaperOutLayer, nullptr);
    EXPECT_EQ(Layer_GetAuxiliaryLayer(renderLayer), nullptr);
}

TEST_F(PresetLoading, EachLoadBuildsTwelveShaderVariants)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    ASSERT_NE(brushShaders, nullptr);
    EXPECT_EQ(Array_Length(brushShaders), 12u);
    Array* first = brushShaders;
    ASSERT_TRUE(Load("ink.06.xml").loaded);
    EXPECT_NE(brushShaders, first);
    EXPECT_EQ(Array_Length(brushShaders), 12u);
}

// Forgetting the path matters for the last step: had it been kept, loading ink.03 again would be
// answered as a repeat with loaded false.
TEST_F(PresetLoading, ANewSurfaceForgetsThePresetAndItsLists)
{
    ASSERT_TRUE(Load("ink.03.xml").loaded);
    PEOnSurfaceCreated();
    EXPECT_EQ(loadedPreset, nullptr);
    EXPECT_EQ(BrushValueSetting_Count(brushWidthSettings), 0);
    EXPECT_EQ(brushTaperOutLayer, nullptr);
    // The settings find no Speed left to write into.
    PESetBrushWidth(0.5f, false);
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    EXPECT_TRUE(Load("ink.03.xml").loaded);
}

// Load would prepend the fixture directory, so the paths are queued directly, in the form
// xmls/ink.01.xml. A new handler for each file keeps one load's answer from being taken for the
// next one's.
TEST_F(PresetLoading, TheShippedPresetsLoadThroughTheirAssetNames)
{
    for (const char* tool : {"pencil", "ink", "marker"}) {
        for (int size = 1; size <= 3; ++size) {
            char path[64];
            std::snprintf(path, sizeof path, "xmls/%s.%02d.xml", tool, size);
            SCOPED_TRACE(path);
            foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
            PELoadPreset(foundation::String::Make(path).Get(), handler.Get());
            Frame();
            PresetLoadedCall call = PresetLoadedCall_Parse(*handler);
            ASSERT_TRUE(call.called);
            EXPECT_TRUE(call.loaded);
            EXPECT_EQ(rendererDeallocator, Brush_Free);
            EXPECT_NE(currentFilter, nullptr);
            EXPECT_GE(BrushValueSetting_Count(brushWidthSettings), 1);
            EXPECT_NEAR(call.brushWidth, (1.0f - minBrushWidth) / (maxBrushWidth - minBrushWidth), 1e-5);
            EXPECT_GE(call.strokeOpacity, minOpacity);
            EXPECT_LE(call.strokeOpacity, maxOpacity);
        }
    }
}

// A refused path differs from a failed read: nothing is answered at all, so the recorded lines are
// checked directly. The frame is run first so that a wrongly queued load would have had its chance
// to answer.
TEST_F(PresetLoading, APathThatIsNoStringIsRefused)
{
    LogCapture log;
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    PELoadPreset(nullptr, handler.Get());
    Frame();
    EXPECT_TRUE(log.Contains("LoadPreset: refused a path that is no string\n"));
    EXPECT_TRUE(handler->lines.empty());
}

} // namespace
