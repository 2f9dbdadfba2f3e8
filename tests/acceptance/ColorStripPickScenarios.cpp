// The colour palette's strip in the running program when swatches are
// picked: a swatch shown whole stays under the pointer when it is picked
// (and when the stroke it colours begins), so the next click picks the
// colour the person sees there; and after Color > Reset Palette the strip
// comes to rest showing the start of the factory swatches.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

#include "panels/color-layers/PenolithColorPaletteViewController.h"

#include "kit/Application.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

kit::View* Strip()
{
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            if (auto* palette = foundation::As<PenolithColorPaletteViewController>(window->ContentViewController()))
                if (palette->IsViewLoaded())
                    return palette->colorPalette();
    return nullptr;
}

bool SameColours(const std::vector<QColor>& a, const std::vector<QColor>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ColourDistance(a[i], b[i]) > 6)
            return false;
    return true;
}

// The swatch rows the strip shows whole: below the close button, above the
// add and remove buttons at the window's foot.
int WholeRows(User& user)
{
    const int height = user.Observe<int>([] { return ColorPaletteWindow() ? ColorPaletteWindow()->height() : 0; });
    return std::max(0, (height - 40 - 40) / 40 - 1);
}

// Picks the swatch at `row` and draws a stroke with it: answers whether the
// stroke has that swatch's colour, and whether the strip still shows `shown`
// once the stroke is drawn (the stroke's beginning shows the picked colour
// too).
void PickAndStroke(User& user, int row, const std::vector<QColor>& shown, double y)
{
    const QSize window = user.Observe<QSize>([] { return ColorPaletteWindow()->size(); });
    ClickWindow(user, ColorPaletteWindow, SwatchPoint(window, row));
    const QColor stroke = NextStrokeColour(user, y);
    EXPECT_TRUE(StrokeHasColour(stroke, shown[row]))
        << "swatch " << row << " " << shown[row].name().toStdString() << ", stroke " << stroke.name().toStdString();
    EXPECT_TRUE(SameColours(SwatchColours(user, static_cast<int>(shown.size())), shown))
        << "the strip moved when swatch " << row << " was picked";
}

// The vivid swatch nearest `row` going up the strip (a stroke's colour tells
// vivid swatches apart by hue; greys only roughly, through the paper's
// texture).
int VividRowAtOrAbove(const std::vector<QColor>& shown, int row)
{
    for (int r = row; r >= 0; --r)
        if (shown[r].hsvSaturationF() > 0.3)
            return r;
    return -1;
}

} // namespace

using ColorStripPicks = AcceptanceTest;

TEST_F(ColorStripPicks, ASwatchShownWholeStaysUnderThePointerWhenPickedAtTheStartAndWhenScrolled)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return Strip() != nullptr; }, "the colour strip"));
        const int rows = WholeRows(user);
        ASSERT_GE(rows, 10) << "the strip shows too few swatches to pick far down";

        // At the strip's start: the lowest whole swatch, then one higher up.
        std::vector<QColor> shown = SwatchColours(user, rows);
        const int low = VividRowAtOrAbove(shown, rows - 1);
        ASSERT_GE(low, 5) << "no vivid swatch low in the strip";
        PickAndStroke(user, low, shown, 0.3);
        PickAndStroke(user, VividRowAtOrAbove(shown, low - 4), shown, 0.45);

        // Scrolled part of the way down by the wheel: the same.
        for (int turn = 0; turn < 10 && SameColours(SwatchColours(user, rows), shown); ++turn) {
            ASSERT_TRUE(user.TurnWheelOver(Strip, -1, "the colour strip"));
            user.SettledCanvasImage();
        }
        ASSERT_FALSE(SameColours(SwatchColours(user, rows), shown)) << "the wheel did not scroll the strip";
        shown = SwatchColours(user, rows);
        const int scrolledLow = VividRowAtOrAbove(shown, rows - 1);
        ASSERT_GE(scrolledLow, 3) << "no vivid swatch low in the scrolled strip";
        PickAndStroke(user, scrolledLow, shown, 0.6);
        ASSERT_GE(VividRowAtOrAbove(shown, scrolledLow - 3), 0);
        PickAndStroke(user, VividRowAtOrAbove(shown, scrolledLow - 3), shown, 0.75);
    });
}

TEST_F(ColorStripPicks, AfterResetPaletteTheStripComesToRestAtTheStartOfTheFactorySwatches)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return Strip() != nullptr && PaletteWindowsNow().size() >= 4; },
                                   "the colour strip"));
        const int factoryHeight = user.Observe<int>([] { return ColorPaletteWindow()->height(); });
        const std::vector<QColor> start = SwatchColours(user, 6);

        // From the two-colour palette, whose short strip leaves the strip's
        // place far from the factory list's start...
        ASSERT_TRUE(user.ChooseMenuItem("Color/New Palette"));
        ASSERT_TRUE(user.AnswerAlert("Continue without saving"));
        ASSERT_TRUE(user.WaitUntil(
            [&] { return PaletteWindowsNow().size() >= 4 && ColorPaletteWindow()->height() < factoryHeight; },
            "the two-colour palette"));
        // ... and from a strip scrolled down by the wheel.
        for (const bool scrollFirst : {false, true}) {
            if (scrollFirst) {
                for (int turn = 0; turn < 10 && SameColours(SwatchColours(user, 6), start); ++turn) {
                    ASSERT_TRUE(user.TurnWheelOver(Strip, -1, "the colour strip"));
                    user.SettledCanvasImage();
                }
                ASSERT_FALSE(SameColours(SwatchColours(user, 6), start)) << "the wheel did not scroll the strip";
            }
            ASSERT_TRUE(user.ChooseMenuItem("Color/Reset Palette"));
            ASSERT_TRUE(user.AnswerAlert("Continue without saving"));
            EXPECT_TRUE(user.WaitUntil(
                [&] {
                    if (PaletteWindowsNow().size() < 4 || ColorPaletteWindow()->height() != factoryHeight)
                        return false;
                    std::vector<QColor> colours;
                    const QImage image = ColorPaletteWindow()->grab().toImage();
                    for (int row = 0; row < 6; ++row)
                        colours.push_back(image.pixelColor(SwatchPoint(ColorPaletteWindow()->size(), row)));
                    return SameColours(colours, start);
                },
                scrollFirst ? "the start of the strip after a reset of a scrolled strip"
                            : "the start of the strip after a reset of the two-colour palette",
                20));
        }
    });
}
