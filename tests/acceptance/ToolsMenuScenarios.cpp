// The Tools menu's items in the running program: each chooses its tool as
// its palette button does (the button shows selected) and the next stroke
// works in that tool's medium, read from the canvas's picture.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/ToolPaletteSteps.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace acceptance;

namespace {

// A closed loop of radius r around (x, y) (a circle on the screen).
std::vector<StrokePoint> Loop(const QImage& canvas, double x, double y, double r)
{
    std::vector<StrokePoint> points;
    const double aspect = static_cast<double>(canvas.width()) / canvas.height();
    for (int i = 0; i <= 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        points.push_back({x + r * std::cos(a), y + r * aspect * std::sin(a)});
    }
    return points;
}

QRect Square(const QImage& canvas, double x, double y, double half)
{
    const int side = static_cast<int>(half * canvas.width());
    return QRect(static_cast<int>(x * canvas.width()) - side, static_cast<int>(y * canvas.height()) - side, 2 * side,
                 2 * side);
}

// Draws `points` and answers the canvas once it changed (a few pixels are
// enough: a thin smudge) and settled.
QImage Draw(User& user, const std::vector<StrokePoint>& points, const std::string& what)
{
    return Acceptance_DrawStroke(user, user.SettledCanvasImage(), points, what, 5);
}

// Chooses the tool through the Tools menu, closing what it brings up.
bool ChooseFromMenu(User& user, const std::string& title, const std::string& tool)
{
    if (!user.ChooseMenuItem("Tools/" + title))
        return false;
    if (tool == "watercolor")
        return Acceptance_AnswerWatercolorAdvice(user);
    // The fill's area help comes a while after its picker, later still on
    // a slow machine: it is waited for, or a press would close it.
    if (tool == "fill") {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!user.ButtonShown("Close") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Acceptance_CloseHelpIfShown(user);
    return true;
}

// Ink over the square around (x, y), drawn with the palette's `tool`;
// answers the canvas with it.
QImage InkOf(User& user, const std::string& tool, double x, double y)
{
    EXPECT_TRUE(Acceptance_ClickToolButton(user, tool));
    return Draw(user, Acceptance_Scribble(x, y, 0.04), "the " + tool + "'s ink");
}

// The paper is a warm white; ink of the first colour, even spread thin,
// tints it red.
bool Reddish(QRgb pixel) { return qRed(pixel) - qBlue(pixel) > 25; }

struct ToolItem {
    const char* title; // the menu item's title
    const char* tool;  // its palette button's tool
};

class ToolsMenuItem : public AcceptanceTest, public ::testing::WithParamInterface<ToolItem> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Each, ToolsMenuItem,
                         ::testing::Values(ToolItem{"Watercolor", "watercolor"}, ToolItem{"Pastel", "pastel"},
                                           ToolItem{"Smudge", "smudge"}, ToolItem{"Eraser", "eraser"},
                                           ToolItem{"Fill", "fill"}, ToolItem{"Cutter", "cutter"}),
                         [](const ::testing::TestParamInfo<ToolItem>& info) { return std::string(info.param.title); });

TEST_P(ToolsMenuItem, SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium)
{
    const std::string title = GetParam().title, tool = GetParam().tool;
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        // Pencil ink on the left for the tools that work on what is there.
        QImage inked = paper;
        if (tool == "smudge")
            inked = InkOf(user, "marker", 0.3, 0.5);
        else if (tool == "eraser" || tool == "cutter")
            inked = InkOf(user, "pencil", 0.3, 0.5);
        else
            ASSERT_TRUE(Acceptance_ClickToolButton(user, "pencil"));

        ASSERT_TRUE(ChooseFromMenu(user, title, tool));
        EXPECT_EQ(user.Observe<std::vector<std::string>>(Acceptance_SelectedTools), std::vector<std::string>{tool});

        if (tool == "watercolor" || tool == "pastel") {
            // Its stroke looks as the one drawn after a click on its button,
            // not as the pencil's.
            const InkLook menu = Acceptance_InkLook(paper,
                                                    Draw(user, Acceptance_Scribble(0.3, 0.5, 0.05), "the stroke"),
                                                    Square(paper, 0.3, 0.5, 0.07));
            ASSERT_TRUE(Acceptance_ClickToolButton(user, "pencil"));
            const InkLook pencil = Acceptance_InkLook(paper,
                                                      Draw(user, Acceptance_Scribble(0.5, 0.5, 0.05), "the pencil"),
                                                      Square(paper, 0.5, 0.5, 0.07));
            ASSERT_TRUE(Acceptance_ClickToolButton(user, tool));
            if (tool == "watercolor")
                ASSERT_TRUE(Acceptance_AnswerWatercolorAdvice(user));
            const InkLook button = Acceptance_InkLook(paper,
                                                      Draw(user, Acceptance_Scribble(0.7, 0.5, 0.05), "the stroke"),
                                                      Square(paper, 0.7, 0.5, 0.07));
            ASSERT_GT(menu.pixels, 200);
            EXPECT_NEAR(menu.pixels, button.pixels, button.pixels * 0.25) << "menu and button strokes differ";
            EXPECT_GT(std::abs(menu.pixels - pencil.pixels), button.pixels * 0.4) << "the stroke looks like the pencil's";
            EXPECT_LT(std::abs(menu.mean.red() - button.mean.red()) + std::abs(menu.mean.green() - button.mean.green()) +
                          std::abs(menu.mean.blue() - button.mean.blue()),
                      45);
        } else if (tool == "eraser") {
            const QImage erased = Draw(user, Acceptance_Scribble(0.3, 0.5, 0.02), "the eraser's stroke");
            const QRect where = Square(paper, 0.3, 0.5, 0.015);
            EXPECT_LT(Acceptance_InkLook(paper, erased, where).pixels, Acceptance_InkLook(paper, inked, where).pixels / 4)
                << "the ink is still there";
        } else if (tool == "smudge") {
            // Dragged from the ink onto the paper, it carries the ink along;
            // on bare paper it lays nothing.
            const QRect beyond(QPoint(static_cast<int>(0.355 * paper.width()), static_cast<int>(0.485 * paper.height())),
                               QPoint(static_cast<int>(0.37 * paper.width()), static_cast<int>(0.515 * paper.height())));
            ASSERT_LT(Acceptance_CountWhere(inked, Reddish, beyond), 10);
            const QImage smudged = Draw(user, Acceptance_Line(0.3, 0.5, 0.5, 0.5), "the smudge");
            // (How far the ink reaches depends on the stroke's pace, which a
            // loaded machine slows: runs cover between a seventh and a third
            // of the box; a twentieth is still plainly carried, against the
            // handful of pixels the marker left there.)
            EXPECT_GT(Acceptance_CountWhere(smudged, Reddish, beyond), beyond.width() * beyond.height() / 20)
                << "the smudge carried no ink onto the paper";
            const QImage before = user.SettledCanvasImage();
            user.DrawMouseStroke(Acceptance_Line(0.6, 0.3, 0.8, 0.3));
            user.SettledCanvasImage();
            EXPECT_LT(Acceptance_InkLook(before, user.SettledCanvasImage(), Square(paper, 0.7, 0.3, 0.08)).pixels, 10);
        } else if (tool == "fill") {
            // The loop is filled inside, where a pencil's loop leaves paper.
            const QImage filled = Draw(user, Loop(paper, 0.6, 0.5, 0.06), "the fill");
            const QRect inside = Square(paper, 0.6, 0.5, 0.03);
            EXPECT_GT(Acceptance_InkLook(paper, filled, inside).pixels, inside.width() * inside.height() * 9 / 10);
        } else if (tool == "cutter") {
            // The loop lifts the ink within it into a floating piece: it
            // still shows, unfilled, with the piece's handle at its corner,
            // and Edit offers to copy it.
            EXPECT_FALSE(user.MenuItemEnabled("Edit/Copy"));
            const QRect ink = Acceptance_BoundsWhere(inked, Reddish);
            const QImage cut = Draw(user, Loop(paper, 0.3, 0.5, 0.07), "the cut");
            const QRect handle = Acceptance_BoundsWhere(
                cut, [](QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }, ink.adjusted(-60, -60, 60, 60));
            ASSERT_FALSE(handle.isEmpty()) << "no handle shows beside the lifted ink";
            EXPECT_TRUE(handle.contains(ink.bottomRight())) << "the handle is not at the piece's corner";
            // (The handle covers a corner of the ink.)
            const QRect lifted = Acceptance_BoundsWhere(cut, Reddish);
            EXPECT_EQ(lifted.topLeft(), ink.topLeft()) << "the ink moved or was filled";
            EXPECT_LE((lifted.bottomRight() - ink.bottomRight()).manhattanLength(), 6) << "the ink moved or was filled";
            EXPECT_TRUE(user.MenuItemEnabled("Edit/Copy"));
        }
    });
}

namespace {

class ToolsMenu : public AcceptanceTest {};

} // namespace

TEST_F(ToolsMenu, PreviousToolGoesBackToTheToolChosenBeforeAndThenForthAgain)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        ASSERT_TRUE(ChooseFromMenu(user, "Marker", "marker"));
        ASSERT_TRUE(ChooseFromMenu(user, "Eraser", "eraser"));

        ASSERT_TRUE(user.ChooseMenuItem("Tools/Previous Tool"));
        EXPECT_EQ(user.Observe<std::vector<std::string>>(Acceptance_SelectedTools), std::vector<std::string>{"marker"});
        const QImage marked = Draw(user, Acceptance_Scribble(0.4, 0.5, 0.04), "the marker's stroke");
        const QRect where = Square(paper, 0.4, 0.5, 0.02);
        EXPECT_GT(Acceptance_InkLook(paper, marked, where).pixels, where.width() * where.height() / 2) << "no marker ink";

        // The tool before the marker was the eraser.
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Previous Tool"));
        EXPECT_EQ(user.Observe<std::vector<std::string>>(Acceptance_SelectedTools), std::vector<std::string>{"eraser"});
        const QImage erased = Draw(user, Acceptance_Scribble(0.4, 0.5, 0.02), "the eraser's stroke");
        EXPECT_LT(Acceptance_InkLook(paper, erased, Square(paper, 0.4, 0.5, 0.012)).pixels,
                  Acceptance_InkLook(paper, marked, Square(paper, 0.4, 0.5, 0.012)).pixels / 4)
            << "the marker's ink is still there";
    });
}
