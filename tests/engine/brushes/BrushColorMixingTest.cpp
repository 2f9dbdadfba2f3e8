// The brush's side of wet paint on the real colour map: the deposit ring
// and its delay, the pick-up period, the first pick, the return toward the
// brush colour, and what stamping itself deposits.
#include "brushes/Brush.h"
#include "brushes/BrushColorMixing.h"
#include "brushes/ColorMap.h"
#include "StampingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace stamping_test;

namespace {

using Cell = std::array<float, 4>;

Cell CellAt(int x, int y)
{
    Cell c;
    ColorMap_GetColor(PointMake(x * 4.0f + 1, y * 4.0f + 1), c.data());
    return c;
}

class BrushColorMixingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ColorMap_Init(PointMake(800, 400), ColorMap_DefaultScale); // 200 x 100 cells
        brush = MakeBrush(20, 0.05f);
        ASSERT_NE(brush, nullptr);
        Brush_SetMixRateIn(brush, 0.5f);
        Brush_SetMixStampScale(brush, 1.0f);
    }
    void TearDown() override
    {
        FreeBrush(brush);
        ColorMap_DeInit();
    }
    // A deposit of diameter 2 (one cell) into cell (x, 0).
    void Write(int x, const Cell& colour)
    {
        Brush_WriteColorMap(brush, colour.data(), PointMake(x * 4.0f + 2, 2), 2);
    }
    StampingScope scope;
    Brush* brush = nullptr;
};

// Over compositing of a deposit onto a cell (the map's disc formula).
Cell Over(const Cell& cell, const Cell& colour)
{
    if (cell[0] < 0)
        return colour;
    float a = colour[3], A = a + (1 - a) * cell[3];
    Cell out;
    for (int i = 0; i < 3; i++)
        out[i] = (a * colour[i] + (1 - a) * cell[3] * cell[i]) / A;
    out[3] = A;
    return out;
}

TEST_F(BrushColorMixingTest, DelayTenHoldsTenDepositsAndTheFlushWritesThemInOrder)
{
    Brush_SetMixWriteDelay(brush, 10);
    Renderer_BeginCurve(&brush->renderer);
    // Eleven half-transparent colours, all into cell (3, 0): the order
    // they reach the map shows in the result.
    std::vector<Cell> colours;
    for (int i = 0; i < 11; i++)
        colours.push_back(Cell{i / 10.0f, 1 - i / 10.0f, 0.5f, 0.5f});
    for (int i = 0; i < 10; i++) {
        Write(3, colours[i]);
        EXPECT_TRUE(ColorMap_IsClean()) << "deposit " << i << " reached the map early";
    }
    Write(3, colours[10]);
    EXPECT_FALSE(ColorMap_IsClean());
    Cell expected = Over(CellAt(-1, -1), colours[0]); // the first, alone
    Cell cell = CellAt(3, 0);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(cell[i], expected[i], 1e-5) << "after the 11th write";

    Renderer_EndCurve(&brush->renderer);
    for (int i = 1; i < 11; i++)
        expected = Over(expected, colours[i]);
    cell = CellAt(3, 0);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(cell[i], expected[i], 1e-5) << "after the flush";
    // The ring is empty: another end writes nothing more.
    Renderer_EndCurve(&brush->renderer);
    Cell again = CellAt(3, 0);
    EXPECT_EQ(again, cell);
}

TEST_F(BrushColorMixingTest, ADelayOfTheRingSizeOrMoreLosesNoDeposit)
{
    Brush_SetMixWriteDelay(brush, 150);
    Renderer_BeginCurve(&brush->renderer);
    for (int x = 0; x < 150; x++)
        Write(x, Cell{x / 150.0f, 0, 0, 1});
    // Held back at most 99: the first 51 are in the map already.
    EXPECT_GE(CellAt(50, 0)[3], 1.0f);
    EXPECT_LT(CellAt(51, 0)[0], 0.0f);
    Renderer_EndCurve(&brush->renderer);
    for (int x = 0; x < 150; x++) {
        Cell cell = CellAt(x, 0);
        EXPECT_NEAR(cell[0], x / 150.0f, 1e-6) << "cell " << x;
        EXPECT_EQ(cell[3], 1.0f) << "cell " << x;
    }
}

TEST_F(BrushColorMixingTest, PickUpsComeEveryMixPeriodStamps)
{
    Brush_SetMixPeriod(brush, 5);
    const Cell red = {1, 0, 0, 1};
    ColorMap_BlendColor(PointMake(40, 40), 40, red.data(), 0);
    Brush_GetColor(brush)[0] = 0;
    Brush_GetColor(brush)[1] = 0;
    Brush_GetColor(brush)[2] = 1;
    Renderer_BeginCurve(&brush->renderer);
    std::vector<int> pickUps;
    for (int stamp = 1; stamp <= 12; stamp++) {
        float before = brush->mixing.mixedColor[0];
        Brush_MixColor(brush, PointMake(40, 40));
        if (brush->mixing.mixedColor[0] != before)
            pickUps.push_back(stamp);
    }
    EXPECT_EQ(pickUps, (std::vector<int>{1, 6, 11}));
    // Rate in 0.5: red carried 1/2, 3/4, 7/8.
    EXPECT_NEAR(brush->mixing.mixedColor[0], 0.875f, 1e-6);
    EXPECT_NEAR(brush->mixing.mixedColor[2], 0.125f, 1e-6);
}

TEST_F(BrushColorMixingTest, OverEmptyCellsTheCarriedColourReturnsToTheBrushColour)
{
    Brush_SetMixPeriod(brush, 1);
    Brush_SetMixRateOut(brush, 0.5f);
    for (int i = 0; i < 3; i++)
        Brush_GetColor(brush)[i] = 1; // white brush
    Renderer_BeginCurve(&brush->renderer);
    brush->mixing.mixedColor[0] = brush->mixing.mixedColor[1] = brush->mixing.mixedColor[2] = 0;
    float expected = 0;
    for (int i = 0; i < 4; i++) {
        Brush_MixColor(brush, PointMake(100, 100));
        expected = expected + (1 - expected) * 0.5f; // half the distance each time
        EXPECT_NEAR(brush->mixing.mixedColor[0], expected, 1e-6) << "pick-up " << i;
    }
}

TEST_F(BrushColorMixingTest, WithTransparencyTheFirstPickTakesThePickedColourOutright)
{
    Brush_SetMixPeriod(brush, 1);
    Brush_SetMixWithTransparency(brush, true);
    const Cell green = {0, 1, 0, 1};
    ColorMap_BlendColor(PointMake(40, 40), 40, green.data(), 0);
    Renderer_BeginCurve(&brush->renderer);
    EXPECT_EQ(brush->mixing.mixedColor[0], 1.0f); // clear water: white
    // An empty cell first: the carried white stays.
    Brush_MixColor(brush, PointMake(400, 200));
    EXPECT_EQ(brush->mixing.mixedColor[0], 1.0f);
    EXPECT_EQ(brush->mixing.mixedColor[1], 1.0f);
    Renderer_BeginCurve(&brush->renderer);
    Brush_MixColor(brush, PointMake(40, 40));
    EXPECT_EQ(brush->mixing.mixedColor[0], 0.0f);
    EXPECT_EQ(brush->mixing.mixedColor[1], 1.0f);
    EXPECT_EQ(brush->mixing.mixedColor[3], Brush_GetAlpha(brush));
}

TEST_F(BrushColorMixingTest, StampsDepositTheirColourAtTheirPositionThroughTheRing)
{
    Brush_SetMixWriteDelay(brush, 0);
    Brush_SetMixColor(brush, 1.0f); // the stamp colour is the brush colour
    float* colour = Brush_GetColor(brush);
    colour[0] = 0.25f, colour[1] = 0.5f, colour[2] = 1, colour[3] = 1;
    Renderer_BeginCurve(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(100, 100), PointMake(100.5f, 100), 1.0f, nullptr);
    Cell cell = CellAt(25, 25);
    EXPECT_NEAR(cell[0], 0.25f, 1e-6);
    EXPECT_NEAR(cell[2], 1.0f, 1e-6);
    // Provisional rendering lays no paint.
    ColorMap_Clear();
    Renderer_SaveSate(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(100.5f, 100), PointMake(140, 100), 1.0f, nullptr);
    Renderer_RestoreSate(&brush->renderer);
    EXPECT_TRUE(ColorMap_IsClean());
    // With the host's switch off the brush neither mixes nor deposits.
    Brush_SetColorMixEnabled(false);
    Renderer_BeginCurve(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(0, 0), PointMake(40, 0), 1.0f, nullptr);
    Renderer_EndCurve(&brush->renderer);
    EXPECT_TRUE(ColorMap_IsClean());
}

} // namespace
