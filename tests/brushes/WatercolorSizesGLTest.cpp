// Every watercolor size, drawn with its shipped preset on the default paper:
// a stroke over wet paint of another colour picks that colour up and carries
// it on, and the paint dries with a rim darker than its interior.
#include "brushes/BrushCanvas.h"

#include "api/PenolithEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WatercolorSize : public DefaultPaperCanvas, public ::testing::WithParamInterface<int> {
protected:
    std::string PictureName() const override { return "watercolor-size-" + std::to_string(GetParam()); }
};

double RowMean(const BrushPicture& picture, int x0, int x1, int y)
{
    double mean = 0, variance = 0;
    picture.Statistics(x0, y, x1 - x0, 1, &mean, &variance);
    return mean;
}

} // namespace

TEST_P(WatercolorSize, AStrokeOverWetPaintOfAnotherColourMixesWithIt)
{
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("watercolor", GetParam())));
    SetColor(0.9f, 0.8f, 0.1f); // yellow
    Draw(BrushCanvas_Line(40, 100, 280, 100, 300, 0.7f, 0.7f));
    BrushPicture yellow = Picture();
    SetColor(0.1f, 0.2f, 0.8f); // blue, down across the yellow band
    Draw(BrushCanvas_Line(160, 20, 160, 180, 300, 0.7f, 0.7f));
    BrushPicture both = Picture();

    // Before the yellow the blue stroke is blue; past the band it still
    // carries yellow it picked up, so it is yellower than where it began;
    // and where the two lie over each other the hue is neither's alone.
    double paper = yellow.Yellowness(160, 20);
    int below = 100;
    while (below < kHeight - 3 && yellow.Yellowness(160, below) > paper + 10)
        ++below;
    double blue = both.Yellowness(160, 50);
    EXPECT_LT(blue, paper - 10);
    EXPECT_GT(both.Yellowness(160, 100), blue + 15);
    EXPECT_GT(both.Yellowness(160, below + 6), blue + 10) << "past the band, from row " << below;
    EXPECT_LT(both.Yellowness(160, 100), yellow.Yellowness(100, 100));
}

TEST_P(WatercolorSize, DriesWithARimDarkerThanItsInterior)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("watercolor", GetParam())));
    SetColor(0.1f, 0.3f, 0.7f);
    Draw(BrushCanvas_Line(40, 100, 280, 100, 300, 0.7f, 0.7f));
    Dry();
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    BrushPicture dry = Picture();

    // Across the stroke: the rows where the paint lies, from the paper's
    // row means; the darkest row near either edge is darker than the middle.
    std::vector<double> profile;
    int first = -1, last = -1;
    for (int y = 60; y <= 140; ++y) {
        profile.push_back(RowMean(dry, 120, 200, y));
        if (profile.back() < RowMean(paper, 120, 200, y) - 8) {
            if (first < 0)
                first = y - 60;
            last = y - 60;
        }
    }
    ASSERT_GE(first, 0) << "no paint";
    ASSERT_GT(last - first, 6);
    int band = std::max(2, (last - first) / 3);
    double middle = profile[(first + last) / 2];
    double top = *std::min_element(profile.begin() + first, profile.begin() + first + band);
    double bottom = *std::min_element(profile.begin() + last - band + 1, profile.begin() + last + 1);
    EXPECT_LT(top, middle - 4);
    EXPECT_LT(bottom, middle - 4);
}

INSTANTIATE_TEST_SUITE_P(EverySize, WatercolorSize, ::testing::Range(1, 7));
