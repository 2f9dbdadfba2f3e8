// The tools in the running program: one table of every button of the tool
// palette and the scenario that shows its tool at work, each tool chosen by
// a click on its button and used with the mouse on the canvas, its effect
// read from the canvas's pixels. The table must cover the palette as it is
// built: a button without a row fails.
#include "acceptance/AcceptanceTest.h"

#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <QColor>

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

// Every button of the tool palette. The tools whose shipped presets are not
// on main yet are pending on the brush library.
const std::vector<ToolRow>& ToolTable()
{
    static const std::vector<ToolRow> table = {
        {"pencil", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/pencil"},
        {"technicalpen", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/technicalpen"},
        {"inkpen", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/inkpen"},
        {"marker", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/marker"},
        {"crayon", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/crayon"},
        {"pastel", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/pastel"},
        {"watercolor", "pending: brushlib (its presets are not shipped yet)"},
        {"airbrush", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/airbrush"},
        {"fill", "pending: brushlib (the fill presets are not shipped yet); its text tab: "
                 "ToolScenario.TheTextToolFromTheFillButtonLandsItsWordOnTheLayer"},
        {"eraser", "ToolScenario.TheEraserTakesThePencilsInkAway"},
        {"smudge", "pending: brushlib (its presets are not shipped yet) and enginefaults (smudge in the engine)"},
        {"ink", "DrawingTools/ToolScenarios.EachDrawsWithItsOwnPreset/ink"},
        {"cutter", "pending: brushlib (its lasso preset is not shipped yet)"},
        {"text", "ToolScenario.TheTextToolFromTheFillButtonLandsItsWordOnTheLayer"},
        {"ruler", "pending: toolwiring (the ruler, symmetry and grid picker's own scenario is not written yet)"},
    };
    return table;
}

// --- On the program's thread ------------------------------------------------

PenolithViewController* CurrentWindowController()
{
    kit::DocumentController* controller = kit::DocumentController::Shared();
    kit::Document* document = controller ? controller->CurrentDocument() : nullptr;
    if (!document || document->WindowControllers().empty())
        return nullptr;
    return PenolithViewController_OfWindowController(document->WindowControllers().front().Get());
}

void CollectToolButtons(kit::View* view, std::vector<PenolithPaletteToolButton*>* found)
{
    if (!view)
        return;
    if (auto* button = foundation::As<PenolithPaletteToolButton>(view))
        found->push_back(button);
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        CollectToolButtons(sub.Get(), found);
}

std::vector<PenolithPaletteToolButton*> ToolButtons()
{
    std::vector<PenolithPaletteToolButton*> found;
    PenolithViewController* controller = CurrentWindowController();
    if (controller && controller->IsViewLoaded())
        CollectToolButtons(controller->GetView(), &found);
    return found;
}

kit::View* ToolButton(const std::string& tool)
{
    for (PenolithPaletteToolButton* button : ToolButtons())
        if (button->toolName() == tool)
            return button;
    return nullptr;
}

// --- The person's steps -------------------------------------------------------

// The help pages a tool offers at its first use, closed by their button
// when they come (they come a moment after the click, or not at all).
void CloseHelpIfShown(User& user)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        if (user.ButtonShown("Close")) {
            user.ClickButton("Close");
            user.WaitUntil([&] { return true; }, "the help closing");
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

// A scribble filling the square of half side `half` around (x, y), as
// fractions of the canvas.
std::vector<StrokePoint> Scribble(double x, double y, double half)
{
    std::vector<StrokePoint> points;
    for (int row = 0; row <= 6; ++row) {
        const double py = y - half + row * (2 * half / 6);
        const double from = row % 2 ? x + half : x - half, to = row % 2 ? x - half : x + half;
        for (int step = 0; step <= 10; ++step)
            points.push_back({from + (to - from) * step / 10.0, py});
    }
    return points;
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
        user.DrawMouseStroke(Scribble(0.4, 0.5, 0.05));
        const QImage drawn = user.WaitForCanvasChange(paper, "the " + tool + "'s stroke");
        ASSERT_FALSE(drawn.isNull());
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), 0.4, 0.5, 0.06), 200) << "the " << tool << " left no ink";
    });
}

TEST_F(ToolScenario, TheEraserTakesThePencilsInkAway)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "pencil"));
        const QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.5, 0.6, 0.5));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the pencil's line").isNull());
        const int inked = InkIn(paper, user.SettledCanvasImage(), 0.45, 0.5, 0.1);
        ASSERT_GT(inked, 100);

        ASSERT_TRUE(ChooseTool(user, "eraser"));
        const QImage before = user.SettledCanvasImage();
        user.DrawMouseStroke(Scribble(0.45, 0.5, 0.02));
        ASSERT_FALSE(user.WaitForCanvasChange(before, "the eraser's stroke").isNull());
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
                PenolithViewController* controller = CurrentWindowController();
                PenolithFillPatternPickerViewController* picker =
                    controller ? controller->existingFillPatternViewController() : nullptr;
                return picker && picker->IsViewLoaded() && controller->isFillPatternPickerOnScreen() &&
                               !controller->isFillPatternPickerVanishing()
                           ? picker->fontTabButton()
                           : nullptr;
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
        user.DrawMouseStroke(Scribble(0.3, 0.5, 0.05));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the scribble").isNull());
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
        user.DrawMouseStroke(Scribble(0.4, 0.5, 0.05));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the stroke of " + item).isNull());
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
