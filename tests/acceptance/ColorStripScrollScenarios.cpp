// The colour palette's strip in the running program: the mouse wheel over it
// brings the swatches further down the list into sight, a swatch shown
// there colours the next stroke, and the wheel turned back shows the first
// swatches again.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"
#include "acceptance/ShownPanels.h"

#include "panels/color-layers/PenolithColorPaletteViewController.h"

#include "kit/Application.h"
#include "kit/View.h"
#include "kit/Window.h"

using namespace acceptance;

namespace {

kit::View* Strip()
{
    PenolithColorPaletteViewController* palette = Acceptance_ShownPanel<PenolithColorPaletteViewController>();
    return palette ? palette->colorPalette() : nullptr;
}

bool SameColours(const std::vector<QColor>& a, const std::vector<QColor>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (palettes::ColourDistance(a[i], b[i]) > 6)
            return false;
    return true;
}

} // namespace

using ColorStripControls = AcceptanceTest;

TEST_F(ColorStripControls, TheWheelScrollsTheSwatchesAndASwatchBroughtIntoSightColoursTheNextStroke)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return Strip() != nullptr; }, "the colour strip"));
        const std::vector<QColor> first = palettes::SwatchColours(user, 6);
        ASSERT_EQ(first.size(), 6u);

        // Towards the person: the strip moves up, later swatches come.
        std::vector<QColor> scrolled = first;
        for (int turn = 0; turn < 10 && SameColours(scrolled, first); ++turn) {
            ASSERT_TRUE(user.TurnWheelOver(Strip, -1, "the colour strip"));
            user.SettledCanvasImage();
            scrolled = palettes::SwatchColours(user, 6);
        }
        ASSERT_FALSE(SameColours(scrolled, first)) << "the wheel did not scroll the strip";
        // What is shown where the first swatches stood is a later part of the
        // list: the strip's swatch at row 2 now gives its own colour.
        const QSize strip = user.Observe<QSize>([] { return palettes::ColorPaletteWindow()->size(); });
        scrolled = palettes::SwatchColours(user, 6);
        palettes::ClickWindow(user, palettes::ColorPaletteWindow, palettes::SwatchPoint(strip, 2));
        const QColor stroke = palettes::NextStrokeColour(user, 0.4);
        EXPECT_TRUE(palettes::StrokeHasColour(stroke, scrolled[2]))
            << "swatch " << scrolled[2].name().toStdString() << ", stroke " << stroke.name().toStdString();

        // Away from the person: back to the first swatches.
        for (int turn = 0; turn < 20 && !SameColours(palettes::SwatchColours(user, 6), first); ++turn) {
            ASSERT_TRUE(user.TurnWheelOver(Strip, 1, "the colour strip"));
            user.SettledCanvasImage();
        }
        EXPECT_TRUE(SameColours(palettes::SwatchColours(user, 6), first)) << "the wheel did not scroll back";
    });
}
