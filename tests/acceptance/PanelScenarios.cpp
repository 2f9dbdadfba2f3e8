// The floating palettes in the running program: each palette's item of the
// Window menu shows and hides it, its check mark telling which; the colour
// palette's swatches and the Color menu's mixer steps change the colour of
// the next stroke.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PaletteWindows.h"

#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

// Order counts: the same frames listed in another order are not equal.
bool SameFrames(const std::vector<QRect>& a, const std::vector<QRect>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// One case of the suite below. `path` must begin with "Window/", because the case's name is cut
// from it by length.
struct PaletteItem {
    const char* path;
    bool shownAtStart;
};

// GoogleTest finds this by the argument's type and prints the path in its messages, so it has to
// stay in the namespace of PaletteItem.
void PrintTo(const PaletteItem& item, std::ostream* out) { *out << item.path; }

class WindowMenuPalettes : public AcceptanceTest, public ::testing::WithParamInterface<PaletteItem> {};

// Four of these are shown at start, which is the number the test waits for before it measures;
// change a `shownAtStart` and that wait must follow.
const PaletteItem paletteItems[] = {
    {"Window/Color Palette", true}, {"Window/Color Mixer", true}, {"Window/Layers", true},
    {"Window/Brush Tips", true},    {"Window/HSL Palette", false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Each, WindowMenuPalettes, ::testing::ValuesIn(paletteItems),
                         [](const ::testing::TestParamInfo<PaletteItem>& info) {
                             // Drops the seven characters of "Window/", and then the spaces, which
                             // GoogleTest does not allow in a case's name: "Window/HSL Palette"
                             // becomes HSLPalette.
                             std::string name = std::string(info.param.path).substr(7);
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// Chooses the same item twice, so the second choice has to undo the first; the number of palette
// windows and the check mark are tested after each.
TEST_P(WindowMenuPalettes, ItsItemHidesAndShowsItsPaletteWithTheCheckMark)
{
    const PaletteItem item = GetParam();
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // The palettes come up a moment after the document window.
        ASSERT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes of a new document"));
        // Taken before the first choice: both expected counts and the final comparison of places
        // rest on it.
        const std::vector<QRect> start = PaletteFrames(user);
        EXPECT_EQ(CheckMarkShown(user, item.path), item.shownAtStart);

        ASSERT_TRUE(user.ChooseMenuItem(item.path));
        // With four palettes at start, Color Palette expects three after the first choice and HSL
        // Palette expects five.
        const size_t toggled = item.shownAtStart ? start.size() - 1 : start.size() + 1;
        EXPECT_TRUE(user.WaitUntil([toggled] { return PaletteWindowsNow().size() == toggled; },
                                   item.shownAtStart ? "the palette hidden" : "the palette shown"));
        EXPECT_EQ(CheckMarkShown(user, item.path), !item.shownAtStart);

        ASSERT_TRUE(user.ChooseMenuItem(item.path));
        const size_t count = start.size();
        EXPECT_TRUE(user.WaitUntil([count] { return PaletteWindowsNow().size() == count; }, "the palettes as before"));
        if (item.shownAtStart)
            EXPECT_TRUE(SameFrames(PaletteFrames(user), start)) << "the palette back where it was";
        EXPECT_EQ(CheckMarkShown(user, item.path), item.shownAtStart);
    });
}

namespace {

// The colour shown at `point` of the rightmost palette (window coordinates).
QColor PaletteColourAt(User& user, QPoint point)
{
    // An invalid colour stands for "no palette shown", which the caller has to test before it
    // compares.
    return user.Observe<QColor>([point] {
        QWidget* palette = ColorPaletteWindow();
        return palette ? palette->grab().toImage().pixelColor(point) : QColor();
    });
}

void ClickPalette(User& user, QPoint point) { ClickWindow(user, ColorPaletteWindow, point); }

} // namespace

using ColorControls = AcceptanceTest;

// Compares what the palette shows with what the canvas receives, so no colour value is written
// into the test.
TEST_F(ColorControls, ASwatchPickedInTheColorPaletteColoursTheNextStroke)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return ColorPaletteWindow() != nullptr; }, "the colour palette"));
        const QRect strip = user.Observe<QRect>([] { return ColorPaletteWindow()->geometry(); });
        // Two swatches apart down the strip, each picked with one click.
        for (int row : {2, 6}) {
            SCOPED_TRACE(row);
            // The middle of a row 40 points high: row 2 is clicked at y = 100 and row 6 at y =
            // 260.
            const QPoint swatch(strip.width() / 2, 20 + 40 * row);
            // Read before the click, so the comparison does not depend on how a picked swatch is
            // drawn.
            const QColor shown = PaletteColourAt(user, swatch);
            ASSERT_TRUE(shown.isValid());
            ClickPalette(user, swatch);
            // Row 2 draws at height 0.4 and row 6 at 0.8, so the second stroke does not run over
            // the first.
            const QColor stroke = NextStrokeColour(user, 0.2 + 0.1 * row);
            ASSERT_TRUE(stroke.isValid()) << "the stroke drew nothing";
            // Hue says little about a colour close to grey, so a swatch of low saturation is
            // compared by brightness instead, with 60 of 255 steps allowed.
            if (shown.hsvSaturationF() > 0.3) {
                EXPECT_LT(HueDistance(stroke, shown), 0.06)
                    << "swatch " << shown.name().toStdString() << ", stroke " << stroke.name().toStdString();
            } else {
                EXPECT_LT(std::abs(stroke.value() - shown.value()), 60)
                    << "swatch " << shown.name().toStdString() << ", stroke " << stroke.name().toStdString();
            }
        }
    });
}

TEST_F(ColorControls, MixColorUpTakesTheNextStrokeTowardsTheMixersTopColour)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return ColorPaletteWindow() != nullptr; }, "the colour palette"));
        const QRect strip = user.Observe<QRect>([] { return ColorPaletteWindow()->geometry(); });
        // A bright swatch at the mixer's bottom end; its top end is black.
        ClickPalette(user, QPoint(strip.width() / 2, 20 + 40 * 2));
        // The reference for the mixed colour, drawn before the mixer moves. The later stroke is at
        // 0.6, clear of this one.
        const QColor bright = NextStrokeColour(user, 0.2);
        ASSERT_TRUE(bright.isValid());
        EXPECT_FALSE(user.MenuItemEnabled("Color/Mix Color Down")) << "the mixer stands at its bottom end";
        for (int step = 0; step < 8; ++step)
            ASSERT_TRUE(user.ChooseMenuItem("Color/Mix Color Up"));
        EXPECT_TRUE(user.MenuItemEnabled("Color/Mix Color Down"));
        const QColor darker = NextStrokeColour(user, 0.6);
        ASSERT_TRUE(darker.isValid());
        // Asks for a drop of more than 20 steps in brightness: if the first stroke has 200, the
        // second must be below 180.
        EXPECT_LT(darker.value() + 20, bright.value())
            << "bright " << bright.name().toStdString() << ", mixed " << darker.name().toStdString();
    });
}

TEST_F(ColorControls, NewPaletteLeavesTwoColoursAndThePaletteCommandsAreOffered)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // These are tested as enabled while no alert is open; of the four, New Palette alone is
        // then chosen.
        for (const char* item : {"Color/New Palette", "Color/Load Palette...", "Color/Save Palette...", "Color/Reset Palette"})
            EXPECT_TRUE(user.MenuItemEnabled(item)) << item;
        ASSERT_TRUE(user.WaitUntil([] { return ColorPaletteWindow() != nullptr; }, "the colour palette"));
        ASSERT_TRUE(user.ChooseMenuItem("Color/New Palette"));
        // The current palette may be saved first; it is not.
        EXPECT_FALSE(user.WaitForAlert().isEmpty());
        ASSERT_TRUE(user.AnswerAlert("Continue without saving"));
        // A new palette is white and black: two swatches and the eraser.
        EXPECT_TRUE(user.WaitUntil(
            [] {
                // Three rows of the 40 points used for the clicks above make about 120, well under
                // the limit. A palette missing for a moment just keeps the wait going.
                QWidget* palette = ColorPaletteWindow();
                return palette && palette->height() < 300;
            },
            "the two-colour palette"));
    });
}

namespace {

// `where` receives the panel's size at the moment of the click, so a spot measured from the bottom
// edge stays right after the panel has grown by a row.
void ClickLayerPanel(User& user, std::function<QPoint(QSize)> where)
{
    // `where` is captured by value, so the posted click does not depend on this call's argument
    // still being alive.
    user.Post([where] {
        // Without a panel, or before it has a native window, the click is dropped without a
        // failure here; the caller's next wait has to notice it.
        QWidget* panel = LayerPanelWindow();
        if (!panel || !panel->windowHandle())
            return;
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, where(panel->size()));
    });
    user.OnProgram([] {});
}

} // namespace

using LayerControls = AcceptanceTest;

TEST_F(LayerControls, PlusAddsARowAndTheNewRowsEyeHidesAndShowsItsStroke)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return LayerPanelWindow() != nullptr; }, "the layer panel"));
        // The later numbers derive from this height. If it were 201, a row would be (201 - 80 - 1)
        // / 2 = 60 and the grown panel would be expected at 262, give or take 1.5.
        const int before = user.Observe<int>([] { return LayerPanelWindow()->height(); });
        // Its bars take 40 points each; the paper and one layer at start.
        const int rowHeight = (before - 80 - 1) / 2;
        // "+" at the right of the bottom bar.
        ClickLayerPanel(user, [](QSize size) { return QPoint(size.width() - 18, size.height() - 20); });
        ASSERT_TRUE(user.WaitUntil([before] { return LayerPanelWindow() && LayerPanelWindow()->height() > before; },
                                   "a new row in the layer panel"));
        // One row more (the rows' height need not be a whole number of points).
        EXPECT_NEAR(user.Observe<int>([] { return LayerPanelWindow()->height(); }), before + rowHeight + 1, 1.5);

        // Taken after the layer is added, so the stroke is the one difference between `paper` and
        // `stroked`.
        QImage paper = user.SettledCanvasImage();
        QImage stroked = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.2, 0.5, 0.8, 0.5),
                                               "the stroke on the new layer");
        ASSERT_FALSE(stroked.isNull());
        // The new layer's row is the top one; its eye at the row's lower right.
        auto eye = [rowHeight](QSize size) { return QPoint(size.width() - 16, 40 + rowHeight - 14); };
        // For rows of 60 points the eye is clicked at y = 40 + 60 - 14 = 86: past the top bar, 14
        // above the row's lower edge.
        ClickLayerPanel(user, eye);
        EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the canvas with the new layer hidden"));
        ClickLayerPanel(user, eye);
        EXPECT_TRUE(user.WaitForCanvasEqual(stroked, "the canvas with the new layer shown again"));
    });
}

using LayerMenu = AcceptanceTest;

TEST_F(LayerMenu, MergeDownKeepsThePictureThenHideShowAndDeleteActOnTheMergedLayer)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return LayerPanelWindow() != nullptr; }, "the layer panel"));
        // The height with the paper and one layer. It shows first that a row was added and, after
        // the merge, that the panel is back to exactly this size.
        const int twoRows = user.Observe<int>([] { return LayerPanelWindow()->height(); });
        QImage paper = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Line(0.2, 0.3, 0.8, 0.3),
                                           "a stroke on the first layer").isNull());
        ClickLayerPanel(user, [](QSize size) { return QPoint(size.width() - 18, size.height() - 20); });
        ASSERT_TRUE(user.WaitUntil([twoRows] { return LayerPanelWindow() && LayerPanelWindow()->height() > twoRows; },
                                   "the added layer's row"));
        // Already holds the first stroke, so the second is looked for against this image and not
        // against the bare paper.
        QImage one = user.SettledCanvasImage();
        QImage both = Acceptance_DrawStroke(user, one, Acceptance_Line(0.2, 0.6, 0.8, 0.6),
                                            "a stroke on the second layer");
        ASSERT_FALSE(both.isNull());

        ASSERT_TRUE(user.ChooseMenuItem("Layer/Merge Down"));
        EXPECT_TRUE(user.WaitUntil([twoRows] { return LayerPanelWindow() && LayerPanelWindow()->height() == twoRows; },
                                   "one row fewer after the merge"));
        // The merge may alter a few pixels, so this image, and not `both`, is the reference for
        // showing the layer again.
        QImage merged = user.SettledCanvasImage();
        EXPECT_LT(Acceptance_FarPixels(both, merged, 12), 50) << "the picture after the merge";
        // The merged layer is current, not the paper: the Layer menu acts on it.
        EXPECT_TRUE(user.MenuItemEnabled("Layer/Delete Layer"));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Hide"));
        // Hiding one layer must bring back the bare paper, which shows that both strokes now lie
        // on it.
        EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the merged layer hidden"));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Show"));
        // The layer has to be visible again before it is deleted; otherwise the bare paper
        // expected at the end would be there already and prove nothing.
        EXPECT_TRUE(user.WaitForCanvasEqual(merged, "the merged layer shown again"));
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Delete Layer"));
        EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the merged layer deleted"));
    });
}
