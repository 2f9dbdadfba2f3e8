// The brush tips palette's toggles in the running program: multiply (×)
// lets the ink under a light stroke show through, and the fill's alpha lock
// (α) keeps a fill on the ink already on the layer, the paper left as it was.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PaletteWindows.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithBrushPickerViewController.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <QImage>

#include <cmath>
#include <functional>

using namespace acceptance;

namespace {

PenolithBrushPickerViewController* Tips()
{
    return Acceptance_ShownPanel<PenolithBrushPickerViewController>();
}

kit::View* Shown(kit::View* view) { return view && !view->IsHidden() ? view : nullptr; }
kit::View* MultiplyToggle() { return Tips() ? Shown(Tips()->brushMultiplyButton()) : nullptr; }
kit::View* AlphaLockToggle() { return Tips() ? Shown(Tips()->brushAlphaLockButton()) : nullptr; }
PenolithFillPatternPickerViewController* FillPicker() { return Acceptance_ShownFillPatternPicker(); }

// The colour at (x, y) of the canvas, the mean of a small square.
QColor ColourAt(const QImage& image, double x, double y, int half = 2)
{
    const int cx = static_cast<int>(x * image.width()), cy = static_cast<int>(y * image.height());
    int r = 0, g = 0, b = 0, n = 0;
    for (int row = cy - half; row <= cy + half; ++row)
        for (int column = cx - half; column <= cx + half; ++column, ++n) {
            const QColor c = image.pixelColor(column, row);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    return QColor(r / n, g / n, b / n);
}

// Picks the swatch among the colour palette's first ten that `score` rates
// highest; answers its colour (invalid without the palette).
QColor PickSwatch(User& user, const std::function<double(const QColor&)>& score)
{
    if (!user.WaitUntil([] { return palettes::ColorPaletteWindow() != nullptr; }, "the colour palette"))
        return QColor();
    const std::vector<QColor> colours = palettes::SwatchColours(user, 10);
    if (colours.empty())
        return QColor();
    size_t best = 0;
    for (size_t row = 1; row < colours.size(); ++row)
        if (score(colours[row]) > score(colours[best]))
            best = row;
    const QSize strip = user.Observe<QSize>([] { return palettes::ColorPaletteWindow()->size(); });
    palettes::ClickWindow(user, palettes::ColorPaletteWindow, palettes::SwatchPoint(strip, static_cast<int>(best)));
    return colours[best];
}

QImage Stroke(User& user, const std::vector<StrokePoint>& points, const std::string& what)
{
    return Acceptance_DrawStroke(user, user.SettledCanvasImage(), points, what);
}

int Brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

} // namespace

using BrushPickerToggles = AcceptanceTest;

TEST_F(BrushPickerToggles, MultiplyLetsTheInkUnderALightStrokeShowThrough)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "ink"));
        // A dark upright line the light strokes cross.
        const QColor dark = PickSwatch(user, [](const QColor& c) { return -c.value(); });
        ASSERT_TRUE(dark.isValid());
        Stroke(user, Acceptance_Line(0.5, 0.2, 0.5, 0.8), "the dark line");
        const QColor light = PickSwatch(user, [](const QColor& c) { return c.hsvSaturationF() > 0.3 ? Brightness(c) : 0; });
        ASSERT_GT(Brightness(light), Brightness(dark) + 200) << "no light swatch far from the dark one";

        ASSERT_TRUE(user.ClickView(MultiplyToggle, "the multiply toggle (on)"));
        const QImage multiplied = Stroke(user, Acceptance_Line(0.3, 0.35, 0.7, 0.35), "the multiplied stroke");
        ASSERT_TRUE(user.ClickView(MultiplyToggle, "the multiply toggle (off)"));
        const QImage normal = Stroke(user, Acceptance_Line(0.3, 0.65, 0.7, 0.65), "the normal stroke");

        // Beside the line both strokes show the swatch's colour.
        EXPECT_LT(palettes::HueDistance(ColourAt(multiplied, 0.4, 0.35), light), 0.06);
        EXPECT_LT(palettes::HueDistance(ColourAt(normal, 0.4, 0.65), light), 0.06);
        // Over it the multiplied stroke leaves the line black; the normal
        // one covers it.
        const int under = Brightness(ColourAt(multiplied, 0.5, 0.35, 1));
        const int over = Brightness(ColourAt(normal, 0.5, 0.65, 1));
        EXPECT_LT(under, Brightness(dark) + 40) << "the multiplied stroke hid the ink";
        EXPECT_GT(over, under + 200) << "the normal stroke let the ink through";
    });
}

TEST_F(BrushPickerToggles, TheFillsAlphaLockKeepsTheFillOnTheInkAlreadyThere)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "ink"));
        const QImage paper = user.SettledCanvasImage();
        const QColor dark = PickSwatch(user, [](const QColor& c) { return -c.value(); });
        ASSERT_TRUE(dark.isValid());
        Stroke(user, Acceptance_Line(0.65, 0.15, 0.65, 0.85), "the dark line");
        // A vivid colour of another hue fills.
        const QColor vivid = PickSwatch(user, [dark](const QColor& c) {
            return c.hsvSaturationF() > 0.4 ? palettes::HueDistance(c, dark) : 0.0;
        });
        ASSERT_GT(palettes::HueDistance(vivid, dark), 0.15) << "no vivid swatch of another hue";

        // The fill in area mode with the full plain pattern.
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "fill"));
        ASSERT_TRUE(user.ClickView([] { return FillPicker() ? FillPicker()->areaButton() : nullptr; }, "the area mode"));
        Acceptance_CloseHelpIfShown(user);
        ASSERT_TRUE(user.ClickView([] { return FillPicker() ? FillPicker()->patternButtonNamed("plain.05") : nullptr; },
                                   "the full plain pattern"));
        ASSERT_TRUE(user.WaitUntil([] { return FillPicker() == nullptr; }, "the picker closed", 10));

        ASSERT_TRUE(user.ClickView(AlphaLockToggle, "the alpha lock (on)"));
        const QImage locked = Stroke(user, Acceptance_Ring(paper, 0.65, 0.3, 0.08), "the locked fill");
        ASSERT_TRUE(user.ClickView(AlphaLockToggle, "the alpha lock (off)"));
        const QImage free = Stroke(user, Acceptance_Ring(paper, 0.65, 0.7, 0.08), "the free fill");

        // Locked: the line takes the colour, the paper beside it stays paper.
        EXPECT_LT(palettes::HueDistance(ColourAt(locked, 0.65, 0.3, 1), vivid), 0.06) << "the ink kept its colour";
        EXPECT_LT(palettes::ColourDistance(ColourAt(locked, 0.62, 0.3), ColourAt(paper, 0.62, 0.3)), 30)
            << "the locked fill covered the paper";
        // Free: the paper inside is filled too.
        EXPECT_LT(palettes::HueDistance(ColourAt(free, 0.62, 0.7), vivid), 0.06) << "the free fill left the paper";
        EXPECT_GT(palettes::ColourDistance(ColourAt(free, 0.62, 0.7), ColourAt(paper, 0.62, 0.7)), 100);
    });
}
