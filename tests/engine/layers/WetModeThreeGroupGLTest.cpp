// Wet mode 3 with a renderer that cannot gather paint in the super layer (a
// plain brush): the stroke stays wet in the render layer, and no undo group
// may be left open behind it, or every later record would vanish into it.
#include "../renderer/StrokeTestSupport.h"

#include "api/PenolithEngine.h"
#include "brushes/ColorMap.h"
#include "renderer/PresetLoading.h"
#include "runtime/UndoStack.h"

#include <gtest/gtest.h>

namespace {

using namespace stroke_test;

class WetModeThree : public StrokeTest {
protected:
    void TearDown() override
    {
        wetMode = 0;
        if (renderLayer)
            Layer_SetWet(renderLayer, false);
        ColorMap_Clear();
        StrokeTest::TearDown();
    }

    void Stroke(float y)
    {
        PEOnTouchBegan(10, y, 1000);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            PEOnTouchMoved(10.0f + 10.0f * i, y, 1000 + 16 * i);
            Frame();
        }
        PEOnTouchEnded(50, y, 1100);
        Frame();
        Frame();
    }

    static int Covered(Layer* layer)
    {
        std::vector<uint8_t> pixels = LayerPixels(layer);
        int covered = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            covered += pixels[i] > 0 ? 1 : 0;
        return covered;
    }
};

TEST_F(WetModeThree, APlainBrushLeavesNoUndoGroupOpen)
{
    const float red[3] = {0.9f, 0.1f, 0.1f};
    InstallBrush(6.0f, red);
    wetMode = 3;
    Layer_SetWet(renderLayer, true);
    Stroke(20);
    ASSERT_TRUE(PEIsMainLayerWetAndNotEmpty());
    EXPECT_EQ(undoStack->openGroup, nullptr);

    EXPECT_TRUE(PEDryMainLayer());
    Frame();
    EXPECT_EQ(undoStack->openGroup, nullptr);
    ASSERT_GT(Covered(DrawingRenderer_GetMainLayer()), 0);
    // The drying is a step of its own at the top level: one undo takes it.
    EXPECT_TRUE(PECanUndo());
    PEUndo();
    Frame();
    EXPECT_EQ(Covered(DrawingRenderer_GetMainLayer()), 0);
    EXPECT_EQ(undoStack->openGroup, nullptr);
}

} // namespace
