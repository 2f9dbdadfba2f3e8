// Each medium's character, read back from the pixels the real engine draws
// with the shipped presets on the default paper: what makes a watercolor a
// watercolor, a pencil a pencil, and so on.
#include "brushes/BrushCanvas.h"

#include "api/PenolithEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class MediumCharacter : public DefaultPaperCanvas {
protected:
    std::string PictureName() const override
    {
        return std::string("medium-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
};

double Mean(const BrushPicture& picture, int x, int y, int w, int h)
{
    double mean = 0, variance = 0;
    picture.Statistics(x, y, w, h, &mean, &variance);
    return mean;
}

double Variance(const BrushPicture& picture, int x, int y, int w, int h)
{
    double mean = 0, variance = 0;
    picture.Statistics(x, y, w, h, &mean, &variance);
    return variance;
}

// The mean luminance of each row from y0 to y1, over columns x0..x1.
std::vector<double> RowProfile(const BrushPicture& picture, int x0, int x1, int y0, int y1)
{
    std::vector<double> rows;
    for (int y = y0; y <= y1; ++y)
        rows.push_back(Mean(picture, x0, y, x1 - x0, 1));
    return rows;
}

// How much darker than the paper, at full ink: 0 paper, 255 black.
double Darkness(const BrushPicture& picture, const BrushPicture& paper, int x, int y, int w, int h)
{
    return Mean(paper, x, y, w, h) - Mean(picture, x, y, w, h);
}

// Rows of column x darker than the paper there by more than a tenth.
int MarkedRows(const BrushPicture& picture, const BrushPicture& paper, int x, int y0, int y1)
{
    int rows = 0;
    for (int y = y0; y <= y1; ++y)
        rows += paper.Luminance(x, y) - picture.Luminance(x, y) > 25.0 ? 1 : 0;
    return rows;
}

} // namespace

TEST_F(MediumCharacter, WatercolorDriesWithARimDarkerThanItsInterior)
{
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("watercolor", 4)));
    SetColor(0.1f, 0.3f, 0.7f);
    Draw(BrushCanvas_Line(40, 100, 280, 100, 300, 0.7f, 0.7f));
    EXPECT_TRUE(PEIsMainLayerWet());
    EXPECT_TRUE(PEDryMainLayerUsesEdgeDarkening());
    BrushPicture wet = Picture();
    Dry();
    EXPECT_FALSE(PEIsMainLayerWetAndNotEmpty());
    BrushPicture dry = Picture();

    // Across the stroke: the interior keeps its tone, the rows near either
    // edge are darker after drying than the middle and than while wet.
    std::vector<double> profile = RowProfile(dry, 120, 200, 70, 130);
    std::vector<double> wetProfile = RowProfile(wet, 120, 200, 70, 130);
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(wetProfile.size()); ++i)
        if (wetProfile[i] < wetProfile.front() - 8) {
            if (first < 0)
                first = i;
            last = i;
        }
    ASSERT_GT(last - first, 16);
    double middle = profile[(first + last) / 2];
    double darkestTop = *std::min_element(profile.begin() + first, profile.begin() + first + 8);
    double darkestBottom = *std::min_element(profile.begin() + last - 7, profile.begin() + last + 1);
    EXPECT_LT(darkestTop, middle - 6);
    EXPECT_LT(darkestBottom, middle - 6);
    EXPECT_LT(darkestTop, *std::min_element(wetProfile.begin() + first, wetProfile.begin() + first + 8) - 6);
}

TEST_F(MediumCharacter, TwoOverlappingWetWatercolorStrokesMix)
{
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("watercolor", 2)));
    SetColor(0.9f, 0.8f, 0.1f); // yellow
    Draw(BrushCanvas_Line(40, 100, 280, 100, 300, 0.7f, 0.7f));
    BrushPicture yellow = Picture();
    SetColor(0.1f, 0.2f, 0.8f); // blue, across the wet yellow
    Draw(BrushCanvas_Line(160, 20, 160, 180, 300, 0.7f, 0.7f));
    BrushPicture both = Picture();

    // The blue brush picks the wet yellow up where it crosses it and
    // carries it on: past the yellow band it is still yellower than where
    // it began, before it reached the yellow.
    double blue = both.Yellowness(160, 50);
    EXPECT_GT(both.Yellowness(160, 100), blue + 20);
    EXPECT_GT(both.Yellowness(160, 130), blue + 20);
    EXPECT_LT(both.Yellowness(160, 100), yellow.Yellowness(100, 100));
}

TEST_F(MediumCharacter, PencilAndCrayonShowThePaperGrainAndBuildUpWithPressure)
{
    BrushPicture paper = Picture();
    double paperVariance = Variance(paper, 40, 40, 240, 20);
    for (const char* tool : {"pencil", "crayon"}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(Load(BrushCanvas_PresetPath(tool, 3)));
        SetColor(0.15f, 0.15f, 0.2f);
        float y = std::string(tool) == "pencil" ? 60.0f : 140.0f;
        // One pass, light to full pressure along x.
        Draw(BrushCanvas_Line(30, y, 290, y, 400, 0.1f, 1.0f));
        BrushPicture drawn = Picture();
        // The grain: a firmly drawn stretch varies far more than the paper.
        double variance = Variance(drawn, 200, static_cast<int>(y) - 1, 60, 4);
        EXPECT_GT(variance, 4 * paperVariance);
        // Pressure builds up: darker and wider towards the firm end.
        double light = Darkness(drawn, paper, 40, static_cast<int>(y) - 1, 40, 4);
        double firm = Darkness(drawn, paper, 240, static_cast<int>(y) - 1, 40, 4);
        EXPECT_GT(firm, light + 20);
        EXPECT_GT(MarkedRows(drawn, paper, 260, static_cast<int>(y) - 15, static_cast<int>(y) + 15),
                  MarkedRows(drawn, paper, 50, static_cast<int>(y) - 15, static_cast<int>(y) + 15));
        // A plain fill of the same tone has only the paper's variance.
        EXPECT_GT(variance, 2 * Variance(paper, 200, static_cast<int>(y) - 1, 60, 4));
    }
}

TEST_F(MediumCharacter, AirbrushFallsOffSmoothlyAndBuildsUpOverPasses)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("airbrush", 2)));
    SetColor(0.1f, 0.1f, 0.5f);
    Draw(BrushCanvas_Line(40, 100, 280, 100, 600, 0.8f, 0.8f));
    BrushPicture once = Picture();
    Draw(BrushCanvas_Line(40, 100, 280, 100, 600, 0.8f, 0.8f));
    Draw(BrushCanvas_Line(40, 100, 280, 100, 600, 0.8f, 0.8f));
    BrushPicture thrice = Picture();

    // Across the stroke the coverage falls from the centre outwards, with
    // no step: each row a little lighter than the one nearer the centre.
    std::vector<double> darkness;
    for (int dy = 0; dy <= 30; dy += 2)
        darkness.push_back(Darkness(thrice, paper, 140, 100 + dy, 60, 1));
    EXPECT_GT(darkness.front(), 40);
    for (size_t i = 1; i < darkness.size(); ++i) {
        EXPECT_LE(darkness[i], darkness[i - 1] + 3) << i;
        EXPECT_LT(darkness[i - 1] - darkness[i], 0.35 * darkness.front()) << i;
    }
    EXPECT_LT(darkness.back(), 0.25 * darkness.front());
    // Repeated passes build up.
    EXPECT_GT(Darkness(thrice, paper, 140, 98, 60, 4), 1.5 * Darkness(once, paper, 140, 98, 60, 4));
}

TEST_F(MediumCharacter, TechnicalPenKeepsItsWidthAtAnySpeed)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("technicalpen", 3)));
    SetColor(0, 0, 0);
    // Slow at first, then ever faster, with a changing pressure.
    BrushStroke stroke;
    float x = 20;
    long time = 1000;
    for (int i = 0; x < 300; ++i) {
        float step = 1.0f + 0.25f * i;
        x += step;
        time += 16;
        stroke.push_back({x, 100, time, 0.3f + 0.6f * std::fabs(std::sin(i * 0.2f))});
    }
    Draw(stroke);
    BrushPicture drawn = Picture();
    // The width as covered coverage: the summed darkness across the line.
    std::vector<double> widths;
    for (int column = 50; column <= 270; column += 20) {
        double sum = 0;
        for (int y = 90; y <= 110; ++y)
            sum += std::max(0.0, paper.Luminance(column, y) - drawn.Luminance(column, y)) / 230.0;
        widths.push_back(sum);
    }
    double narrowest = *std::min_element(widths.begin(), widths.end());
    double widest = *std::max_element(widths.begin(), widths.end());
    EXPECT_GT(narrowest, 2.0);
    EXPECT_LT(widest - narrowest, 1.0);
}

TEST_F(MediumCharacter, InkPenSwellsWithPressureAndThinsWithSpeedAndInkFollowsThePressure)
{
    BrushPicture paper = Picture();
    for (const char* tool : {"inkpen", "ink"}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(Load(BrushCanvas_PresetPath(tool, 3)));
        SetColor(0, 0, 0);
        bool pen = std::string(tool) == "inkpen";
        int y = pen ? 40 : 120;
        Draw(BrushCanvas_Line(20, y, 300, y, 300, 0.1f, 1.0f));                // light to firm
        Draw(BrushCanvas_Line(20, y + 30, 150, y + 30, 100, 0.7f, 0.7f));      // slow
        Draw(BrushCanvas_Line(170, y + 30, 300, y + 30, 3000, 0.7f, 0.7f));    // fast
        BrushPicture drawn = Picture();
        EXPECT_GT(MarkedRows(drawn, paper, 270, y - 12, y + 12), MarkedRows(drawn, paper, 60, y - 12, y + 12) + 2);
        int slow = MarkedRows(drawn, paper, 100, y + 18, y + 42);
        int fast = MarkedRows(drawn, paper, 200, y + 18, y + 42);
        EXPECT_GT(fast, 0);
        if (pen) {
            EXPECT_LT(fast, slow);
        }
    }
}

TEST_F(MediumCharacter, MarkerOverlapsAreDarkerThanOnePass)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("marker", 2)));
    SetColor(0.1f, 0.45f, 0.85f);
    Draw(BrushCanvas_Line(30, 100, 290, 100, 500, 0.8f, 0.8f));
    Draw(BrushCanvas_Line(160, 30, 160, 170, 500, 0.8f, 0.8f));
    BrushPicture drawn = Picture();
    double single = Darkness(drawn, paper, 60, 98, 40, 4);
    double overlap = Darkness(drawn, paper, 158, 98, 4, 4);
    EXPECT_GT(single, 30);
    EXPECT_LT(single, 180); // see-through
    EXPECT_GT(overlap, single + 15);
    // One pass is even along its length.
    EXPECT_LT(Variance(drawn, 40, 99, 100, 2), 40);
}

TEST_F(MediumCharacter, SmudgeCarriesColourFromOneRegionIntoTheNext)
{
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("marker", 3)));
    for (int y = 60; y <= 140; y += 20) {
        SetColor(0.85f, 0.1f, 0.1f);
        Draw(BrushCanvas_Line(0, y, 200, y, 400, 1.0f, 1.0f));
    }
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("ink", 3)));
    for (int y = 40; y <= 160; y += 4) {
        SetColor(0.1f, 0.1f, 0.85f);
        Draw(BrushCanvas_Line(160, y, 330, y, 400, 1.0f, 1.0f, 6.0f));
    }
    BrushPicture before = Picture();
    auto redness = [](const uint8_t* p) { return p[0] - p[2]; };
    ASSERT_GT(redness(before.At(100, 100)), 60);
    ASSERT_LT(redness(before.At(230, 100)), -60);

    ASSERT_TRUE(Load(BrushCanvas_PresetPath("smudge", 2)));
    Draw(BrushCanvas_Line(60, 100, 290, 100, 150, 0.9f, 0.9f, 2.0f));
    BrushPicture after = Picture();
    auto meanRedness = [&](const BrushPicture& picture, int x0, int x1) {
        double sum = 0;
        int n = 0;
        for (int y = 97; y <= 103; ++y)
            for (int x = x0; x <= x1; ++x, ++n)
                sum += redness(picture.At(x, y));
        return sum / n;
    };
    // Red has been carried into the blue beyond the boundary.
    EXPECT_GT(meanRedness(after, 168, 182), meanRedness(before, 168, 182) + 40);
    // Off the smudge's path nothing changed.
    EXPECT_EQ(redness(after.At(230, 50)), redness(before.At(230, 50)));

    // The smudge is one undo step: undone, the paint is back where it was;
    // redone, it is pushed again.
    PEUndo();
    Frames(3);
    BrushPicture undone = Picture();
    EXPECT_NEAR(meanRedness(undone, 168, 182), meanRedness(before, 168, 182), 2);
    EXPECT_NEAR(meanRedness(undone, 60, 150), meanRedness(before, 60, 150), 2);
    PERedo();
    Frames(3);
    EXPECT_NEAR(meanRedness(Picture(), 168, 182), meanRedness(after, 168, 182), 2);
}

TEST_F(MediumCharacter, TheEraserLeavesThePaper)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("marker", 3)));
    SetColor(0.1f, 0.2f, 0.7f);
    for (int y = 60; y <= 140; y += 20)
        Draw(BrushCanvas_Line(0, y, 320, y, 800, 1.0f, 1.0f));
    for (int size = 1; size <= 3; ++size) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Load(BrushCanvas_PresetPath("eraser", size)));
        Draw(BrushCanvas_Line(40.0f + 80 * (size - 1), 40, 40.0f + 80 * (size - 1), 160, 400, 1.0f, 1.0f));
    }
    BrushPicture erased = Picture();
    for (int size = 1; size <= 3; ++size) {
        int x = 40 + 80 * (size - 1);
        // The paper again, grain and all, where the rubber went.
        for (int y = 70; y <= 130; y += 10)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint8_t* e = erased.At(x + dx, y);
                const uint8_t* p = paper.At(x + dx, y);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(e[c], p[c], 6) << x << "," << y;
            }
    }
    // Each size takes a wider track than the one before.
    std::vector<int> tracks;
    for (int size = 1; size <= 3; ++size) {
        int x = 40 + 80 * (size - 1), clear = 0;
        for (int dx = -35; dx <= 35; ++dx)
            clear += std::fabs(erased.Luminance(x + dx, 100) - paper.Luminance(x + dx, 100)) < 6 ? 1 : 0;
        tracks.push_back(clear);
    }
    EXPECT_LT(tracks[0], tracks[1]);
    EXPECT_LT(tracks[1], tracks[2]);
}
