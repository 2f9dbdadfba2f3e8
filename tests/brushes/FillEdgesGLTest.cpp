// The fill tool's lasso with the shipped presets, as the program runs it:
// xmls/fill.01.xml draws the outline and asks the filling handler for the
// paths at the stroke's end; the handler's answer names one of the edge
// presets (fill.pastel, fill.watercolor), whose brush outlines the filled
// shape. The fill lands inside the path, the edge reaches past it and, for
// the pastel edge, breaks up on the paper.
#include "brushes/BrushCanvas.h"

#include "api/PenolithEngine.h"
#include "runtime/HostData.h"
#include "support/RecordingHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 200;

class FillEdges : public BrushCanvas, public ::testing::WithParamInterface<const char*> {
protected:
    FillEdges() : BrushCanvas(kSide, kSide) {}

    void TearDown() override
    {
        PESetFillingHandler(nullptr);
        BrushCanvas::TearDown();
    }

    // The handler answers every request with the square (60, 60)-(140, 140)
    // and the edge preset.
    void AnswerWithSquare(const char* edgePreset)
    {
        handler = RecordingHandler::Make();
        handler->onCall = [edgePreset, this](const std::string& method, foundation::Array*) {
            if (method != "onTesselationNeeded")
                return;
            ++requests;
            const float points[] = {60, 60, 140, 60, 140, 140, 60, 140};
            const int64_t infos[] = {0, 4};
            HostData pathPoints = CreateFloatData(nullptr, points, sizeof points);
            HostData pathInfos = CreateData(nullptr, infos, sizeof infos);
            HostObject preset = CreateStringObject(nullptr, edgePreset, static_cast<int32_t>(std::strlen(edgePreset)));
            PETesselationHandlerReturn(false, false, 1, pathPoints, pathInfos, preset, 1.0f, 0.0f, 1.0f, nullptr,
                                       nullptr, nullptr);
            ReleaseData(nullptr, pathPoints);
            ReleaseData(nullptr, pathInfos);
            ReleaseData(nullptr, preset);
        };
        PESetFillingHandler(handler.Get());
    }

    foundation::Ref<RecordingHandler> handler;
    int requests = 0;
};

} // namespace

TEST_P(FillEdges, TheLassoIsFilledAndItsOutlineDrawnByTheEdgePreset)
{
    SetDefaultPaper();
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load("xmls/fill.01.xml"));
    AnswerWithSquare(GetParam());
    SetColor(0.1f, 0.3f, 0.7f);
    // A lasso around the square, closed where it began.
    BrushStroke lasso;
    for (int i = 0; i <= 72; ++i) {
        float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 72.0f;
        lasso.push_back({100 + 70 * std::cos(angle), 100 + 70 * std::sin(angle), 1000 + 16L * i, 0.8f});
    }
    Draw(lasso);
    BrushPicture filled = Picture();
    ASSERT_EQ(requests, 1);
    // Left in the build folder to be looked at.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name();
    filled.Write("fill-edge-" + name.substr(name.rfind('/') + 1) + ".png");

    // Inside: the fill colour, well off the paper.
    EXPECT_LT(filled.Luminance(100, 100), paper.Luminance(100, 100) - 60);
    // Outside, by the square's top edge: the edge preset's stroke.
    double darkened = 0;
    for (int x = 70; x < 130; ++x)
        darkened += paper.Luminance(x, 56) - filled.Luminance(x, 56);
    EXPECT_GT(darkened / 60.0, 10.0);
    // Far outside: the paper, apart from the thin outline of the lasso.
    EXPECT_NEAR(filled.Luminance(100, 10), paper.Luminance(100, 10), 3);
    if (std::string(GetParam()) == "xmls/fill.pastel.xml") {
        // The chalk edge is broken: along the rim it varies far more than
        // the paper does.
        double mean = 0, variance = 0, paperMean = 0, paperVariance = 0;
        filled.Statistics(70, 54, 60, 4, &mean, &variance);
        paper.Statistics(70, 54, 60, 4, &paperMean, &paperVariance);
        EXPECT_GT(variance, 3 * paperVariance);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedEdges, FillEdges,
                         ::testing::Values("xmls/fill.pastel.xml", "xmls/fill.watercolor.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("pastel") != std::string::npos ? "pastel"
                                                                                                 : "watercolor";
                         });
