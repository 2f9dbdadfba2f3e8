// What a brush with the procedural round dab lays into the wet colour map, on
// the headless context (the dab is a real texture, its quad padded beyond
// the dab for the soft fall-off): the wet paint is as wide as the dab, so a
// brush does not pick up its own stroke ahead of where it has painted.
#include "brushes/Brush.h"
#include "brushes/ColorMap.h"
#include "StampingTestSupport.h"
#include "support/EngineGLTest.h"

#include <gtest/gtest.h>

#include <array>

using namespace stamping_test;

namespace {

bool CellHoldsPaint(int x, int y)
{
    std::array<float, 4> c;
    ColorMap_GetColor(PointMake(x * 4.0f + 2, y * 4.0f + 2), c.data());
    return c[0] >= 0;
}

class BrushColorMixingGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        contentScaleFactor = PointMake(1, 1);
        ColorMap_Init(PointMake(800, 400), ColorMap_DefaultScale); // cells of 4 x 4 px
    }
    void TearDown() override
    {
        ColorMap_DeInit();
        EngineGLTest::TearDown();
    }
    StampingScope scope;
};

TEST_F(BrushColorMixingGL, AProceduralDabDepositsNoWiderThanItself)
{
    struct Case {
        float width;
        const char* tip;
    } cases[] = {{16, "brushDab:0.5"}, {9, "brushDab:1"}, {40, "brushDab:0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip + std::string(" width ") + std::to_string(c.width));
        ColorMap_Init(PointMake(800, 400), ColorMap_DefaultScale);
        Brush* brush = MakeBrush(c.width, 0.05f);
        ASSERT_NE(brush, nullptr);
        Brush_SetBrushName(brush, c.tip);
        Brush_SetMixRateIn(brush, 0.5f);
        Brush_SetMixWriteDelay(brush, 0);
        Brush_SetMixStampScale(brush, 1.0f);
        Renderer_BeginCurve(&brush->renderer);
        // One short segment at y = 200 px (cell row 50): the stamps stay
        // within a cell of x = 400 px (column 100).
        Renderer_RenderLine(&brush->renderer, PointMake(400, 200), PointMake(401, 200), 1.0f, nullptr);
        Renderer_EndCurve(&brush->renderer);
        EXPECT_TRUE(CellHoldsPaint(100, 50));
        // Half the width away, plus a cell for the map's rounding, no paint.
        int reach = static_cast<int>(c.width / 2 / 4) + 2;
        EXPECT_FALSE(CellHoldsPaint(100, 50 + reach));
        EXPECT_FALSE(CellHoldsPaint(100, 50 - reach));
        EXPECT_FALSE(CellHoldsPaint(100 + reach + 1, 50));
        Brush_Free(brush);
    }
}

} // namespace
