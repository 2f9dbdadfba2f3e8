// The Layer menu and Edit > Cut, Copy and Paste in the running program:
// each item chosen through the menu bar after strokes drawn with the mouse,
// its effect read from the canvas's pixels and the layer panel's rows.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PaletteWindows.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

// --- The person's steps -------------------------------------------------------

// The help pages a tool offers at its first use (the watercolor, the
// cutter): waited for, then closed by their button until they stay away.
void CloseHelp(User& user)
{
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!user.ButtonShown("Close") && std::chrono::steady_clock::now() < shownBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(user.ButtonShown("Close")) << "the tool's help pages did not come";
    auto quietSince = std::chrono::steady_clock::now();
    const auto until = quietSince + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until &&
           std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(1500)) {
        if (user.ButtonShown("Close")) {
            user.ClickButton("Close");
            quietSince = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ChooseTool(User& user, const std::string& tool, bool firstUseHelp = false)
{
    if (!user.ClickView([tool] { return Acceptance_ToolButton(tool); }, "the tool palette's " + tool + " button"))
        return false;
    if (firstUseHelp)
        CloseHelp(user);
    return true;
}

QPoint SwatchPoint(User& user, int row)
{
    const int width = user.Observe<int>([] { return ColorPaletteWindow() ? ColorPaletteWindow()->width() : 0; });
    return QPoint(width / 2, 20 + 40 * row);
}

QColor SwatchColour(User& user, int row)
{
    const QPoint point = SwatchPoint(user, row);
    return user.Observe<QColor>([point] {
        QWidget* palette = ColorPaletteWindow();
        return palette ? palette->grab().toImage().pixelColor(point) : QColor();
    });
}

void ClickSwatch(User& user, int row) { ClickWindow(user, ColorPaletteWindow, SwatchPoint(user, row)); }

// A swatch of a strong colour whose hue is far from `other`'s: its row.
int SwatchAwayFrom(User& user, const QColor& other)
{
    for (int row = 1; row <= 10; ++row) {
        QColor colour = SwatchColour(user, row);
        if (colour.isValid() && colour.hsvSaturationF() > 0.4 && colour.valueF() > 0.3 &&
            HueDistance(colour, other) > 0.2)
            return row;
    }
    return -1;
}

int LayerPanelHeight(User& user)
{
    return user.Observe<int>([] { return LayerPanelWindow() ? LayerPanelWindow()->height() : 0; });
}

// Lines 1 % of the canvas apart filling the band from (x0, y0) to (x1, y1).
void DrawBand(User& user, double x0, double y0, double x1, double y1)
{
    for (double y = y0; y <= y1 + 1e-9; y += 0.01)
        user.DrawMouseStroke(Acceptance_Line(x0, y, x1, y));
}

// A closed loop through the corners of the rectangle, drawn as one stroke.
std::vector<StrokePoint> Loop(double x0, double y0, double x1, double y1)
{
    std::vector<StrokePoint> points;
    const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int side = 0; side < 4; ++side)
        for (int step = 0; step < 20; ++step) {
            const double t = step / 20.0;
            points.push_back({corners[side][0] + (corners[side + 1][0] - corners[side][0]) * t,
                              corners[side][1] + (corners[side + 1][1] - corners[side][1]) * t});
        }
    points.push_back({x0, y0});
    return points;
}

// --- Reading the canvas -------------------------------------------------------

struct Area {
    double x0, y0, x1, y1; // fractions of the canvas
};

// Pixels of the area that differ clearly from the paper.
int InkIn(const QImage& paper, const QImage& now, Area area, int threshold = 60)
{
    int ink = 0;
    const int c0 = static_cast<int>(area.x0 * now.width()), c1 = static_cast<int>(area.x1 * now.width());
    const int r0 = static_cast<int>(area.y0 * now.height()), r1 = static_cast<int>(area.y1 * now.height());
    for (int row = std::max(r0, 0); row < std::min(r1, now.height()); ++row)
        for (int column = std::max(c0, 0); column < std::min(c1, now.width()); ++column)
            ink += ColourDistance(paper.pixelColor(column, row), now.pixelColor(column, row)) > threshold;
    return ink;
}

const Area wholeCanvas{0, 0, 1, 1};

// The sum of the colour differences from the paper over the area: a
// measure of the ink that moving or resampling it keeps.
long InkMass(const QImage& paper, const QImage& now, Area area)
{
    long mass = 0;
    const int c0 = static_cast<int>(area.x0 * now.width()), c1 = static_cast<int>(area.x1 * now.width());
    const int r0 = static_cast<int>(area.y0 * now.height()), r1 = static_cast<int>(area.y1 * now.height());
    for (int row = std::max(r0, 0); row < std::min(r1, now.height()); ++row)
        for (int column = std::max(c0, 0); column < std::min(c1, now.width()); ++column) {
            const int d = ColourDistance(paper.pixelColor(column, row), now.pixelColor(column, row));
            mass += d > 6 ? d : 0;
        }
    return mass;
}

// The mean colour of the pixels of the area that differ clearly from the
// paper.
QColor InkColour(const QImage& paper, const QImage& now, Area area)
{
    const int c0 = static_cast<int>(area.x0 * now.width()), c1 = static_cast<int>(area.x1 * now.width());
    const int r0 = static_cast<int>(area.y0 * now.height()), r1 = static_cast<int>(area.y1 * now.height());
    return MeanColourBeyond(paper, now, 60, QRect(c0, r0, c1 - c0, r1 - r0));
}

// Waits until the canvas comes within `tolerance` of `expected` in every
// channel (at most `far` pixels further off).
bool WaitForCanvasNear(User& user, const QImage& expected, const std::string& what, int tolerance = 2, int far = 20)
{
    int last = -1;
    bool near = user.WaitUntil(
        [&] {
            QImage now = user.CanvasImageNow();
            last = Acceptance_FarPixels(expected, now, tolerance);
            return last <= far;
        },
        what, 30);
    if (!near)
        ADD_FAILURE() << what << ": " << last << " pixels differ";
    return near;
}

// Fills the area with lines of the tool (the pencil, current at start) and
// answers the canvas then.
QImage DrawInk(User& user, Area band, const std::string& tool = "pencil")
{
    if (tool != "pencil" && !ChooseTool(user, tool))
        return QImage();
    const QImage before = user.SettledCanvasImage();
    DrawBand(user, band.x0, band.y0, band.x1, band.y1);
    if (user.WaitForCanvasChange(before, "the strokes", 200).isNull())
        return QImage();
    return user.SettledCanvasImage();
}

using LayerMenuItems = AcceptanceTest;
using EditMenuItems = AcceptanceTest;

} // namespace

TEST_F(LayerMenuItems, EraseLayerClearsTheCurrentLayerAndUndoBringsItBack)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        const QImage drawn = DrawInk(user, {0.2, 0.3, 0.6, 0.4});
        ASSERT_FALSE(drawn.isNull());
        ASSERT_GT(InkIn(paper, drawn, wholeCanvas), 1000);
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Erase Layer"));
        EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the layer erased"));
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Undo"));
        EXPECT_TRUE(user.WaitForCanvasEqual(drawn, "the erase undone"));
    });
}

TEST_F(LayerMenuItems, DuplicateLayerAddsARowHoldingTheSamePixels)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return LayerPanelWindow() != nullptr; }, "the layer panel"));
        const QImage paper = user.SettledCanvasImage();
        const QImage drawn = DrawInk(user, {0.2, 0.3, 0.6, 0.4});
        ASSERT_FALSE(drawn.isNull());
        const int rows = LayerPanelHeight(user);
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Duplicate Layer"));
        EXPECT_TRUE(user.WaitUntil([rows] { return LayerPanelWindow() && LayerPanelWindow()->height() > rows; },
                                   "the copy's row in the layer panel"));
        // The copy over the original: the pencil's soft edges darken.
        const QImage doubled = user.WaitForCanvasChange(drawn, "the copy over the original", 50);
        ASSERT_FALSE(doubled.isNull());
        // One of the two erased, the other still shows the same strokes.
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Erase Layer"));
        EXPECT_TRUE(WaitForCanvasNear(user, drawn, "one copy erased, the other shows"));
        // And that one deleted instead, the other shows them too.
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Undo"));
        EXPECT_TRUE(WaitForCanvasNear(user, doubled, "the erase undone"));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Delete Layer"));
        EXPECT_TRUE(WaitForCanvasNear(user, drawn, "one copy deleted, the other shows"));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Erase Layer"));
        EXPECT_TRUE(WaitForCanvasNear(user, paper, "the last copy erased"));
    });
}

namespace {

struct FlipItem {
    const char* item;
    bool horizontal;
};

void PrintTo(const FlipItem& flip, std::ostream* out) { *out << flip.item; }

class LayerFlips : public AcceptanceTest, public ::testing::WithParamInterface<FlipItem> {};

const FlipItem flipItems[] = {{"Layer/Flip Horizontal", true}, {"Layer/Flip Vertical", false}};

// The share of `now`'s ink that lies where `before`'s ink lies once
// mirrored about the canvas's centre (within two pixels). A new document
// fills the canvas, so its centre is the canvas's.
double MirroredShare(const QImage& paper, const QImage& before, const QImage& now, bool horizontal)
{
    auto ink = [&](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               ColourDistance(paper.pixelColor(x, y), image.pixelColor(x, y)) > 60;
    };
    int total = 0, matched = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            if (!ink(now, x, y))
                continue;
            ++total;
            const int mx = horizontal ? now.width() - 1 - x : x, my = horizontal ? y : now.height() - 1 - y;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = ink(before, mx + dx, my + dy);
            matched += found;
        }
    return total ? static_cast<double>(matched) / total : 0;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Each, LayerFlips, ::testing::ValuesIn(flipItems),
                         [](const ::testing::TestParamInfo<FlipItem>& info) {
                             return std::string(info.param.horizontal ? "Horizontal" : "Vertical");
                         });

TEST_P(LayerFlips, MirrorTheLayerAboutTheDrawingsCentreAndTwiceGiveItBack)
{
    const FlipItem flip = GetParam();
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        // An L in the upper left quarter: no mirror of it falls on itself.
        DrawBand(user, 0.15, 0.15, 0.4, 0.18);
        for (double x = 0.15; x <= 0.18 + 1e-9; x += 0.01)
            user.DrawMouseStroke(Acceptance_Line(x, 0.19, x, 0.4));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the L", 200).isNull());
        const QImage drawn = user.SettledCanvasImage();
        const Area quarter{0.1, 0.1, 0.45, 0.45};
        const int ink = InkIn(paper, drawn, quarter);
        ASSERT_GT(ink, 1000);

        ASSERT_TRUE(user.ChooseMenuItem(flip.item));
        const QImage flipped = user.WaitForCanvasChange(drawn, "the mirrored layer", 500);
        ASSERT_FALSE(flipped.isNull());
        const QImage settled = user.SettledCanvasImage();
        EXPECT_LT(InkIn(paper, settled, quarter), ink / 50) << "the ink is still where it was drawn";
        EXPECT_NEAR(InkIn(paper, settled, wholeCanvas), ink, ink / 10) << "the ink changed in amount";
        EXPECT_GT(MirroredShare(paper, drawn, settled, flip.horizontal), 0.95);

        ASSERT_TRUE(user.ChooseMenuItem(flip.item));
        EXPECT_TRUE(WaitForCanvasNear(user, drawn, "mirrored twice, the layer as drawn", 1, 0));
    });
}

TEST_F(LayerMenuItems, LockTransparencyKeepsNewPaintToTheInkAlreadyThere)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return ColorPaletteWindow() != nullptr; }, "the colour palette"));
        const QImage paper = user.SettledCanvasImage();
        const QImage drawn = DrawInk(user, {0.2, 0.45, 0.8, 0.55}, "marker");
        ASSERT_FALSE(drawn.isNull());
        const QColor first = InkColour(paper, drawn, {0.2, 0.45, 0.8, 0.55});
        ASSERT_TRUE(first.isValid());

        ASSERT_TRUE(user.ChooseMenuItem("Layer/Lock transparency"));
        // The item now offers the opposite.
        EXPECT_TRUE(user.MenuItemEnabled("Layer/Unlock transparency"));
        const int row = SwatchAwayFrom(user, first);
        ASSERT_GT(row, 0) << "no swatch of another colour";
        ClickSwatch(user, row);
        // A stroke down across the band: above and below it the paper stays
        // bare, over the band's ink it paints.
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.2, 0.5, 0.8));
        user.DrawMouseStroke(Acceptance_Line(0.51, 0.2, 0.51, 0.8));
        const QImage locked = user.WaitForCanvasChange(drawn, "the stroke over the band", 20);
        ASSERT_FALSE(locked.isNull());
        const QImage settled = user.SettledCanvasImage();
        EXPECT_EQ(InkIn(paper, settled, {0.45, 0.15, 0.56, 0.43}, 30), 0) << "paint landed on bare paper";
        EXPECT_EQ(InkIn(paper, settled, {0.45, 0.57, 0.56, 0.85}, 30), 0) << "paint landed on bare paper";
        EXPECT_GT(InkIn(drawn, settled, {0.45, 0.45, 0.56, 0.55}, 30), 200) << "the stroke did not paint over the ink";

        // Unlocked again, the same stroke paints the bare paper.
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Unlock transparency"));
        EXPECT_TRUE(user.MenuItemEnabled("Layer/Lock transparency"));
        ASSERT_FALSE(Acceptance_DrawStroke(user, settled, Acceptance_Line(0.5, 0.2, 0.5, 0.8),
                                           "the unlocked stroke", 20).isNull());
        EXPECT_GT(InkIn(paper, user.SettledCanvasImage(), {0.45, 0.15, 0.56, 0.43}), 50);
    });
}

TEST_F(LayerMenuItems, FillLayerWithColorPaintsTheLayersInkInTheCurrentColour)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return ColorPaletteWindow() != nullptr; }, "the colour palette"));
        const QImage paper = user.SettledCanvasImage();
        const Area band{0.2, 0.4, 0.7, 0.5};
        const QImage drawn = DrawInk(user, band, "marker");
        ASSERT_FALSE(drawn.isNull());
        const QColor first = InkColour(paper, drawn, band);
        const int row = SwatchAwayFrom(user, first);
        ASSERT_GT(row, 0) << "no swatch of another colour";
        const QColor swatch = SwatchColour(user, row);
        ClickSwatch(user, row);

        ASSERT_TRUE(user.ChooseMenuItem("Layer/Fill Layer with Color"));
        ASSERT_FALSE(user.WaitForCanvasChange(drawn, "the layer in the new colour", 500).isNull());
        const QImage filled = user.SettledCanvasImage();
        const QColor now = InkColour(paper, filled, band);
        ASSERT_TRUE(now.isValid());
        EXPECT_LT(HueDistance(now, swatch), 0.06)
            << "swatch " << swatch.name().toStdString() << ", the ink now " << now.name().toStdString();
        // The ink keeps its place and shape: the bare paper stays bare.
        EXPECT_NEAR(InkIn(paper, filled, wholeCanvas), InkIn(paper, drawn, wholeCanvas),
                    InkIn(paper, drawn, wholeCanvas) / 10);
        EXPECT_EQ(Acceptance_DifferentPixels(paper.copy(0, 0, paper.width(), paper.height() / 3),
                                             filled.copy(0, 0, filled.width(), filled.height() / 3)),
                  0);
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Undo"));
        EXPECT_TRUE(WaitForCanvasNear(user, drawn, "the fill undone"));
    });
}

TEST_F(LayerMenuItems, DryLayerDriesTheWetWatercolorWithItsDarkenedEdges)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        EXPECT_FALSE(user.MenuItemEnabled("Layer/Dry Layer")) << "nothing is wet on a new page";
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        // Its help pages and its advice on the layer's mode come one over
        // the other: the pages are closed, the layer stays in Normal mode.
        bool advised = false;
        auto quietSince = std::chrono::steady_clock::now();
        const auto until = quietSince + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until &&
               !(advised && std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(1500))) {
            if (user.AlertShown()) {
                advised = user.AnswerAlert("Stay Normal", 10) || advised;
                quietSince = std::chrono::steady_clock::now();
            } else if (user.ButtonShown("Close")) {
                user.ClickButton("Close");
                quietSince = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(advised) << "the advice on the layer's mode did not come";
        const QImage paper = user.SettledCanvasImage();
        const Area band{0.3, 0.4, 0.5, 0.5};
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.42, 0.5, 0.42));
        const QImage wet = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, 0.47, 0.5, 0.47),
                                                 "the wet strokes", 200);
        ASSERT_FALSE(wet.isNull());
        EXPECT_TRUE(user.MenuItemEnabled("Layer/Dry Layer")) << "the strokes are wet";

        ASSERT_TRUE(user.ChooseMenuItem("Layer/Dry Layer"));
        const QImage changed = user.WaitForCanvasChange(wet, "the strokes drying", 200);
        ASSERT_FALSE(changed.isNull());
        const QImage dry = user.SettledCanvasImage();
        EXPECT_FALSE(user.MenuItemEnabled("Layer/Dry Layer")) << "dry paint is not dried again";
        // The drying darkens the paint (its edges most); it stays where it was.
        const QColor wetInk = InkColour(paper, wet, band), dryInk = InkColour(paper, dry, band);
        ASSERT_TRUE(wetInk.isValid() && dryInk.isValid());
        EXPECT_LT(dryInk.lightness(), wetInk.lightness())
            << "wet " << wetInk.name().toStdString() << ", dry " << dryInk.name().toStdString();
        EXPECT_EQ(InkIn(paper, dry, {0.0, 0.0, 1.0, 0.3}), 0);
        EXPECT_EQ(InkIn(paper, dry, {0.0, 0.6, 1.0, 1.0}), 0);
    });
}

namespace {

bool MenuItemEnabledSoon(User& user, const std::string& path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (user.MenuItemEnabled(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Pencil bands on the first layer, then a cutter loop around the band's left
// part, which leaves the layer and floats.
struct LassoedDrawing {
    QImage paper, drawn, lifted;
    Area left{0.12, 0.15, 0.38, 0.35}, right{0.42, 0.15, 0.7, 0.35};
};

void DrawAndLasso(User& user, LassoedDrawing* drawing)
{
    ASSERT_TRUE(user.StartWithNewDocument());
    drawing->paper = user.SettledCanvasImage();
    drawing->drawn = DrawInk(user, {0.15, 0.2, 0.65, 0.3});
    ASSERT_FALSE(drawing->drawn.isNull());
    ASSERT_GT(InkIn(drawing->paper, drawing->drawn, drawing->left), 500);
    EXPECT_FALSE(user.MenuItemEnabled("Edit/Copy")) << "nothing is selected yet";
    EXPECT_FALSE(user.MenuItemEnabled("Edit/Cut")) << "nothing is selected yet";
    ASSERT_TRUE(ChooseTool(user, "cutter", true));
    user.DrawMouseStroke(Loop(0.12, 0.15, 0.38, 0.35));
    // The cut floats: the Edit menu offers to copy it (its validation runs
    // as the menu opens).
    ASSERT_TRUE(MenuItemEnabledSoon(user, "Edit/Copy")) << "the loop lifted nothing";
    drawing->lifted = user.SettledCanvasImage();
}

} // namespace

TEST_F(LayerMenuItems, CutSelectionToNewLayerMovesTheLassoedInkToALayerOfItsOwn)
{
    Acceptance_Run({}, [](User& user) {
        LassoedDrawing drawing;
        ASSERT_NO_FATAL_FAILURE(DrawAndLasso(user, &drawing));
        ASSERT_TRUE(user.WaitUntil([] { return LayerPanelWindow() != nullptr; }, "the layer panel"));
        const int rows = LayerPanelHeight(user);
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Cut Selection to New Layer"));
        EXPECT_TRUE(user.WaitUntil([rows] { return LayerPanelWindow() && LayerPanelWindow()->height() > rows; },
                                   "the new layer's row"));
        const QImage landed = user.SettledCanvasImage();
        EXPECT_LT(Acceptance_FarPixels(drawing.drawn, landed, 12), 50) << "the picture changed";
        // The new layer is current: hidden, it takes the cut part with it and
        // leaves the rest of the band, which the cut left on the first layer.
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Hide"));
        const QImage hidden = user.WaitForCanvasChange(landed, "the new layer hidden", 200);
        ASSERT_FALSE(hidden.isNull());
        const QImage rest = user.SettledCanvasImage();
        EXPECT_LT(InkIn(drawing.paper, rest, drawing.left), InkIn(drawing.paper, drawing.drawn, drawing.left) / 20);
        EXPECT_GT(InkIn(drawing.paper, rest, drawing.right), InkIn(drawing.paper, drawing.drawn, drawing.right) * 9 / 10);
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Show"));
        EXPECT_TRUE(WaitForCanvasNear(user, landed, "the new layer shown again"));
    });
}

// The pasteboard is the display's: one scenario goes through all three
// items, so that no other scenario of this suite writes it in between.
TEST_F(EditMenuItems, CopyCutAndPasteCarryTheLassoedInk)
{
    Acceptance_Run({}, [](User& user) {
        LassoedDrawing drawing;
        ASSERT_NO_FATAL_FAILURE(DrawAndLasso(user, &drawing));
        const long leftMass = InkMass(drawing.paper, drawing.drawn, drawing.left);
        const long allMass = InkMass(drawing.paper, drawing.drawn, wholeCanvas);
        const int leftInk = InkIn(drawing.paper, drawing.drawn, drawing.left);

        // Copy leaves the lassoed ink; the paste is a second of it, put in
        // the middle of the view, and lands on a layer of its own.
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Copy"));
        ASSERT_TRUE(MenuItemEnabledSoon(user, "Edit/Paste")) << "the copy is not on the pasteboard";
        EXPECT_LT(Acceptance_FarPixels(drawing.lifted, user.SettledCanvasImage(), 2), 20)
            << "copying changed the picture";
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Paste"));
        ASSERT_FALSE(user.WaitForCanvasChange(drawing.lifted, "the pasted copy", 200).isNull());
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Copy Selection to New Layer"));
        const QImage copied = user.SettledCanvasImage();
        EXPECT_GT(InkIn(drawing.paper, copied, drawing.left), leftInk * 9 / 10) << "the original left its place";
        const Area middle{0.25, 0.38, 0.75, 0.62};
        EXPECT_NEAR(InkMass(drawing.paper, copied, middle), leftMass, leftMass / 7) << "the copy is not whole";
        EXPECT_NEAR(InkMass(drawing.paper, copied, wholeCanvas), allMass + leftMass, leftMass / 7);
        const QColor drawnInk = InkColour(drawing.paper, drawing.drawn, drawing.left);
        const QColor copyInk = InkColour(drawing.paper, copied, middle);
        ASSERT_TRUE(copyInk.isValid());
        EXPECT_LT(ColourDistance(drawnInk, copyInk), 40)
            << "drawn " << drawnInk.name().toStdString() << ", copy " << copyInk.name().toStdString();

        // Cut takes the lassoed copy off its layer; the paste brings it back.
        user.DrawMouseStroke(Loop(middle.x0, middle.y0, middle.x1, middle.y1));
        ASSERT_TRUE(MenuItemEnabledSoon(user, "Edit/Cut")) << "the second loop lifted nothing";
        const QImage lifted = user.SettledCanvasImage();
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Cut"));
        ASSERT_FALSE(user.WaitForCanvasChange(lifted, "the cut gone", 200).isNull());
        const QImage cut = user.SettledCanvasImage();
        EXPECT_LT(InkMass(drawing.paper, cut, middle), leftMass / 20) << "the cut part is still there";
        EXPECT_LT(Acceptance_FarPixels(drawing.drawn, cut, 2), 20) << "the cut took more than the loop held";
        ASSERT_TRUE(MenuItemEnabledSoon(user, "Edit/Paste"));
        ASSERT_TRUE(user.ChooseMenuItem("Edit/Paste"));
        ASSERT_FALSE(user.WaitForCanvasChange(cut, "the cut pasted", 200).isNull());
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Copy Selection to New Layer"));
        EXPECT_NEAR(InkMass(drawing.paper, user.SettledCanvasImage(), middle), leftMass, leftMass / 7)
            << "the cut did not come back whole";
    });
}

namespace {

// --- Blend modes: the composite the formulas give -------------------------------

using Rgb = std::array<double, 3>;

double Lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

Rgb ClipColor(Rgb c)
{
    const double l = Lum(c);
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
    }
    if (x > 1)
        for (double& v : c)
            v = l + (v - l) * (1 - l) / (x - l);
    return c;
}

Rgb SetLum(Rgb c, double l)
{
    const double d = l - Lum(c);
    for (double& v : c)
        v += d;
    return ClipColor(c);
}

double Sat(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

// The largest channel becomes s, the smallest 0, the middle one in
// proportion (the channels ranked, ties kept in order).
Rgb SetSat(const Rgb& c, double s)
{
    std::array<int, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c[a] < c[b]; });
    const int lo = order[0], mid = order[1], hi = order[2];
    Rgb out{0, 0, 0};
    if (c[hi] > c[lo]) {
        out[mid] = (c[mid] - c[lo]) * s / (c[hi] - c[lo]);
        out[hi] = s;
    }
    return out;
}

double HardLight(double b, double s) { return s <= 0.5 ? b * 2 * s : b + (2 * s - 1) - b * (2 * s - 1); }

double ColorBurn(double b, double s)
{
    if (b >= 1)
        return 1;
    if (s <= 0)
        return 0;
    return 1 - std::min(1.0, (1 - b) / s);
}

double ColorDodge(double b, double s)
{
    if (b <= 0)
        return 0;
    if (s >= 1)
        return 1;
    return std::min(1.0, b / (1 - s));
}

double SoftLight(double b, double s)
{
    if (s <= 0.5)
        return b - (1 - 2 * s) * b * (1 - b);
    const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * s - 1) * (d - b);
}

double Separable(const std::string& mode, double b, double s)
{
    if (mode == "Multiply")
        return b * s;
    if (mode == "Screen")
        return b + s - b * s;
    if (mode == "Lighten")
        return std::max(b, s);
    if (mode == "Darken")
        return std::min(b, s);
    if (mode == "ColorBurn")
        return ColorBurn(b, s);
    if (mode == "LinearBurn")
        return std::max(b + s - 1, 0.0);
    if (mode == "ColorDodge")
        return ColorDodge(b, s);
    if (mode == "LinearDodge")
        return std::min(b + s, 1.0);
    if (mode == "Overlay")
        return HardLight(s, b);
    if (mode == "SoftLight")
        return SoftLight(b, s);
    if (mode == "HardLight")
        return HardLight(b, s);
    if (mode == "VividLight")
        return s <= 0.5 ? ColorBurn(b, 2 * s) : ColorDodge(b, 2 * s - 1);
    if (mode == "LinearLight")
        return std::clamp(b + 2 * s - 1, 0.0, 1.0);
    if (mode == "PinLight")
        return s <= 0.5 ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
    if (mode == "Hardmix")
        return b + s >= 1 ? 1 : 0;
    if (mode == "Difference")
        return std::fabs(b - s);
    if (mode == "Exclusion")
        return b + s - 2 * b * s;
    return s; // Normal
}

// The opaque source over the opaque backdrop in the mode, in 8-bit units.
QColor Blend(const std::string& mode, const QColor& backdrop, const QColor& source)
{
    const Rgb b{backdrop.redF(), backdrop.greenF(), backdrop.blueF()};
    const Rgb s{source.redF(), source.greenF(), source.blueF()};
    Rgb out;
    if (mode == "Hue")
        out = SetLum(SetSat(s, Sat(b)), Lum(b));
    else if (mode == "Saturation")
        out = SetLum(SetSat(b, Sat(s)), Lum(b));
    else if (mode == "Color")
        out = SetLum(s, Lum(b));
    else if (mode == "Luminosity")
        out = SetLum(b, Lum(s));
    else
        for (int i = 0; i < 3; ++i)
            out[i] = Separable(mode, b[i], s[i]);
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QColor(byte(out[0]), byte(out[1]), byte(out[2]));
}

// The picture the document opens with: its upper half one colour, its lower
// half another; the imported picture over it: its left half one colour, its
// right half another. Put in the middle of the view, the four pairs meet
// around the canvas's centre. No pair sums to 255 in a channel, where the
// hard mix switches.
const QColor backdropTop(200, 60, 140), backdropBottom(70, 190, 110);
const QColor sourceLeft(90, 170, 40), sourceRight(230, 100, 180);

// Run on the program's thread: the checked items of Layer > Blend Mode as
// the menu bar shows them (after its menus were opened).
QStringList CheckedBlendModes()
{
    QStringList checked;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QMenuBar* bar = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr;
        if (!bar)
            continue;
        for (QAction* menu : bar->actions())
            if (menu->menu() && menu->text().remove('&') == "Layer")
                for (QAction* item : menu->menu()->actions())
                    if (item->menu() && item->text().remove('&') == "Blend Mode")
                        for (QAction* mode : item->menu()->actions())
                            if (mode->isCheckable() && mode->isChecked())
                                checked << mode->text().remove('&').section('\t', 0, 0);
        return checked;
    }
    return checked;
}

class LayerBlendModes : public AcceptanceTest, public ::testing::WithParamInterface<const char*> {};

std::string MakeHalves(const std::string& path, int width, int height, const QColor& a, const QColor& b, bool sideBySide)
{
    auto rgb = [](const QColor& c) {
        return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) +
               ", 255)";
    };
    const std::string box = sideBySide ? "(0, 0, " + std::to_string(width / 2) + ", " + std::to_string(height) + ")"
                                       : "(0, 0, " + std::to_string(width) + ", " + std::to_string(height / 2) + ")";
    return Acceptance_Command("/usr/bin/python3 -c 'from PIL import Image\nim = Image.new(\"RGBA\", (" +
                              std::to_string(width) + ", " + std::to_string(height) + "), " + rgb(b) +
                              ")\nim.paste(" + rgb(a) + ", " + box + ")\nim.save(\"" + path +
                              "\")\nprint(\"made\")'");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Modes, LayerBlendModes,
                         ::testing::Values("Normal", "Multiply", "Screen", "Lighten", "Darken", "ColorBurn",
                                           "LinearBurn", "ColorDodge", "LinearDodge", "Overlay", "SoftLight",
                                           "HardLight", "VividLight", "LinearLight", "PinLight", "Hardmix",
                                           "Difference", "Exclusion", "Hue", "Saturation", "Color", "Luminosity"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(LayerBlendModes, TheCompositeIsTheModesFormulaOfTheTwoLayers)
{
    const std::string mode = GetParam();
    const std::string backdrop = Acceptance_Folder() + "/backdrop.png";
    const std::string source = Acceptance_Folder() + "/source.png";
    ASSERT_EQ(MakeHalves(backdrop, 400, 300, backdropTop, backdropBottom, false), "made\n");
    ASSERT_EQ(MakeHalves(source, 200, 150, sourceLeft, sourceRight, true), "made\n");
    Acceptance_Run({backdrop}, [&](User& user) {
        ASSERT_TRUE(user.WaitForDocumentWindow());
        user.CloseWelcomeCards(20);
        ASSERT_TRUE(user.WaitForCanvas());
        const QImage opened = user.SettledCanvasImage();
        ASSERT_TRUE(user.ChooseMenuItem("File/Import Photo..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(source)));
        ASSERT_FALSE(user.WaitForCanvasChange(opened, "the imported picture", 1000).isNull());
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Copy Selection to New Layer"));
        const QImage normal = user.SettledCanvasImage();
        // Another mode first, so that the item chosen is what changes it.
        const std::string other = mode == "Difference" ? "Multiply" : "Difference";
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Blend Mode/" + other));
        ASSERT_FALSE(user.WaitForCanvasChange(normal, "the layer in " + other, 1000).isNull());
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Blend Mode/" + mode));

        const int cx = normal.width() / 2, cy = normal.height() / 2, d = 25;
        struct Sample {
            QPoint at;
            QColor backdrop, source;
        };
        const Sample samples[] = {
            {{cx - d, cy - d}, backdropTop, sourceLeft},
            {{cx + d, cy - d}, backdropTop, sourceRight},
            {{cx - d, cy + d}, backdropBottom, sourceLeft},
            {{cx + d, cy + d}, backdropBottom, sourceRight},
        };
        // Each pair as the formula composites it, within 8-bit rounding.
        auto matches = [&](const QImage& image, std::string* report) {
            bool all = true;
            for (const Sample& sample : samples) {
                const QColor want = Blend(mode, sample.backdrop, sample.source);
                const QColor got = image.pixelColor(sample.at);
                const bool near = std::abs(want.red() - got.red()) <= 3 && std::abs(want.green() - got.green()) <= 3 &&
                                  std::abs(want.blue() - got.blue()) <= 3;
                all = all && near;
                if (report)
                    *report += sample.backdrop.name().toStdString() + " under " + sample.source.name().toStdString() +
                               ": want " + want.name().toStdString() + ", shown " + got.name().toStdString() +
                               (near ? "\n" : " (off)\n");
            }
            return all;
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QImage shown;
        do {
            shown = user.SettledCanvasImage();
        } while (!matches(shown, nullptr) && std::chrono::steady_clock::now() < until);
        std::string report;
        EXPECT_TRUE(matches(shown, &report)) << mode << ":\n" << report;
        // The menu marks the layer's mode, and that one alone.
        ASSERT_TRUE(user.MenuItemEnabled("Layer/Blend Mode/" + mode));
        EXPECT_EQ(user.Observe<QStringList>(CheckedBlendModes), QStringList{QString::fromStdString(mode)});
    });
}
