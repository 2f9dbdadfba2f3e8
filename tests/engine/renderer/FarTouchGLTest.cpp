// Touches the host sends from far off the canvas: a stroke towards such a
// point is drawn up to a bounded reach and ends (the brush's walk towards
// it would otherwise place stamps for hours, or stop advancing in float
// steps and never return); positions that are not numbers are refused.
#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"

#include "support/EngineDocumentTest.h"
#include "support/LogCapture.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class FarTouch : public EngineDocumentTest {
protected:
    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        PELoadPreset(foundation::String::Make("xmls/marker.02.xml").Get(), nullptr);
        Frame();
        PESetLayerIndex(1);
    }
};

TEST_F(FarTouch, AStrokeTowardsAFarPointIsDrawnToTheEdgeAndEnds)
{
    PEOnTouchBegan(6, 24, 1000);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        PEOnTouchMoved(6.0f + 2.0f * i, 24, 1000 + 16 * i);
        Frame();
    }
    PEOnTouchMoved(3e38f, 24, 1200);
    Frame();
    PEOnTouchEnded(3e38f, 24, 1216);
    Frame();
    Frame();
    // The stroke crossed the document to its right edge.
    std::vector<uint8_t> pixels = Read(DrawingRenderer_GetLayer(1));
    auto inked = [&](int x) {
        int most = 0;
        for (int row = 18; row < 30; ++row)
            most = std::max<int>(most, pixels[(static_cast<size_t>(row) * viewWidth + x) * 4 + 3]);
        return most;
    };
    EXPECT_GT(inked(12), 0);
    EXPECT_GT(inked(40), 0);
    EXPECT_GT(inked(viewWidth - 2), 0);
}

TEST_F(FarTouch, PositionsThatAreNoNumbersAreRefused)
{
    LogCapture log;
    PEOnTouchBegan(std::nanf(""), 24, 1000);
    PEOnTouchBegan(10, INFINITY, 1000);
    PETap(std::nanf(""), 3);
    Frame();
    int refusals = 0;
    for (const std::string& message : log.Messages())
        refusals += message.find("refused a position that is not a number") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 3);
    EXPECT_TRUE(PEIsLayerEmpty(1));
}

} // namespace
