// The fill pattern picker in the running program: a pattern chosen there
// sets how the next fill covers the canvas; a swipe over the patterns and a
// click on the page dots turn the pages; the text tab turns the fill button
// into the text tool and the patterns tab turns it back; the draw mode paints
// strokes with the pattern.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "shell/PenolithViewController.h"

#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/WindowController.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace acceptance;

namespace {

// The picker while it is on screen beside the palette.
PenolithFillPatternPickerViewController* Picker() { return Acceptance_ShownFillPatternPicker(); }

ViewFinder PatternButton(const std::string& name)
{
    return [name]() -> kit::View* { return Picker() ? Picker()->patternButtonNamed(name) : nullptr; };
}

kit::View* PatternPages() { return Picker() ? Picker()->patternScrollView() : nullptr; }
kit::View* PatternDots() { return Picker() ? Picker()->patternDotsView() : nullptr; }

// The pattern page the picker shows (its scroll offset in pages), -1
// without the picker.
double PageShown(User& user)
{
    return user.Observe<double>([] {
        PenolithFillPatternPickerViewController* picker = Picker();
        if (!picker || !picker->patternScrollView())
            return -1.0;
        return -picker->patternScrollView()->contentOffset().x / PenolithFillPatternPickerViewController::PageWidth;
    });
}

bool PageBecomes(User& user, double page)
{
    return user.WaitUntil(
        [page] {
            PenolithFillPatternPickerViewController* picker = Picker();
            return picker && picker->patternScrollView() &&
                   std::fabs(-picker->patternScrollView()->contentOffset().x /
                                 PenolithFillPatternPickerViewController::PageWidth -
                             page) < 0.01;
        },
        "the patterns at page " + std::to_string(page), 10);
}

// How dark the square of half side `half` around (x, y) is on average (0
// white, 765 black).
double Darkness(const QImage& image, double x, double y, double half)
{
    const int h = static_cast<int>(half * image.height());
    const int cx = static_cast<int>(x * image.width()), cy = static_cast<int>(y * image.height());
    double sum = 0;
    int n = 0;
    for (int row = cy - h; row <= cy + h; ++row)
        for (int column = cx - h; column <= cx + h; ++column, ++n) {
            const QColor c = image.pixelColor(column, row);
            sum += 765 - c.red() - c.green() - c.blue();
        }
    return n ? sum / n : 0;
}

// The fill button brings the picker; the pattern `name` chosen in area mode
// and a lasso drawn around (x, y): answers how dark the inside became.
double AreaFillWith(User& user, const std::string& name, double x, double y)
{
    if (!Acceptance_ClickToolButton(user, "fill"))
        return -1;
    if (!user.ClickView([] { return Picker() ? Picker()->areaButton() : nullptr; }, "the area mode"))
        return -1;
    Acceptance_CloseHelpIfShown(user);
    if (!user.ClickView(PatternButton(name), "the pattern " + name))
        return -1;
    // The choice closes the picker, which lies over the canvas's left part.
    user.WaitUntil([] { return Picker() == nullptr; }, "the picker closed after the choice", 10);
    const QImage before = user.SettledCanvasImage();
    user.DrawMouseStroke(Acceptance_Ring(before, x, y, 0.08));
    user.WaitUntil([&] { return Darkness(user.CanvasImageNow(), x, y, 0.02) > Darkness(before, x, y, 0.02) + 20; },
                   "the lasso's inside filled with " + name);
    return Darkness(user.SettledCanvasImage(), x, y, 0.02) - Darkness(before, x, y, 0.02);
}

} // namespace

using FillPickerControls = AcceptanceTest;

TEST_F(FillPickerControls, APatternChosenSetsHowStronglyTheNextAreaFillCovers)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // The plain patterns' first and last rows: a fifth of the colour, and
        // all of it.
        const double faint = AreaFillWith(user, "plain.01", 0.65, 0.3);
        const double full = AreaFillWith(user, "plain.05", 0.65, 0.7);
        EXPECT_GT(faint, 20) << "the faint pattern filled nothing";
        EXPECT_GT(full, faint * 2.5) << "faint " << faint << ", full " << full;
    });
}

TEST_F(FillPickerControls, ASwipeAndThePageDotsTurnThePagesAndTheTabsAndDrawModeSwitchWhatTheButtonDoes)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "fill"));
        ASSERT_TRUE(user.WaitUntil([] { return Picker() != nullptr; }, "the pattern picker"));
        ASSERT_NEAR(PageShown(user), 0, 0.01);

        // A swipe leftwards over the patterns: the next page.
        ASSERT_TRUE(PanelInput_Drag(user, PatternPages, 0.8, 0.5, {{0.45, 0.5}, {0.1, 0.5}}));
        EXPECT_TRUE(PageBecomes(user, 1));
        // The dots: the left half goes back a page, the right half on.
        ASSERT_TRUE(PanelInput_Click(user, PatternDots, 0.2, 0.5));
        EXPECT_TRUE(PageBecomes(user, 0));
        ASSERT_TRUE(PanelInput_Click(user, PatternDots, 0.2, 0.5));
        EXPECT_TRUE(PageBecomes(user, 0)) << "the first page has none before it";
        ASSERT_TRUE(PanelInput_Click(user, PatternDots, 0.8, 0.5));
        EXPECT_TRUE(PageBecomes(user, 1));

        // The text tab: the fill button becomes the text tool's; the
        // patterns tab makes it the fill's again.
        ASSERT_TRUE(user.ClickView([] { return Picker() ? Picker()->fontTabButton() : nullptr; }, "the text tab"));
        Acceptance_CloseHelpIfShown(user);
        EXPECT_TRUE(user.WaitUntil([] { return Acceptance_ToolButton("text") != nullptr; }, "the text button"));
        ASSERT_TRUE(
            user.ClickView([] { return Picker() ? Picker()->patternTabButton() : nullptr; }, "the patterns tab"));
        Acceptance_CloseHelpIfShown(user);
        EXPECT_TRUE(user.WaitUntil([] { return Acceptance_ToolButton("fill") != nullptr; }, "the fill button again"));

        // The draw mode: a stroke paints along its path (the area mode would
        // fill nothing for a line that encloses nothing).
        ASSERT_TRUE(user.ClickView([] { return Picker() ? Picker()->drawButton() : nullptr; }, "the draw mode"));
        Acceptance_CloseHelpIfShown(user);
        // The plain patterns are on the first page.
        ASSERT_TRUE(PanelInput_Click(user, PatternDots, 0.2, 0.5));
        ASSERT_TRUE(PageBecomes(user, 0));
        ASSERT_TRUE(user.ClickView(PatternButton("plain.05"), "the full plain pattern"));
        ASSERT_TRUE(user.WaitUntil([] { return Picker() == nullptr; }, "the picker closed by the choice", 10));
        const QImage before = user.SettledCanvasImage();
        const QImage drawn = Acceptance_DrawStroke(user, before, Acceptance_Line(0.55, 0.5, 0.85, 0.5),
                                                   "the pattern's stroke");
        ASSERT_FALSE(drawn.isNull());
        EXPECT_GT(Darkness(drawn, 0.7, 0.5, 0.01), Darkness(before, 0.7, 0.5, 0.01) + 30) << "no paint along the stroke";
        EXPECT_LT(Darkness(drawn, 0.7, 0.35, 0.02), Darkness(before, 0.7, 0.35, 0.02) + 10) << "paint off the stroke";
    });
}
