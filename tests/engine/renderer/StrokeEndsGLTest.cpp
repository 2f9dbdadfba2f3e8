// A stroke reaches its own ends: straight strokes of the shipped presets and
// of a plain round brush cover their first and last touch points, at slow
// and fast pen speeds, and a closed shape holds a bucket fill.
#include "StrokeTestSupport.h"

#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace stroke_test;

struct EndsCase {
    const char* preset; // null: the plain round brush
    int step;           // points between two moves
};

class StrokeEnds : public StrokeTest, public ::testing::WithParamInterface<EndsCase> {
protected:
    bool Load(const std::string& path) { return LoadPreset(path); }

    // Columns of row y (top-down) with some paint, first and last.
    static std::pair<int, int> Extent(const std::vector<uint8_t>& pixels, int y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < ViewWidth; ++x) {
            if (AlphaAt(pixels, ViewWidth, x, y) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }
};

TEST_P(StrokeEnds, AStraightStrokeCoversItsFirstAndLastPoints)
{
    const EndsCase& c = GetParam();
    const float ink[3] = {0.1f, 0.1f, 0.2f};
    if (c.preset) {
        ASSERT_TRUE(Load(c.preset));
        PESetBrushWidth(0.2f, true);
        Frame();
        SetEngineColour(ink);
    } else {
        InstallBrush(3.0f, ink);
    }
    const float startX = 20.5f, endX = 75.5f, y = 32.5f;
    PEOnStylusTouchBegan(startX, y, 1000, 0.6f, false, 1.2f, 0.7f, 0.7f);
    Frame();
    int64_t time = 1000;
    float x = startX;
    while (x < endX) {
        x = std::min(x + static_cast<float>(c.step), endX);
        time += 16;
        PEOnStylusTouchMoved(x, y, time, 0.6f, 1.2f, 0.7f, 0.7f);
        Frame();
    }
    PEOnStylusTouchEnded(endX, y, time + 16, 0.6f, 1.2f, 0.7f, 0.7f);
    Frame();
    Frame();
    auto [first, last] = Extent(PaintPixels(), 32);
    ASSERT_GE(first, 0) << "nothing drawn";
    EXPECT_LE(first, 20) << "the stroke starts after its first point";
    EXPECT_GE(last, 75) << "the stroke ends before its last point";
}

// A circle drawn quickly with the ink, ending where it began, holds a bucket
// fill: no gap where the stroke starts and ends lets the paint out.
TEST_F(StrokeEnds, AClosedCircleOfInkHoldsABucketFill)
{
    ASSERT_TRUE(Load("xmls/ink.02.xml"));
    PESetBrushWidth(0.1f, true);
    Frame();
    const float ink[3] = {0.05f, 0.05f, 0.1f};
    SetEngineColour(ink);
    const float cx = 48, cy = 32, radius = 22;
    const int steps = 24; // 15 degrees between two moves: a fast hand
    auto at = [&](int i) {
        float angle = 2.0f * 3.14159265f * static_cast<float>(i) / steps;
        return PointMake(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    };
    Point p = at(0);
    PEOnStylusTouchBegan(p.x, p.y, 1000, 0.5f, false, 1.2f, 0.7f, 0.7f);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        p = at(i);
        PEOnStylusTouchMoved(p.x, p.y, 1000 + 12 * i, 0.5f, 1.2f, 0.7f, 0.7f);
        Frame();
    }
    PEOnStylusTouchEnded(p.x, p.y, 1000 + 12 * steps + 12, 0.5f, 1.2f, 0.7f, 0.7f);
    Frame();
    Frame();
    ASSERT_GT(AlphaAt(PaintPixels(), ViewWidth, static_cast<int>(cx + radius), static_cast<int>(cy)), 0);

    PESetBrushColor(1.0f, 0.0f, 0.0f);
    PEFillLayerWithColorAtPosition(1, cx, cy, 1.0f, 0.0f, 1.0f, nullptr, nullptr, nullptr);
    Frame();
    std::vector<uint8_t> layer = LayerPixels(DrawingRenderer_GetLayer(1));
    auto pixel = [&](int x, int y) { return &layer[(static_cast<size_t>(y) * ViewWidth + x) * 4]; };
    EXPECT_EQ(pixel(48, 32)[0], 255) << "the inside is filled";
    EXPECT_EQ(pixel(48, 32)[3], 255);
    const int outside[][2] = {{2, 2}, {93, 2}, {2, 61}, {93, 61}, {48, 2}, {48, 61}};
    for (const auto& point : outside)
        EXPECT_EQ(pixel(point[0], point[1])[3], 0) << "the fill leaked to " << point[0] << "," << point[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokeEnds,
                         ::testing::Values(EndsCase{nullptr, 2}, EndsCase{nullptr, 11},
                                           EndsCase{"xmls/ink.02.xml", 2}, EndsCase{"xmls/ink.02.xml", 11},
                                           EndsCase{"xmls/pencil.02.xml", 2}, EndsCase{"xmls/pencil.02.xml", 11},
                                           EndsCase{"xmls/marker.02.xml", 2}, EndsCase{"xmls/marker.02.xml", 11}));

} // namespace
