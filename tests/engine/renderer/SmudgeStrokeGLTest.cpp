// A smudge preset loaded through PELoadPreset and stroked through the touch
// functions over a layer painted red on the left and blue on the right: the
// stroke drags red into the blue, straight on the layer, and one undo gives
// the layer back as it was.
#include "StrokeTestSupport.h"

#include "brushes/Smudge.h"
#include "renderer/RendererKind.h"

#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace stroke_test;

class SmudgeStroke : public StrokeTest {
protected:
    void SetUp() override
    {
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        // Layer rows from the bottom: red on x < 48, blue from 48 on.
        Paint(DrawingRenderer_GetLayer(1), 0, 0, 48, ViewHeight, 1, 0, 0, 1);
        Paint(DrawingRenderer_GetLayer(1), 48, 0, ViewWidth - 48, ViewHeight, 0, 0, 1, 1);
        auto handler = RecordingHandler::Make();
        std::string path = std::string(PENOLITH_TEST_FIXTURES_DIR) + "/smudge/finger.xml";
        PELoadPreset(foundation::String::Make(path).Get(), handler.Get());
        Frame();
        bool loaded = false;
        for (const std::string& line : handler->lines)
            loaded = loaded || line.rfind("onPresetLoaded true", 0) == 0;
        ASSERT_TRUE(loaded);
        ASSERT_NE(RendererKind_CurrentSmudge(), nullptr);
        PESetBrushWidth(0.5f, true);
        Frame();
    }

    // Red in the blue half's row 32 (top-down) at x.
    static int RedAt(const std::vector<uint8_t>& pixels, int x)
    {
        return pixels[(static_cast<size_t>(32) * ViewWidth + x) * 4];
    }

    void SmudgeRightwards()
    {
        PEOnTouchBegan(30, 32, 1000);
        Frame();
        for (int i = 1; i <= 16; ++i) {
            PEOnTouchMoved(30.0f + 2.0f * i, 32, 1000 + 30 * i);
            Frame();
        }
        PEOnTouchEnded(62, 32, 1600);
        Frame();
        Frame();
    }
};

TEST_F(SmudgeStroke, ASmudgeDragsColourIntoTheNextRegionAndUndoes)
{
    std::vector<uint8_t> before = LayerPixels(DrawingRenderer_GetLayer(1));
    ASSERT_EQ(RedAt(before, 54), 0);
    SmudgeRightwards();
    std::vector<uint8_t> after = LayerPixels(DrawingRenderer_GetLayer(1));
    // Red was carried past the border into the blue, along the stroke.
    int reddened = 0;
    for (int x = 49; x < 62; ++x)
        reddened += RedAt(after, x) > 40 ? 1 : 0;
    EXPECT_GE(reddened, 4);
    // Rows far from the stroke are untouched.
    EXPECT_EQ(after[(static_cast<size_t>(4) * ViewWidth + 54) * 4], 0);
    EXPECT_EQ(after[(static_cast<size_t>(4) * ViewWidth + 54) * 4 + 2], 255);

    PEUndo();
    Frame();
    EXPECT_EQ(LayerPixels(DrawingRenderer_GetLayer(1)), before);
}

} // namespace
