// Where a finished stroke goes and how wet paint dries, through the public
// functions on the headless context: dry strokes land on the main layer in
// the frame that ends them, wet ones wait for PEDryMainLayer, and wet mode 3
// dries a super-layer stroke with a rim darker than its centre.
#include "StrokeTestSupport.h"

#include "api/PenolithEngine.h"
#include "brushes/ColorMap.h"
#include "renderer/PresetLoading.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace stroke_test;

const float Blue[3] = {0.1f, 0.2f, 0.9f};

// A Brush freed through another deallocator counts as a renderer of a kind
// that merges its wet strokes into the super layer.
void FreeAsSuperLayerRenderer(void* renderer)
{
    Brush_Free(renderer);
}

class StrokeCommit : public StrokeTest {
protected:
    void TearDown() override
    {
        wetMode = 0;
        currentRendererIsDual = false;
        darkenEdgesOpacity = darkenEdgesOpacity1 = 1.0f;
        darkenEdgesSize = 1.0f;
        darkenEdgesBlurSize = 0.0f;
        darkenEdgesMode = darkenEdgesMode1 = 1;
        darkenEdgesSize1 = 1.0f;
        darkenEdgesBlurSize1 = 0.0f;
        darkenEdgesBlurMultiplier = darkenEdgesBlurMultiplier1 = 1;
        needsDarkenEdges1 = false;
        if (renderLayer)
            Layer_SetWet(renderLayer, false);
        ColorMap_Clear();
        StrokeTest::TearDown();
    }

    void HorizontalStroke(float x0, float x1, float y)
    {
        PEOnTouchBegan(x0, y, 1000);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            PEOnTouchMoved(x0 + (x1 - x0) * i / 6, y, 1000 + 16 * i);
            Frame();
        }
        PEOnTouchEnded(x1, y, 1200);
        Frame();
    }

    // A wet mode 3 stroke of a renderer that merges into the super layer.
    void WetModeThreeStroke()
    {
        if (currentRenderer && rendererDeallocator)
            rendererDeallocator(currentRenderer); // the previous case's
        currentRenderer = nullptr;
        Brush* brush = InstallBrush(16.0f, Blue);
        rendererDeallocator = FreeAsSuperLayerRenderer;
        currentRendererIsDual = true; // the render layer set-up then composites over the super layer
        // A dual renderer is given no engine colour: it paints its own.
        for (int i = 0; i < 3; ++i)
            Brush_GetColor(brush)[i] = Brush_GetTapColor(brush)[i] = Blue[i];
        wetMode = 3;
        Layer_SetWet(renderLayer, true);
        HorizontalStroke(20, 70, 32);
        Frame(); // the darkening queued by the commit runs in the next drain
    }

    static int CoveredPixels(const std::vector<uint8_t>& pixels)
    {
        int covered = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            covered += pixels[i] > 0 ? 1 : 0;
        return covered;
    }

    static int Luma(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * ViewWidth + x) * 4];
        return p[0] + p[1] + p[2];
    }
};

TEST_F(StrokeCommit, ADryStrokeLandsOnTheMainLayerInTheFrameThatEndsIt)
{
    InstallBrush(6.0f, Blue);
    HorizontalStroke(10, 50, 30);

    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    for (int x = 14; x <= 46; x += 8)
        EXPECT_GT(AlphaAt(main, ViewWidth, x, 30), 200) << x;
    EXPECT_EQ(AlphaAt(main, ViewWidth, 30, 5), 0);
    EXPECT_EQ(CoveredPixels(LayerPixels(renderLayer)), 0);
    EXPECT_EQ(currentLayer, DrawingRenderer_GetMainLayer());
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_FALSE(PEDryMainLayer());
}

TEST_F(StrokeCommit, ACommittedStrokeIsOneUndoStep)
{
    InstallBrush(6.0f, Blue);
    HorizontalStroke(10, 50, 30);
    ASSERT_GT(AlphaAt(LayerPixels(DrawingRenderer_GetMainLayer()), ViewWidth, 30, 30), 200);
    PEUndo();
    Frame();
    EXPECT_EQ(CoveredPixels(LayerPixels(DrawingRenderer_GetMainLayer())), 0);
    PERedo();
    Frame();
    EXPECT_GT(AlphaAt(LayerPixels(DrawingRenderer_GetMainLayer()), ViewWidth, 30, 30), 200);
}

TEST_F(StrokeCommit, AWetStrokeStaysWetUntilTheMainLayerIsDried)
{
    InstallBrush(6.0f, Blue);
    wetMode = 1;
    Layer_SetWet(renderLayer, true);
    HorizontalStroke(10, 50, 30);
    Frame();

    EXPECT_EQ(CoveredPixels(LayerPixels(DrawingRenderer_GetMainLayer())), 0);
    EXPECT_GT(AlphaAt(LayerPixels(renderLayer), ViewWidth, 30, 30), 200);
    EXPECT_TRUE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_TRUE(PEIsMainLayerWet());
    EXPECT_FALSE(PEDryMainLayerUsesEdgeDarkening()); // a Brush keeps no super layer

    EXPECT_TRUE(PEDryMainLayer());
    Frame();
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    EXPECT_GT(AlphaAt(main, ViewWidth, 30, 30), 200);
    EXPECT_EQ(AlphaAt(main, ViewWidth, 30, 5), 0);
    EXPECT_EQ(CoveredPixels(LayerPixels(renderLayer)), 0);
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_FALSE(PEDryMainLayer());
}

TEST_F(StrokeCommit, ADirtyColourMapAloneIsClearedByDrying)
{
    const float paint[4] = {0.5f, 0.2f, 0.1f, 1.0f};
    ColorMap_BlendColor(PointMake(20, 20), 8.0f, paint, 0);
    ASSERT_FALSE(PEIsColorMapClean());
    EXPECT_TRUE(PEIsMainLayerWet());
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_TRUE(PEDryMainLayer());
    EXPECT_TRUE(PEIsColorMapClean());
    EXPECT_FALSE(PEDryMainLayer());
}

TEST_F(StrokeCommit, TheSecondOpacityAtZeroTurnsDarkeningOff)
{
    InstallBrush(8.0f, Blue);
    rendererDeallocator = FreeAsSuperLayerRenderer;
    Layer_SetWet(renderLayer, true);
    wetMode = 1;
    HorizontalStroke(10, 50, 30);
    ASSERT_TRUE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_TRUE(PEDryMainLayerUsesEdgeDarkening());
    PESetDarkenEdgesOpacity(1, 0.0f);
    EXPECT_FALSE(PEDryMainLayerUsesEdgeDarkening());
    PESetDarkenEdgesOpacity(1, 1.0f);
    EXPECT_TRUE(PEDryMainLayerUsesEdgeDarkening());
}

TEST_F(StrokeCommit, WetModeThreeDriesWithEdgesDarkerThanTheCentre)
{
    darkenEdgesSize = 1.0f;
    darkenEdgesBlurSize = 0.0f;
    darkenEdgesMode = 1;
    WetModeThreeStroke();

    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    EXPECT_EQ(CoveredPixels(LayerPixels(renderLayer)), 0);
    EXPECT_EQ(CoveredPixels(LayerPixels(superLayer)), 0);

    // A profile across the stroke at x = 45: the covered rows, then the
    // colour at the rim against the colour at the centre.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < ViewHeight; ++y) {
        if (AlphaAt(main, ViewWidth, 45, y) > 128) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0);
    ASSERT_GT(bottom - top, 8) << "the stroke is too thin to show a rim";
    int centre = Luma(main, 45, (top + bottom) / 2);
    int rim = std::min(Luma(main, 45, top + 1), Luma(main, 45, bottom - 1));
    EXPECT_LT(rim, centre - 30) << "rim " << rim << " centre " << centre;
    // The rim keeps the paint's hue: darker, not another colour.
    EXPECT_GT(main[(static_cast<size_t>(top + 1) * ViewWidth + 45) * 4 + 2], 150);

    // The stroke, its merge and its darkening are one undo step.
    PEUndo();
    Frame();
    EXPECT_EQ(CoveredPixels(LayerPixels(DrawingRenderer_GetMainLayer())), 0);
    EXPECT_EQ(CoveredPixels(LayerPixels(superLayer)), 0);
}

// Widths, blurs and the second set: every shape dries all the paint onto the
// main layer with a rim no lighter than the centre.
TEST_F(StrokeCommit, EveryDarkeningShapeDriesThePaintWithARim)
{
    struct Case {
        float size0;
        bool second;
        float size1;
        float blur0;
        float blur1;
        int32_t multiplier;
    } cases[] = {
        {0.0f, false, 0.0f, 0.0f, 0.0f, 1}, // the rim of the seed alone
        {2.0f, false, 0.0f, 0.49f, 0.0f, 1}, // too small a blur blurs nothing
        {1.0f, false, 0.0f, 0.5f, 0.0f, 2},
        {3.0f, true, 5.0f, 1.0f, 0.5f, 1}, // the sets are exchanged
        {2.0f, true, 0.0f, 0.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size0 << "/" << c.second << "/" << c.size1 << "/" << c.blur0);
        darkenEdgesSize = c.size0;
        needsDarkenEdges1 = c.second;
        darkenEdgesSize1 = c.size1;
        darkenEdgesBlurSize = c.blur0;
        darkenEdgesBlurSize1 = c.blur1;
        darkenEdgesBlurMultiplier = c.multiplier;
        Layer_EraseAll(DrawingRenderer_GetMainLayer());
        WetModeThreeStroke();
        EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
        EXPECT_EQ(CoveredPixels(LayerPixels(superLayer)), 0);
        std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
        EXPECT_GT(AlphaAt(main, ViewWidth, 45, 32), 200);
        int top = -1;
        for (int y = 0; y < ViewHeight && top < 0; ++y)
            if (AlphaAt(main, ViewWidth, 45, y) > 128)
                top = y;
        ASSERT_GE(top, 0);
        EXPECT_LE(Luma(main, 45, top + 1), Luma(main, 45, 32));
    }
}

} // namespace
