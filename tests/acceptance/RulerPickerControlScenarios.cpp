// The ruler's settings panel in the running program: the panel comes out of
// the tool palette at a click on the ruler button, and its rows set what
// the next stroke on the canvas does: Line straightens it, Grid holds it to
// its first direction, Help brings the ruler's help pages.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace acceptance;

namespace {

// Pixels that differ clearly from `paper` in the square of half side `half`
// (a fraction of the canvas's height) around (x, y).
int InkNear(const QImage& paper, const QImage& now, double x, double y, double half)
{
    const int h = static_cast<int>(half * now.height());
    const int cx = static_cast<int>(x * now.width()), cy = static_cast<int>(y * now.height());
    int ink = 0;
    for (int row = std::max(0, cy - h); row <= std::min(now.height() - 1, cy + h); ++row)
        for (int column = std::max(0, cx - h); column <= std::min(now.width() - 1, cx + h); ++column)
            ink += PanelInput_Distance(paper.pixelColor(column, row), now.pixelColor(column, row)) > 90;
    return ink;
}

// Polls until a button titled `title` is shown (or gone), at most `seconds`.
bool ButtonBecomes(User& user, const QString& title, bool shown, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (user.ButtonShown(title) == shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The ruler off and on again: the panel comes out with its rows.
bool OpenRulerPanel(User& user, bool rulerOn)
{
    if (rulerOn && !user.ClickView([] { return Acceptance_ToolButton("ruler"); }, "the ruler button (off)"))
        return false;
    if (!user.ClickView([] { return Acceptance_ToolButton("ruler"); }, "the ruler button"))
        return false;
    return ButtonBecomes(user, "Grid", true, 10);
}

std::vector<StrokePoint> Path(const std::vector<StrokePoint>& corners, int steps = 20)
{
    std::vector<StrokePoint> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (int step = i ? 1 : 0; step <= steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            points.push_back({corners[i].x + (corners[i + 1].x - corners[i].x) * t,
                              corners[i].y + (corners[i + 1].y - corners[i].y) * t});
        }
    return points;
}

} // namespace

using RulerPickerControls = AcceptanceTest;

TEST_F(RulerPickerControls, LineStraightensTheNextStrokeGridHoldsItsDirectionAndHelpShowsThePages)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "ink"));
        const QImage paper = user.SettledCanvasImage();

        // Line: a stroke bent through (0.4, 0.45) is laid as the straight
        // line between its ends.
        ASSERT_TRUE(OpenRulerPanel(user, false));
        ASSERT_TRUE(user.ClickButton("Line"));
        Acceptance_CloseHelpIfShown(user);
        EXPECT_TRUE(ButtonBecomes(user, "Grid", false, 10)) << "the panel stayed after a choice";
        const QImage lined = Acceptance_DrawStroke(user, paper, Path({{0.2, 0.3}, {0.4, 0.45}, {0.6, 0.3}}),
                                                   "the straight line");
        EXPECT_GT(InkNear(paper, lined, 0.4, 0.3, 0.01), 20) << "no ink on the line between the stroke's ends";
        EXPECT_EQ(InkNear(paper, lined, 0.4, 0.45, 0.02), 0) << "ink where the hand bent the stroke";

        // Grid: a stroke that starts across and drifts downwards stays on
        // its first row.
        ASSERT_TRUE(OpenRulerPanel(user, true));
        ASSERT_TRUE(user.ClickButton("Grid"));
        Acceptance_CloseHelpIfShown(user);
        const QImage locked = Acceptance_DrawStroke(user, lined, Path({{0.2, 0.7}, {0.4, 0.7}, {0.65, 0.79}}),
                                                    "the locked stroke");
        EXPECT_GT(InkNear(lined, locked, 0.6, 0.7, 0.015), 20) << "the stroke left its first row";
        EXPECT_EQ(InkNear(lined, locked, 0.62, 0.78, 0.015), 0) << "the stroke followed the drift";

        // Help: the ruler's help pages, closed by their button; the panel
        // goes with the choice.
        ASSERT_TRUE(OpenRulerPanel(user, true));
        ASSERT_TRUE(user.ClickButton("Help"));
        EXPECT_TRUE(ButtonBecomes(user, "Close", true, 10)) << "no help pages";
        EXPECT_TRUE(user.ClickButton("Close", 10));
        EXPECT_TRUE(ButtonBecomes(user, "Close", false, 20)) << "the help pages stayed";
    });
}
