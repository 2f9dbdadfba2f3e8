// The shipped airbrush held still: while the pen rests it keeps spraying
// whole dabs at its rate, so the paint builds up under it the longer it is
// held, and when the pen moves on the rest of the stroke is drawn as usual.
#include "brushes/BrushCanvas.h"

#include "api/PenolithEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AirbrushHold : public DefaultPaperCanvas, public ::testing::WithParamInterface<int> {
protected:
    std::string PictureName() const override { return "airbrush-hold-" + std::to_string(GetParam()); }
};

// A pen put down at (x, y) and held there for ms milliseconds (a sample
// every 16 ms at the same place), then drawn on to x1 at 300 px/s.
BrushStroke HoldThenMove(float x, float y, long ms, float x1)
{
    BrushStroke stroke;
    for (long t = 0; t <= ms; t += 16)
        stroke.push_back({x, y, 1000 + t, 0.8f});
    BrushStroke move = BrushCanvas_Line(x, y, x1, y, 300, 0.8f, 0.8f);
    for (size_t i = 1; i < move.size(); ++i)
        stroke.push_back({move[i].x, move[i].y, move[i].time + ms + 16, move[i].pressure});
    return stroke;
}

double Darkness(const BrushPicture& picture, const BrushPicture& paper, int x, int y, int w, int h)
{
    double mean = 0, variance = 0, paperMean = 0;
    picture.Statistics(x, y, w, h, &mean, &variance);
    paper.Statistics(x, y, w, h, &paperMean, &variance);
    return paperMean - mean;
}

} // namespace

TEST_P(AirbrushHold, HeldStillItBuildsUpAndThenTheStrokeGoesOn)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("airbrush", GetParam())));
    SetColor(0.55f, 0.6f, 0.9f);

    Draw(HoldThenMove(60, 60, 0, 260));
    BrushPicture shortHold = Picture();
    Draw(HoldThenMove(60, 140, 600, 260));
    BrushPicture longHold = Picture();

    // Held longer, the spot is darker.
    double brief = Darkness(shortHold, paper, 56, 56, 8, 8);
    double held = Darkness(longHold, paper, 56, 136, 8, 8);
    EXPECT_GT(held, brief + 10) << "brief " << brief << " held " << held;
    // Whole dabs: the spray reaches out beyond a dot around the spot.
    EXPECT_GT(Darkness(longHold, paper, 60 - 10, 140 - 1, 3, 3), 0.25 * held);
    // The moving part of both strokes is drawn, to near its end, evenly.
    for (int y : {60, 140}) {
        SCOPED_TRACE(y);
        double middle = Darkness(longHold, paper, 150, y - 2, 20, 4);
        EXPECT_GT(middle, 4);
        EXPECT_GT(Darkness(longHold, paper, 240, y - 2, 10, 4), 0.5 * middle);
        EXPECT_GT(Darkness(longHold, paper, 100, y - 2, 10, 4), 0.5 * middle);
    }
}

// A click (the pen down and up at once) leaves a dab, as a tap of any brush.
TEST_P(AirbrushHold, AClickLeavesADab)
{
    BrushPicture paper = Picture();
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("airbrush", GetParam())));
    SetColor(0.1f, 0.1f, 0.5f);
    Draw({{100, 100, 1000, 0.8f}, {100, 100, 1016, 0.8f}});
    EXPECT_GT(Darkness(Picture(), paper, 97, 97, 6, 6), 3);
    // With the mouse, down and up before a frame is drawn.
    PEOnTouchBegan(200, 100, 3000);
    PEOnTouchMoved(200, 100, 3000);
    PEOnTouchEnded(200, 100, 3000);
    Frames(3);
    EXPECT_GT(Darkness(Picture(), paper, 197, 97, 6, 6), 3);
}

INSTANTIATE_TEST_SUITE_P(EverySize, AirbrushHold, ::testing::Range(1, 4));
