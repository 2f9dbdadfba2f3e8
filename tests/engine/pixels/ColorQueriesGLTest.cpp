// The colour picker and the colour-mixing switches through the public
// functions on the headless context: the blend of each layer's GL factors
// over the paper, hidden and empty layers left out, positions outside the
// document, and the switches for brush and other renderers.
#include "PixelsTestEngine.h"

#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "brushes/Smudge.h"

#include <cstring>

namespace {

class ColorQueries : public PixelsTest {
protected:
    void TearDown() override
    {
        PESetColorMixEnabled(true); // the module's default, for the next test
        PixelsTest::TearDown();
    }

    // The four floats of the last "onColorReady" answer.
    std::vector<float> LastColour() const
    {
        if (answers.empty() || answers.back().bytes.size() != 4 * sizeof(float))
            return {};
        std::vector<float> colour(4);
        std::memcpy(colour.data(), answers.back().bytes.data(), 4 * sizeof(float));
        return colour;
    }

    void ExpectEachBlend(float x, float y);

    std::vector<float> PickAt(float x, float y)
    {
        PEGetColorAtPoint(x, y, handler.Get());
        Frame();
        return LastColour();
    }
};

// Picks over a paper of grey 0.5 under a layer of (0.2, 0.4, 0, 0.5)
// premultiplied, with each of the three plain blends, at a point inside the
// document; a hidden and an empty layer above change nothing.
void ColorQueries::ExpectEachBlend(float x, float y)
{
    struct Case {
        const char* name;
        GLenum source, destination;
        float expected[4];
    };
    const Case cases[] = {
        {"normal", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {0.45f, 0.65f, 0.25f, 1.0f}},
        {"multiply", GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, {0.35f, 0.45f, 0.25f, 1.0f}},
        {"screen", GL_ONE, GL_ONE_MINUS_SRC_COLOR, {0.6f, 0.7f, 0.5f, 1.0f}},
    };
    Paint(Layers_Get(0), 0, 0, Width, Height, 0.5f, 0.5f, 0.5f, 1.0f);
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.2f, 0.4f, 0.0f, 0.5f);
    PEAddLayer(false);
    PEAddLayer(false);
    Frame();
    Paint(Layers_Get(2), 0, 0, Width, Height, 1, 0, 0, 1);
    Layer_SetHidden(Layers_Get(2), true);
    Layer_SetBlendSrcFactor(Layers_Get(3), GL_ONE);
    Layer_SetBlendDstFactor(Layers_Get(3), GL_ZERO); // would replace everything if it were drawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer_SetBlendSrcFactor(Layers_Get(1), c.source);
        Layer_SetBlendDstFactor(Layers_Get(1), c.destination);
        std::vector<float> colour = PickAt(x, y);
        ASSERT_EQ(colour.size(), 4u);
        // 8-bit layers: each component is within a step or two of 1/255.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(colour[k], c.expected[k], 0.01f) << k;
    }
}

TEST_F(ColorQueries, EachLayerBlendsWithItsOwnFactorsOverThePaper)
{
    ExpectEachBlend(20, 20);
}

TEST_F(ColorQueries, OnePixelLayersBlendAlike)
{
    // The 3 x 3 mean is cut to a layer smaller than its block.
    PEOnSurfaceCreated();
    PEOnSurfaceChanged(1, 1, 1.0f, 1.0f);
    PESetScreenSize(1, 1, 1.0f, 1.0f);
    Frame();
    ASSERT_EQ(Layer_GetWidth(Layers_Get(0)), 1.0f);
    ExpectEachBlend(0, 0);
}

TEST_F(ColorQueries, PositionsOutsideTheDocumentReadTheNearestEdge)
{
    Paint(Layers_Get(0), 0, Height / 2, Width, Height / 2, 0, 1, 0, 1); // the top half
    Paint(Layers_Get(0), 0, 0, Width, Height / 2, 0, 0, 1, 1);
    struct Case {
        float x, y;
        float green, blue;
    };
    const Case cases[] = {
        {-10, 5, 1, 0},            // left of the document: column 0
        {5, -30, 1, 0},            // above: the top row
        {5, Height + 40.0f, 0, 1}, // below: the bottom row, not a wrapped-round top
        {Width + 10.0f, Height - 2.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        std::vector<float> colour = PickAt(c.x, c.y);
        ASSERT_EQ(colour.size(), 4u);
        EXPECT_NEAR(colour[1], c.green, 0.01f);
        EXPECT_NEAR(colour[2], c.blue, 0.01f);
    }
}

TEST_F(ColorQueries, HandlerWithoutTheMethodIsLoggedAndNoneSendsNothing)
{
    auto silent = SilentHandler::Make();
    LogCapture log;
    PEGetColorAtPoint(1, 1, silent.Get());
    PEGetColorAtPoint(1, 1, nullptr);
    Frame();
    EXPECT_EQ(log.Count("No method \"onColorReady\" found...\n"), 1);
    EXPECT_EQ(log.Count("New event: GetColorAtPoint\n"), 2);
}

TEST_F(ColorQueries, MixingSwitchesAnswerForABrushOnly)
{
    PESetColorMixEnabled(true);
    EXPECT_FALSE(PEIsColorMixEnabled()) << "no renderer";
    EXPECT_FALSE(PEHasColorMixDefinition());

    Brush* brush = Brush_Alloc();
    ASSERT_NE(brush, nullptr);
    Brush_SetHasColorMix(brush, true);
    Brush_SetMixRateIn(brush, 0.5f);
    currentRenderer = reinterpret_cast<Renderer*>(brush);
    rendererDeallocator = Brush_Free;
    EXPECT_TRUE(PEIsColorMixEnabled());
    EXPECT_TRUE(PEHasColorMixDefinition());
    PESetColorMixEnabled(false);
    EXPECT_FALSE(PEIsColorMixEnabled());
    EXPECT_TRUE(PEHasColorMixDefinition()) << "the preset still defines mixing";
    Brush_SetHasColorMix(brush, false);
    EXPECT_FALSE(PEHasColorMixDefinition());
    Brush_Free(brush);

    // A dual brush mixes through its colour brush, not its mask brush.
    DualBrush* dual = DualBrush_Alloc();
    ASSERT_NE(dual, nullptr);
    Brush_SetHasColorMix(DualBrush_GetBrush(dual), true);
    Brush_SetMixRateIn(DualBrush_GetBrush(dual), 0.5f);
    currentRenderer = reinterpret_cast<Renderer*>(dual);
    rendererDeallocator = DualBrush_Free;
    PESetColorMixEnabled(true);
    EXPECT_TRUE(PEIsColorMixEnabled());
    EXPECT_TRUE(PEHasColorMixDefinition());
    Brush_SetHasColorMix(DualBrush_GetBrush(dual), false);
    Brush_SetHasColorMix(DualBrush_GetAlphaBrush(dual), true);
    Brush_SetMixRateIn(DualBrush_GetAlphaBrush(dual), 0.5f);
    EXPECT_FALSE(PEHasColorMixDefinition());
    DualBrush_Free(dual);

    Smudge* smudge = Smudge_Alloc();
    ASSERT_NE(smudge, nullptr);
    currentRenderer = reinterpret_cast<Renderer*>(smudge);
    rendererDeallocator = Smudge_Free;
    PESetColorMixEnabled(true);
    EXPECT_FALSE(PEIsColorMixEnabled()) << "a smudge does not mix";
    EXPECT_FALSE(PEHasColorMixDefinition());
}

} // namespace
