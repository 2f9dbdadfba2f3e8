// The tools in the running program: one table of every button of the tool
// palette and the scenario that shows its tool at work, each tool chosen by
// a click on its button and used with the mouse on the canvas, its effect
// read from the canvas's pixels. The table must cover the palette as it is
// built: a button without a row fails.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/ToolPaletteSteps.h"

#include "canvas/PenolithSymmetryPickerViewController.h"
#include "documents/document/PenolithDocument.h"
#include "documents/document/PenolithSymmetryPickerWindowController.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <QApplication>
#include <QColor>

#include <cmath>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace acceptance;

namespace {

struct ToolRow {
    const char* tool;     // the button's tool, as the palette names it
    const char* scenario; // "Suite.Test" here, or "pending: <why>"
};

// Every button of the tool palette.
const std::vector<ToolRow>& ToolTable()
{
    static const std::vector<ToolRow> table = {
        {"pencil", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/pencil"},
        {"technicalpen", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/technicalpen"},
        {"inkpen", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/inkpen"},
        {"marker", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/marker"},
        {"crayon", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/crayon"},
        {"pastel", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/pastel"},
        {"watercolor", "ToolScenario.TheWatercolorLaysTranslucentWetPaintThatDarkensAtItsEdgesWhenDry"},
        {"airbrush", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/airbrush"},
        {"fill", "ToolScenario.TheFillFillsARingDrawnWithTheInkAndItsLassoFillsWhatItEncloses; its text tab: "
                 "ToolScenario.TheTextToolFromTheFillButtonLandsItsWordOnTheLayer"},
        {"eraser", "ToolScenario.TheEraserTakesThePencilsInkAway"},
        {"smudge", "ToolScenario.TheSmudgeCarriesTheInkAlongItsStroke"},
        {"ink", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/ink"},
        {"cutter", "ToolScenario.TheCutterLiftsAStickerThatADragMovesAndAPressOutsideCommits; Option-drag: "
                   "ToolScenario.AnOptionDragOfAFloatingStickerLeavesACopyWhereItWas"},
        {"text", "ToolScenario.TheTextToolFromTheFillButtonLandsItsWordOnTheLayer"},
        {"ruler", "ToolScenario.TheRulerPickersSymmetryMirrorsAStroke"},
    };
    return table;
}

// --- On the program's thread ------------------------------------------------

PenolithViewController* CurrentWindowController() { return Acceptance_FrontViewController(); }

std::vector<PenolithPaletteToolButton*> ToolButtons() { return Acceptance_ToolButtons(); }

kit::View* ToolButton(const std::string& tool) { return Acceptance_ToolButton(tool); }

PenolithFillPatternPickerViewController* FillPicker() { return Acceptance_ShownFillPatternPicker(); }

// --- The person's steps -------------------------------------------------------

// The help pages a tool offers at its first use, closed by their button
// when they come (they come a moment after the click, or not at all). Once
// clicked, the pages fade out: their button stays a moment. An alert that
// came with them is answered first: the pages take no click under it.
void CloseHelpIfShown(User& user)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        if (user.AlertShown())
            return;
        if (user.ButtonShown("Close")) {
            user.ClickButton("Close");
            const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (user.ButtonShown("Close") && !user.AlertShown() && std::chrono::steady_clock::now() < gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ChooseTool(User& user, const std::string& tool)
{
    if (!user.ClickView([tool] { return ToolButton(tool); }, "the tool palette's " + tool + " button"))
        return false;
    CloseHelpIfShown(user);
    return true;
}

// Pixels that differ clearly from the paper in the square around (x, y).
int InkIn(const QImage& paper, const QImage& now, double x, double y, double half)
{
    int ink = 0;
    const int x0 = static_cast<int>((x - half) * now.width()), x1 = static_cast<int>((x + half) * now.width());
    const int y0 = static_cast<int>((y - half) * now.height()), y1 = static_cast<int>((y + half) * now.height());
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column) {
            QColor a = paper.pixelColor(column, row), b = now.pixelColor(column, row);
            ink += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
        }
    return ink;
}

// The first steps of the scenarios that move ink: a new document and a
// scribble of the ink tool's around (0.3, 0.5). `paper` gets the paper,
// `inked` the canvas with the scribble, `ink` how many of its pixels are ink.
void StartWithAScribbleOfInk(User& user, QImage* paper, QImage* inked, int* ink)
{
    ASSERT_TRUE(user.StartWithNewDocument());
    ASSERT_TRUE(ChooseTool(user, "ink"));
    *paper = user.SettledCanvasImage();
    *inked = Acceptance_DrawStroke(user, *paper, Acceptance_Scribble(0.3, 0.5, 0.04), "the ink");
    ASSERT_FALSE(inked->isNull());
    *ink = InkIn(*paper, *inked, 0.3, 0.5, 0.05);
    ASSERT_GT(*ink, 200);
}

class ToolScenario : public AcceptanceTest {};
class ToolScenarios : public AcceptanceTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_F(ToolScenario, EveryToolPaletteButtonHasARowInTheTable)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        std::vector<std::string> tools = user.Observe<std::vector<std::string>>([] {
            std::vector<std::string> names;
            for (PenolithPaletteToolButton* button : ToolButtons())
                names.push_back(button->toolName());
            return names;
        });
        EXPECT_GE(tools.size(), 13u) << "the tool palette was not found whole";
        for (const std::string& tool : tools) {
            bool listed = false;
            for (const ToolRow& row : ToolTable())
                listed = listed || tool == row.tool;
            EXPECT_TRUE(listed) << "the tool palette has a " << tool << " button, which the table of scenarios lacks";
        }
        for (const ToolRow& row : ToolTable())
            EXPECT_TRUE(std::string(row.scenario).rfind("pending: ", 0) == 0 ||
                        std::string(row.scenario).find("ToolScenario") != std::string::npos)
                << row.tool;
    });
}

INSTANTIATE_TEST_SUITE_P(DrawingTools, ToolScenarios,
                         ::testing::Values("pencil", "technicalpen", "inkpen", "marker", "crayon", "pastel",
                                           "airbrush", "ink"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(ToolScenarios, EachDrawsWithItsOwnPreset)
{
    const std::string tool = GetParam();
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, tool));
        const QImage paper = user.SettledCanvasImage();
        const QImage drawn = Acceptance_DrawStroke(user, paper, Acceptance_Scribble(0.4, 0.5, 0.05),
                                                   "the " + tool + "'s stroke");
        ASSERT_FALSE(drawn.isNull());
        EXPECT_GT(InkIn(paper, drawn, 0.4, 0.5, 0.06), 200) << "the " << tool << " left no ink";
    });
}

TEST_F(ToolScenario, TheEraserTakesThePencilsInkAway)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "pencil"));
        const QImage paper = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, 0.5, 0.6, 0.5),
                                           "the pencil's line").isNull());
        const int inked = InkIn(paper, user.SettledCanvasImage(), 0.45, 0.5, 0.1);
        ASSERT_GT(inked, 100);

        ASSERT_TRUE(ChooseTool(user, "eraser"));
        const QImage before = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, before, Acceptance_Scribble(0.45, 0.5, 0.02),
                                           "the eraser's stroke").isNull());
        // Where the eraser went over the line, the ink is gone.
        EXPECT_LT(InkIn(paper, user.SettledCanvasImage(), 0.45, 0.5, 0.015), InkIn(paper, before, 0.45, 0.5, 0.015) / 4);
    });
}

TEST_F(ToolScenario, TheTextToolFromTheFillButtonLandsItsWordOnTheLayer)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "fill"));
        // The picker beside the palette: its text tab.
        ASSERT_TRUE(user.ClickView(
            []() -> kit::View* {
                PenolithFillPatternPickerViewController* picker = FillPicker();
                return picker ? picker->fontTabButton() : nullptr;
            },
            "the fill pattern picker's text tab"));
        CloseHelpIfShown(user);
        ASSERT_TRUE(user.WaitUntil([] { return ToolButton("text") != nullptr; }, "the button turned to text"));

        const QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke({{0.5, 0.5}});
        user.TypeText("WWWW");
        // Beside the box: the first click ends the typing, the second commits.
        user.DrawMouseStroke({{0.3, 0.15}});
        user.DrawMouseStroke({{0.3, 0.15}});
        const QImage written = user.WaitForCanvasChange(paper, "the word on the layer", 200);
        ASSERT_FALSE(written.isNull());
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.5, 0.5, 0.15), 200);
    });
}

TEST_F(ToolScenario, CopySelectionToNewLayerKeepsThePixelsOfTheFloatingLayer)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Scribble(0.3, 0.5, 0.05), "the scribble").isNull());
        const int inked = InkIn(paper, user.SettledCanvasImage(), 0.3, 0.5, 0.06);
        ASSERT_GT(inked, 200);
        const QImage drawn = user.SettledCanvasImage();
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Transform Layer"));
        ASSERT_FALSE(user.WaitForCanvasChange(drawn, "the floating layer's outline", 50).isNull());
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Copy Selection to New Layer"));
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.3, 0.5, 0.06), inked * 3 / 4) << "the pixels were lost";
        // The copy is a layer of its own: Layer > Hide hides it and the ink
        // underneath still shows; hiding the copy shows no hole either.
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Hide"));
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.3, 0.5, 0.06), inked * 3 / 4);
    });
}

namespace {

class ToolMenuScenarios : public AcceptanceTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(ToolsMenu, ToolMenuScenarios, ::testing::Values("Pencil", "Ink Pen", "Marker"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_P(ToolMenuScenarios, TheToolChosenInTheToolsMenuDraws)
{
    const std::string item = std::string("Tools/") + GetParam();
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // Another tool first, so the menu's choice is what changes it.
        ASSERT_TRUE(ChooseTool(user, "eraser"));
        ASSERT_TRUE(user.ChooseMenuItem(item));
        CloseHelpIfShown(user);
        const QImage paper = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Scribble(0.4, 0.5, 0.05),
                                           "the stroke of " + item).isNull());
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.4, 0.5, 0.06), 200) << item << " left no ink";
    });
}

TEST_F(ToolScenario, TheOutsidePagesOfTheHelpMenuAreOfferedOnlyWithAnAddress)
{
    // The shipped bundle names no address for them: a person finds them
    // disabled rather than doing nothing.
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        for (const char* item : {"Help/Online Help", "Help/About the Tools", "Help/Contact Us"})
            EXPECT_FALSE(user.MenuItemEnabled(item)) << item;
        EXPECT_TRUE(user.MenuItemEnabled("Help/Penolith Help"));
    });
}

// --- The media tools and the ruler picker ------------------------------------

namespace {

PenolithSymmetryPickerViewController* SymmetryPicker()
{
    kit::DocumentController* controller = kit::DocumentController::Shared();
    auto* document = controller ? foundation::As<PenolithDocument>(controller->CurrentDocument()) : nullptr;
    auto* window = document ? foundation::As<PenolithSymmetryPickerWindowController>(
                                  document->symmetryPickerWindowController())
                            : nullptr;
    return window ? window->picker() : nullptr;
}

// A broad wash: a scribble over the square of half side `half` around
// (x, y) whose rows lie `spacing` apart, closer than a stroke's width.
std::vector<StrokePoint> Wash(double x, double y, double half, double spacing = 0.005)
{
    std::vector<StrokePoint> points;
    const int rows = static_cast<int>(half * 2 / spacing);
    for (int row = 0; row <= rows; ++row) {
        const double py = y - half + row * (2 * half / rows);
        const double from = row % 2 ? x + half : x - half, to = row % 2 ? x - half : x + half;
        for (int step = 0; step <= 4; ++step)
            points.push_back({from + (to - from) * step / 4.0, py});
    }
    return points;
}

// How dark the square around (x, y) is on average (0 white, 765 black).
double Darkness(const QImage& image, double x, double y, double half)
{
    const int x0 = static_cast<int>((x - half) * image.width()), x1 = static_cast<int>((x + half) * image.width());
    const int y0 = static_cast<int>((y - half) * image.height()), y1 = static_cast<int>((y + half) * image.height());
    double sum = 0;
    int n = 0;
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column, ++n) {
            const QColor c = image.pixelColor(column, row);
            sum += 765 - c.red() - c.green() - c.blue();
        }
    return n ? sum / n : 0;
}

// Cuts the ink around (x, y) into a floating sticker with the cutter: the
// lasso's trace goes; what it enclosed floats where it was, outlined.
void LiftWithTheCutter(User& user, const QImage& paper, double x, double y)
{
    ASSERT_TRUE(ChooseTool(user, "cutter"));
    user.DrawMouseStroke(Acceptance_Ring(paper, x, y, 0.14, 72));
    ASSERT_TRUE(user.WaitUntil([&] { return InkIn(paper, user.CanvasImageNow(), x, y - 0.14, 0.01) == 0; },
                               "the lasso's trace to go"));
}

} // namespace

TEST_F(ToolScenario, TheWatercolorLaysTranslucentWetPaintThatDarkensAtItsEdgesWhenDry)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        // An ink line the wash goes over.
        const QImage inked = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.5, 0.35, 0.5, 0.65), "the ink line");
        ASSERT_FALSE(inked.isNull());

        ASSERT_TRUE(ChooseTool(user, "watercolor"));
        ASSERT_TRUE(user.AnswerAlert("Set to multiply"));
        CloseHelpIfShown(user);
        const QImage wet = Acceptance_DrawStroke(user, inked, Wash(0.5, 0.5, 0.08), "the wash");
        ASSERT_FALSE(wet.isNull());
        // Paint where there was paper, and the ink still shows through it.
        EXPECT_GT(Darkness(wet, 0.44, 0.5, 0.02), Darkness(paper, 0.44, 0.5, 0.02) + 20) << "no paint";
        EXPECT_LT(Darkness(wet, 0.44, 0.5, 0.02), 600) << "the wash is opaque";
        EXPECT_GT(InkIn(paper, wet, 0.5, 0.5, 0.003), 0) << "the ink line is hidden under the wash";

        ASSERT_TRUE(user.ChooseMenuItem("Layer/Dry Layer"));
        ASSERT_FALSE(user.WaitForCanvasChange(wet, "the wash drying", 50).isNull());
        const QImage dry = user.SettledCanvasImage();
        // Down a column through the wash (beside the ink line), its rim
        // just inside where it begins is darker than its interior.
        const int column = dry.width() * 53 / 100;
        const QColor paperColour = paper.pixelColor(column, dry.height() / 5);
        auto darknessAt = [&](int row) {
            const QColor c = dry.pixelColor(column, row);
            return 765 - c.red() - c.green() - c.blue();
        };
        int top = -1;
        for (int row = dry.height() / 4; row < dry.height() / 2 && top < 0; ++row) {
            const QColor c = dry.pixelColor(column, row);
            if (std::abs(c.red() - paperColour.red()) + std::abs(c.green() - paperColour.green()) +
                    std::abs(c.blue() - paperColour.blue()) > 30)
                top = row;
        }
        ASSERT_GT(top, 0) << "no wash down the column";
        double rim = 0, interior = 0;
        for (int row = top; row < top + 4; ++row)
            rim = std::max<double>(rim, darknessAt(row));
        for (int row = top + 14; row < top + 30; ++row)
            interior += darknessAt(row) / 16.0;
        EXPECT_GT(rim, interior + 10)
            << "the dry wash has no darker rim";
    });
}

TEST_F(ToolScenario, TheSmudgeCarriesTheInkAlongItsStroke)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        // A solid patch of ink.
        const QImage inked = Acceptance_DrawStroke(user, paper, Wash(0.4, 0.5, 0.03, 0.003), "the ink");
        ASSERT_FALSE(inked.isNull());
        ASSERT_EQ(InkIn(paper, inked, 0.5, 0.5, 0.015), 0) << "ink beside the patch before the smudge";

        // From the paper on its left, through the patch, out on its right.
        ASSERT_TRUE(ChooseTool(user, "smudge"));
        const QImage smudged = Acceptance_DrawStroke(user, inked, Acceptance_Line(0.33, 0.5, 0.56, 0.5, 80),
                                                     "the smudge");
        ASSERT_FALSE(smudged.isNull());
        // The patch's ends on the stroke's row, as inked.
        const int row = inked.height() / 2;
        int left = -1, right = -1;
        for (int column = inked.width() / 4; column < inked.width() / 2; ++column)
            if (InkIn(paper, inked, (column + 0.5) / inked.width(), 0.5, 0.0) > 0) {
                if (left < 0)
                    left = column;
                right = column;
            }
        ASSERT_GT(right - left, 30) << "no patch on the stroke's row";
        // Mean darkness over columns [from, to) and the rows around the
        // stroke's.
        auto band = [&](const QImage& image, int from, int to) {
            double sum = 0;
            int n = 0;
            for (int y = row - 3; y <= row + 3; ++y)
                for (int x = from; x < to; ++x, ++n) {
                    const QColor c = image.pixelColor(x, y);
                    sum += 765 - c.red() - c.green() - c.blue();
                }
            return sum / n;
        };
        // Colour where there was none, carried out of the patch, and paper
        // colour dragged into the patch where the stroke entered it.
        EXPECT_GT(band(smudged, right + 3, right + 23), band(inked, right + 3, right + 23) + 30)
            << "the smudge carried no colour out of the patch";
        EXPECT_LT(band(smudged, left + 2, left + 12), band(inked, left + 2, left + 12) - 40)
            << "the patch did not thin where the smudge went into it";
        // Away from its path, nothing changed.
        EXPECT_EQ(InkIn(inked, smudged, 0.4, 0.3, 0.03), 0);
    });
}

TEST_F(ToolScenario, TheFillFillsARingDrawnWithTheInkAndItsLassoFillsWhatItEncloses)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        const QImage ring = Acceptance_DrawStroke(user, paper, Acceptance_Ring(paper, 0.6, 0.5, 0.12, 72), "the ring");
        ASSERT_FALSE(ring.isNull());
        ASSERT_EQ(InkIn(paper, ring, 0.6, 0.5, 0.04), 0);

        ASSERT_TRUE(ChooseTool(user, "fill"));
        ASSERT_TRUE(user.ClickView([] { return FillPicker() ? FillPicker()->fillButton() : nullptr; },
                                   "the fill pattern picker's fill mode"));
        CloseHelpIfShown(user);
        ASSERT_FALSE(Acceptance_DrawStroke(user, ring, {{0.6, 0.5}}, "the bucket fill", 500).isNull());
        QImage filled;
        user.WaitUntil(
            [&] {
                filled = user.CanvasImageNow();
                return InkIn(paper, filled, 0.6, 0.5, 0.05) > 500;
            },
            "the inside of the ring filled");
        filled = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, filled, 0.6, 0.5, 0.05), 500) << "the inside of the ring is not filled";
        EXPECT_EQ(InkIn(paper, filled, 0.25, 0.2, 0.05), 0) << "the fill ran out of the ring";
        EXPECT_EQ(InkIn(paper, filled, 0.6, 0.85, 0.04), 0) << "the fill ran out of the ring";

        // The area mode: a lasso on the paper fills what it encloses. The
        // picker went with the fill: the tool's button brings it back.
        ASSERT_TRUE(ChooseTool(user, "fill"));
        ASSERT_TRUE(user.ClickView([] { return FillPicker() ? FillPicker()->areaButton() : nullptr; },
                                   "the fill pattern picker's area mode"));
        CloseHelpIfShown(user);
        // Away from the picker, which lies over the canvas's left half.
        user.DrawMouseStroke(Acceptance_Ring(paper, 0.6, 0.85, 0.07, 72));
        QImage lassoed;
        user.WaitUntil(
            [&] {
                lassoed = user.CanvasImageNow();
                return InkIn(paper, lassoed, 0.6, 0.85, 0.02) > 200;
            },
            "the inside of the lasso filled");
        lassoed = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, lassoed, 0.6, 0.85, 0.02), 200) << "the lasso filled nothing";
        EXPECT_EQ(InkIn(paper, lassoed, 0.45, 0.88, 0.02), 0) << "the lasso's fill ran outside it";
    });
}

TEST_F(ToolScenario, TheCutterLiftsAStickerThatADragMovesAndAPressOutsideCommits)
{
    Acceptance_Run({}, [&](User& user) {
        QImage paper, inked;
        int ink = 0;
        ASSERT_NO_FATAL_FAILURE(StartWithAScribbleOfInk(user, &paper, &inked, &ink));

        ASSERT_NO_FATAL_FAILURE(LiftWithTheCutter(user, paper, 0.3, 0.5));
        // Dragged from inside, the sticker follows the pointer.
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.5, 0.65, 0.5, 30));
        QImage moved;
        user.WaitUntil(
            [&] {
                moved = user.CanvasImageNow();
                return InkIn(paper, moved, 0.65, 0.5, 0.05) > ink * 3 / 4;
            },
            "the sticker at its new place");
        // A press outside it lays it down.
        user.DrawMouseStroke({{0.1, 0.15}});
        const QImage committed = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, committed, 0.65, 0.5, 0.05), ink * 3 / 4) << "the pixels did not move";
        EXPECT_EQ(InkIn(paper, committed, 0.3, 0.5, 0.05), 0) << "no hole where the pixels were cut";
        EXPECT_EQ(InkIn(paper, committed, 0.1, 0.15, 0.03), 0) << "the press outside drew";
        // It is part of the layer now: a stroke elsewhere leaves it.
        ASSERT_TRUE(ChooseTool(user, "ink"));
        user.DrawMouseStroke(Acceptance_Line(0.2, 0.85, 0.4, 0.85));
        const QImage after = user.WaitForCanvasChange(committed, "a stroke after the commit");
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.65, 0.5, 0.05), ink * 3 / 4);
    });
}

TEST_F(ToolScenario, TheRulerPickersSymmetryMirrorsAStroke)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        ASSERT_TRUE(user.ClickView([] { return ToolButton("ruler"); }, "the ruler button"));
        ASSERT_TRUE(user.ClickButton("Symmetry"));
        CloseHelpIfShown(user);
        // The symmetry picker: its first choice, the mirror.
        ASSERT_TRUE(user.ClickView(
            []() -> kit::View* {
                PenolithSymmetryPickerViewController* picker = SymmetryPicker();
                return picker && !picker->choiceButtons().empty() ? picker->choiceButtons().front().Get() : nullptr;
            },
            "the symmetry picker's mirror"));
        CloseHelpIfShown(user);
        const QImage before = user.SettledCanvasImage();
        const QImage drawn = Acceptance_DrawStroke(user, before, Acceptance_Line(0.35, 0.3, 0.35, 0.5),
                                                   "the mirrored stroke");
        ASSERT_FALSE(drawn.isNull());
        // The stroke and its mirror image: ink in the left half where it was
        // drawn, as much again in the right half where nothing was drawn.
        const int left = InkIn(before, drawn, 0.35, 0.4, 0.12);
        const int right = InkIn(before, drawn, 0.65, 0.4, 0.12);
        EXPECT_GT(left, 100);
        EXPECT_GT(right, left * 2 / 3) << "the stroke was not mirrored";
        EXPECT_LT(right, left * 3 / 2) << "more than the stroke's mirror image";
    });
}

// --- Modifier keys, the wheel, the layer transform ---------------------------

namespace {

// The box of the pixels that differ clearly from `paper`, in pixels.
QRect InkBox(const QImage& paper, const QImage& now)
{
    QRect box;
    for (int row = 0; row < now.height(); ++row)
        for (int column = 0; column < now.width(); ++column) {
            QColor a = paper.pixelColor(column, row), b = now.pixelColor(column, row);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90)
                box |= QRect(column, row, 1, 1);
        }
    return box;
}

} // namespace

TEST_F(ToolScenario, AnOptionDragOfAFloatingStickerLeavesACopyWhereItWas)
{
    Acceptance_Run({}, [&](User& user) {
        QImage paper, inked;
        int ink = 0;
        ASSERT_NO_FATAL_FAILURE(StartWithAScribbleOfInk(user, &paper, &inked, &ink));
        LiftWithTheCutter(user, paper, 0.3, 0.5);
        user.DrawMouseStrokeHolding(Qt::AltModifier, Acceptance_Line(0.3, 0.5, 0.65, 0.5, 30));
        ASSERT_TRUE(user.WaitUntil([&] { return InkIn(paper, user.CanvasImageNow(), 0.65, 0.5, 0.05) > ink * 3 / 4; },
                                   "the sticker at its new place"));
        user.PressKeys(QKeySequence(Qt::Key_Return));
        const QImage committed = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, committed, 0.65, 0.5, 0.05), ink * 3 / 4) << "the sticker did not move";
        EXPECT_GT(InkIn(paper, committed, 0.3, 0.5, 0.05), ink * 3 / 4) << "no copy was left behind";
    });
}

TEST_F(ToolScenario, LayerTransformThenADragMovesTheLayer)
{
    Acceptance_Run({}, [&](User& user) {
        QImage paper, inked;
        int ink = 0;
        ASSERT_NO_FATAL_FAILURE(StartWithAScribbleOfInk(user, &paper, &inked, &ink));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Transform Layer"));
        ASSERT_FALSE(user.WaitForCanvasChange(inked, "the layer's outline", 50).isNull());
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.5, 0.55, 0.3, 30));
        ASSERT_TRUE(user.WaitUntil([&] { return InkIn(paper, user.CanvasImageNow(), 0.55, 0.3, 0.05) > ink * 3 / 4; },
                                   "the layer at its new place"));
        user.PressKeys(QKeySequence(Qt::Key_Return));
        const QImage moved = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, moved, 0.55, 0.3, 0.05), ink * 3 / 4);
        EXPECT_EQ(InkIn(paper, moved, 0.3, 0.5, 0.05), 0) << "the layer's pixels stayed where they were";
    });
}

TEST_F(ToolScenario, AWheelNotchPansTheCanvasByTheLineStep)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        const QImage drawn = Acceptance_DrawStroke(user, paper, Acceptance_Scribble(0.5, 0.5, 0.03), "the ink");
        ASSERT_FALSE(drawn.isNull());
        const QRect before = InkBox(paper, drawn);
        ASSERT_FALSE(before.isEmpty());
        // The step of a notch: the lines the desktop scrolls per notch, of
        // 20 points each, in the canvas's pixels.
        const int step = user.Observe<int>([] {
            const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
            return static_cast<int>(std::lround(lines * 20 * qApp->devicePixelRatio()));
        });
        user.MovePointer(Acceptance_Line(0.5, 0.5, 0.6, 0.6, 5));
        user.TurnWheel({0.6, 0.6}, -1);
        const QImage panned = user.WaitForCanvasChange(drawn, "the canvas to pan");
        ASSERT_FALSE(panned.isNull());
        // The paper moves with the drawing, so the ink's box is compared on
        // the moved paper's grain: only the ink stands out.
        const QRect after = InkBox(paper, user.SettledCanvasImage()) & QRect(0, 0, drawn.width(), drawn.height());
        EXPECT_EQ(after.left(), before.left());
        EXPECT_NEAR(std::abs(after.center().y() - before.center().y()), step, 2) << "a notch panned " << after.top() - before.top();
    });
}

TEST_F(ToolScenario, AWheelNotchOverThePatternsTurnsTheirPage)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "fill"));
        auto offset = [&] {
            return user.Observe<QPointF>([] {
                PenolithFillPatternPickerViewController* picker = FillPicker();
                if (!picker || !picker->patternScrollView())
                    return QPointF(-1, -1);
                const kit::Point p = picker->patternScrollView()->contentOffset();
                return QPointF(p.x, p.y);
            });
        };
        ASSERT_TRUE(user.WaitUntil([] { return FillPicker() != nullptr; }, "the pattern picker"));
        const QPointF first = offset();
        ASSERT_TRUE(user.TurnWheelOver(
            [] { return FillPicker() ? static_cast<kit::View*>(FillPicker()->patternScrollView()) : nullptr; }, -1,
            "the patterns"));
        QPointF now;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                PenolithFillPatternPickerViewController* picker = FillPicker();
                if (!picker)
                    return false;
                const kit::Point p = picker->patternScrollView()->contentOffset();
                now = QPointF(p.x, p.y);
                return now != first;
            },
            "the patterns to scroll"));
        EXPECT_NE(now, first);
    });
}

TEST_F(ToolScenario, AStrokeWithShiftHeldIsAStraightLineFromItsStart)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        // Out and down to a detour, then back up to the end.
        std::vector<StrokePoint> path = Acceptance_Line(0.3, 0.5, 0.4, 0.65, 20);
        for (const StrokePoint& point : Acceptance_Line(0.4, 0.65, 0.5, 0.5, 20))
            path.push_back(point);
        user.DrawMouseStrokeHolding(Qt::ShiftModifier, path);
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the line").isNull());
        const QImage drawn = user.SettledCanvasImage();
        EXPECT_GT(InkIn(paper, drawn, 0.4, 0.5, 0.01), 0) << "nothing along the line from start to end";
        EXPECT_EQ(InkIn(paper, drawn, 0.4, 0.62, 0.03), 0) << "the detour was drawn";
    });
}
