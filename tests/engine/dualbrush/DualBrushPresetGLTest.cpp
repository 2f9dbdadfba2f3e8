// Dual brush presets loaded through PELoadPreset: the alpha mode and wetness
// recorded at load and the plain, dry brush over a layer locked on render;
// the sliders the answer reports for the brush the preset ties them to; the
// taper-out layers' auxiliary modes from each brush's blend equation; and a
// wet dual brush whose strokes gather in the super layer until dried.
#include "WrappedBrushTest.h"

#include "brushes/DualBrush.h"
#include "renderer/RendererKind.h"
#include "renderer/WetPaint.h"

#include <sstream>

namespace {

using namespace wrapped_test;

class DualBrushPresetGL : public WrappedBrushTest {
protected:
    struct PresetLoadedCall {
        bool loaded = false;
        float brushAlpha = -1, strokeOpacity = -1, brushWidth = -1;
    };

    void TearDown() override
    {
        if (Layer* layer = DrawingRenderer_GetLayer(1))
            Layer_SetAlphaLockedOnRender(layer, false);
        WrappedBrushTest::TearDown();
    }

    PresetLoadedCall LoadWithAnswer(const char* name)
    {
        auto handler = RecordingHandler::Make();
        PELoadPreset(foundation::String::Make(Fixture(name)).Get(), handler.Get());
        Frame();
        PresetLoadedCall call;
        for (const std::string& line : handler->lines) {
            std::istringstream words(line);
            std::string method, loaded;
            words >> method >> loaded >> call.brushAlpha >> call.strokeOpacity >> call.brushWidth;
            call.loaded = method == "onPresetLoaded" && loaded == "true";
        }
        return call;
    }

};

TEST_F(DualBrushPresetGL, OverALayerLockedOnRenderItLoadsPlainAndDry)
{
    Layer_SetAlphaLockedOnRender(DrawingRenderer_GetLayer(1), true);
    ASSERT_TRUE(Load("dual-wet.xml"));
    DualBrush* dual = RendererKind_CurrentDualBrush();
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 0);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    EXPECT_EQ(currentAlphaMode, 2);
    EXPECT_TRUE(currentWet);
    // Unlocked, the preset's mode and wetness come back.
    Layer_SetAlphaLockedOnRender(DrawingRenderer_GetLayer(1), false);
    PESetLayerIndex(1);
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 2);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
}

TEST_F(DualBrushPresetGL, TheAnswerReadsTheBrushTheSlidersDrive)
{
    // "brush0": the mask brush's alpha 1 lies past the top of the range.
    PresetLoadedCall mask = LoadWithAnswer("dual.xml");
    ASSERT_TRUE(mask.loaded);
    EXPECT_FLOAT_EQ(mask.brushAlpha, 1.0f);
    EXPECT_FLOAT_EQ(mask.strokeOpacity, 1.0f);
    // "brush1": the colour brush's alpha 0.5 is the middle of 0.1 .. 0.9.
    PresetLoadedCall colour = LoadWithAnswer("dual-taper.xml");
    ASSERT_TRUE(colour.loaded);
    EXPECT_NEAR(colour.brushAlpha, 0.5f, 1e-6f);
    EXPECT_NEAR(colour.strokeOpacity, 0.5f, 1e-6f);
}

TEST_F(DualBrushPresetGL, TaperOutLayersFollowEachBrushsBlendEquation)
{
    ASSERT_TRUE(Load("dual-taper.xml"));
    ASSERT_NE(RendererKind_CurrentDualBrush(), nullptr);
    EXPECT_FLOAT_EQ(taperOutDistance, 12.0f);
    ASSERT_NE(brushTaperOutLayer, nullptr);
    ASSERT_NE(alphaBrushTaperOutLayer, nullptr);
    // The mask stamps meet by their maximum, the colour stamps blend.
    EXPECT_EQ(Layer_GetAuxiliaryLayer(alphaLayer), alphaBrushTaperOutLayer);
    EXPECT_EQ(alphaLayer->auxiliaryLayerBlendMode, 25);
    EXPECT_EQ(Layer_GetAuxiliaryLayer(renderLayer), brushTaperOutLayer);
    EXPECT_EQ(renderLayer->auxiliaryLayerBlendMode, 0);

    // A stroke with its tail still drawn apart, then ended, lands whole.
    Colour(0.2f, 0.7f, 0.2f);
    Stroke(10, 86, 32);
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    for (int x : {16, 48, 80})
        EXPECT_GT(PixelAt(main, x, 32).a, 0) << x;
    EXPECT_EQ(PixelAt(main, 48, 50).a, 0);
}

TEST_F(DualBrushPresetGL, WetStrokesGatherInTheSuperLayerUntilDried)
{
    ASSERT_TRUE(Load("dual-wet.xml"));
    ASSERT_TRUE(Layer_IsWet(renderLayer));
    Colour(0.8f, 0.3f, 0.1f);
    Stroke(10, 86, 32);
    Layer* main = DrawingRenderer_GetMainLayer();
    EXPECT_EQ(Layer_GetSuperlayer(renderLayer), superLayer);
    EXPECT_GT(PixelAt(LayerPixels(superLayer), 48, 32).a, 0) << "merged into the super layer";
    EXPECT_EQ(PixelAt(LayerPixels(renderLayer), 48, 32).a, 0);
    EXPECT_EQ(PixelAt(LayerPixels(main), 48, 32).a, 0) << "still wet";
    EXPECT_TRUE(PEIsMainLayerWetAndNotEmpty());

    EXPECT_TRUE(PEDryMainLayer());
    Frame();
    EXPECT_GT(PixelAt(LayerPixels(main), 48, 32).a, 0) << "dried onto the layer";
    EXPECT_EQ(PixelAt(LayerPixels(superLayer), 48, 32).a, 0);
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
}

} // namespace
