// A lasso drawn with a filling preset through the touch functions: the fill
// at the stroke's end lands in the main layer with the stroke's commit.
#include "../renderer/StrokeTestSupport.h"

#include "api/HostHandlers.h"
#include "renderer/PresetLoading.h"
#include "runtime/HostData.h"
#include "support/RecordingHandler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stroke_test::AlphaAt;
using stroke_test::LayerPixels;
using stroke_test::ViewWidth;

class LassoStroke : public stroke_test::StrokeTest {
protected:
    void TearDown() override
    {
        PESetFillingHandler(nullptr);
        needsFilling = false;
        StrokeTest::TearDown();
    }
};

TEST_F(LassoStroke, TheInsideOfALassoIsFilledAndCommittedWithTheStroke)
{
    const float green[3] = {0.0f, 0.8f, 0.0f};
    InstallBrush(2.0f, green);
    needsFilling = true;
    // The host answers with the outline it is sent, as one path.
    auto handler = RecordingHandler::Make();
    int sentPoints = 0;
    handler->onCall = [&](const std::string& method, foundation::Array* arguments) {
        if (method != "onTesselationNeeded" || !arguments || arguments->Count() != 1)
            return;
        HostData outline = arguments->ObjectAtIndex(0);
        sentPoints = GetLength(nullptr, outline) / 8;
        const int64_t info[2] = {0, sentPoints};
        HostData infos = CreateData(nullptr, info, sizeof info);
        PETesselationHandlerReturn(false, false, 1, outline, infos, nullptr, 1.0f, 0.0f, 1.0f, nullptr, nullptr,
                                   nullptr);
        ReleaseData(nullptr, infos);
    };
    PESetFillingHandler(handler.Get());

    const float corners[][2] = {{20, 12}, {60, 12}, {60, 48}, {20, 48}, {20, 14}};
    PEOnTouchBegan(corners[0][0], corners[0][1], 1000);
    Frame();
    int64_t time = 1000;
    for (int side = 0; side < 4; ++side)
        for (int i = 1; i <= 8; ++i) {
            float t = i / 8.0f;
            time += 16;
            PEOnTouchMoved(corners[side][0] + (corners[side + 1][0] - corners[side][0]) * t,
                           corners[side][1] + (corners[side + 1][1] - corners[side][1]) * t, time);
            Frame();
        }
    PEOnTouchEnded(corners[4][0], corners[4][1], time + 16);
    Frame();

    EXPECT_GT(sentPoints, 8);
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    // The middle of the lasso is covered and tinted by the brush colour ...
    size_t middle = (static_cast<size_t>(30) * ViewWidth + 40) * 4;
    EXPECT_EQ(main[middle + 3], 255);
    EXPECT_EQ(main[middle + 0], 0);
    EXPECT_NEAR(main[middle + 1], 204, 2);
    // ... and outside it nothing is.
    EXPECT_EQ(AlphaAt(main, ViewWidth, 80, 30), 0);
    EXPECT_EQ(AlphaAt(main, ViewWidth, 40, 56), 0);
    EXPECT_EQ(fillingPoints, nullptr);
}

} // namespace
