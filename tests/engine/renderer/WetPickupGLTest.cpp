// The shipped watercolor picks up the wet paint under its dab, not ahead of
// it: a blue stroke that stops short of a wet yellow patch, though its dab's
// front already lies over the yellow, still carries pure blue; one that
// goes on over the patch takes the yellow up.
#include "StrokeTestSupport.h"

#include "brushes/ColorMap.h"
#include "brushes/DualBrush.h"
#include "renderer/RendererKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 64;
constexpr float kRow = 32;
constexpr float kYellowFrom = 150; // the yellow stroke's first point

class WetPickup : public stroke_test::ShippedPresetStrokeTest {
protected:
    WetPickup() : ShippedPresetStrokeTest(kWidth, kHeight, "xmls/watercolor.02.xml", 1.0f) {}

    void SetUp() override
    {
        ShippedPresetStrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        dual = RendererKind_CurrentDualBrush();
        ASSERT_NE(dual, nullptr);
    }

    void Stroke(float x0, float x1, long start)
    {
        PEOnTouchBegan(x0, kRow, start);
        Frame();
        const int samples = static_cast<int>((x1 - x0) / 3);
        for (int i = 1; i <= samples; ++i) {
            PEOnTouchMoved(x0 + (x1 - x0) * i / samples, kRow, start + 16 * i);
            Frame();
        }
        PEOnTouchEnded(x1, kRow, start + 16 * samples + 16);
        Frame();
        Frame();
    }

    // The first column of the middle row, from the left, where the view
    // shows a pixel that `matches`.
    template <class Test>
    int FirstColumn(const std::vector<uint8_t>& pixels, Test matches)
    {
        for (int x = 0; x < kWidth; ++x)
            if (matches(&pixels[(static_cast<size_t>(kRow) * kWidth + x) * 4]))
                return x;
        return kWidth;
    }

    // The wet yellow patch; answers where its paint begins on the view.
    int YellowPatch()
    {
        PESetBrushColor(1.0f, 0.9f, 0.0f);
        Frame();
        Stroke(kYellowFrom, 230, 1000);
        return FirstColumn(view->ReadPixels(), [](const uint8_t* p) { return p[2] < 200; });
    }

    const float* Carried() { return DualBrush_GetBrush(dual)->mixing.mixedColor; }
    float HalfWidth() { return Brush_GetBrushWidth(DualBrush_GetBrush(dual)) / 2; }

    DualBrush* dual = nullptr;
};

TEST_F(WetPickup, ABlueStrokeShortOfTheWetYellowCarriesNoYellow)
{
    const int yellow = YellowPatch();
    ASSERT_LT(yellow, kYellowFrom);
    // Where the map holds the yellow: no sooner than the paint shows.
    float cell[4];
    ColorMap_GetColor(PointMake(static_cast<float>(yellow) - 6, kRow), cell);
    EXPECT_LT(cell[0], 0) << "wet paint recorded ahead of the yellow";

    PESetBrushColor(0.0f, 0.1f, 1.0f);
    Frame();
    // The dab's centre stops 8 px short of the yellow, its front edge well
    // over it.
    const float stop = static_cast<float>(yellow) - 8;
    ASSERT_GT(HalfWidth(), 16);
    Stroke(10, stop, 5000);
    EXPECT_LT(Carried()[0], 0.02f) << "yellow picked up from ahead of the dab";
    EXPECT_GT(Carried()[2], 0.95f);
}

TEST_F(WetPickup, OverTheWetYellowItTakesTheYellowUp)
{
    const int yellow = YellowPatch();
    PESetBrushColor(0.0f, 0.1f, 1.0f);
    Frame();
    // The dab's centre goes 20 px over the yellow.
    Stroke(30, static_cast<float>(yellow) + 20, 5000);
    EXPECT_GT(Carried()[0], 0.2f) << "no yellow taken up";
    EXPECT_LT(Carried()[2], 0.8f);
}

} // namespace
