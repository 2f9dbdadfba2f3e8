// Wet and sprayed media in the running program, each tool chosen by its
// button in the tool palette and used with the mouse on the canvas: a
// watercolor stroke across wet paint of another colour picks that colour up
// and carries it on, and Layer > Dry Layer dries the paint with a rim darker
// than its inside; the airbrush held still keeps spraying, so the paint
// builds up where the pen rests, and the stroke goes on when it moves; a
// click with it leaves a dab.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PaletteWindows.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QColor>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace acceptance;

namespace {

// --- The person's steps -------------------------------------------------------

// Chooses a tool by its button, closing its help pages and answering the
// watercolor's advice on layer modes ("Stay Normal"), which a loaded
// machine may bring seconds after the click.
bool ChooseTool(User& user, const std::string& tool)
{
    if (!Acceptance_ClickToolButton(user, tool))
        return false;
    return tool != "watercolor" || Acceptance_AnswerWatercolorAdvice(user);
}

// Clicks the swatch of the colour palette nearest in hue to `hue` (0 to 1)
// among the strongly coloured ones; answers the colour it shows.
QColor PickSwatch(User& user, double hue)
{
    if (!user.WaitUntil([] { return palettes::ColorPaletteWindow() != nullptr; }, "the colour palette"))
        return QColor();
    const QImage strip = user.Observe<QImage>([] { return palettes::ColorPaletteWindow()->grab().toImage(); });
    QPoint best(-1, -1);
    QColor bestColour;
    double bestDistance = 1.0;
    for (int y = 10; y < strip.height() - 10; y += 10) {
        QColor c = strip.pixelColor(strip.width() / 2, y);
        if (c.hsvSaturationF() < 0.6 || c.valueF() < 0.5)
            continue;
        double d = std::fabs(c.hsvHueF() - hue);
        d = std::min(d, 1.0 - d);
        if (d < bestDistance) {
            bestDistance = d;
            best = QPoint(strip.width() / 2, y);
            bestColour = c;
        }
    }
    if (best.x() < 0)
        return QColor();
    palettes::ClickWindow(user, palettes::ColorPaletteWindow, best);
    return bestColour;
}

QColor MeanColour(const QImage& image, double fx, double fy, int half)
{
    const int cx = static_cast<int>(fx * image.width()), cy = static_cast<int>(fy * image.height());
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            QColor c = image.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue();
            ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

double Luminance(const QColor& c)
{
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

// How much more yellow than blue: (red + green) / 2 - blue.
double Yellowness(const QColor& c)
{
    return 0.5 * (c.red() + c.green()) - c.blue();
}

// How much darker than the paper a patch is.
double Darkness(const QImage& paper, const QImage& now, double fx, double fy, int half)
{
    return Luminance(MeanColour(paper, fx, fy, half)) - Luminance(MeanColour(now, fx, fy, half));
}

} // namespace

using MediaScenario = AcceptanceTest;

TEST_F(MediaScenario, WatercolorMixesWithTheWetColourUnderItAndDriesWithDarkEdges)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "watercolor"));
        const QImage paper = user.SettledCanvasImage();

        // A yellow band across, then a blue stroke down across the wet band.
        ASSERT_TRUE(PickSwatch(user, 1.0 / 6).isValid());
        user.DrawMouseStroke(Acceptance_Line(0.2, 0.4, 0.8, 0.4));
        const QImage yellow = user.WaitForCanvasChange(paper, "the yellow band");
        ASSERT_FALSE(yellow.isNull());
        const QImage band = user.SettledCanvasImage();
        ASSERT_TRUE(PickSwatch(user, 0.62).isValid());
        const QImage wet = Acceptance_DrawStroke(user, band, Acceptance_Line(0.5, 0.2, 0.5, 0.7), "the blue stroke");
        ASSERT_FALSE(wet.isNull());

        // Where the band lies, in canvas rows, at x = 0.3.
        const int x = static_cast<int>(0.3 * wet.width());
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(0.25 * wet.height()); y < static_cast<int>(0.55 * wet.height()); ++y)
            if (Luminance(paper.pixelColor(x, y)) - Luminance(band.pixelColor(x, y)) > 12) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        ASSERT_GT(bottom - top, 6) << "the yellow band is not where it was drawn";
        const double below = (bottom + 8.0) / wet.height();

        // The blue stroke is blue before the band; past it, it still carries
        // yellow it picked up there.
        const QColor before = MeanColour(wet, 0.5, 0.28, 2);
        const QColor after = MeanColour(wet, 0.5, below, 2);
        EXPECT_LT(Yellowness(before), Yellowness(MeanColour(paper, 0.5, 0.28, 2)) - 10)
            << "before the band: " << before.name().toStdString();
        EXPECT_GT(Yellowness(after), Yellowness(before) + 8)
            << "before " << before.name().toStdString() << ", past the band " << after.name().toStdString();

        // Layer > Dry Layer: the band's rim comes out darker than its middle
        // (read in blue, the light that yellow paint takes away).
        ASSERT_TRUE(user.ChooseMenuItem("Layer/Dry Layer"));
        const QImage dried = user.WaitForCanvasChange(wet, "the paint drying");
        ASSERT_FALSE(dried.isNull());
        const QImage dry = user.SettledCanvasImage();
        std::vector<double> rows;
        for (int y = top; y <= bottom; ++y) {
            double sum = 0;
            for (int dx = -20; dx <= 20; ++dx)
                sum += dry.pixelColor(x + dx, y).blue();
            rows.push_back(sum / 41);
        }
        const int edge = std::max(2, static_cast<int>(rows.size()) / 3);
        const double middle = rows[rows.size() / 2];
        const double topRim = *std::min_element(rows.begin(), rows.begin() + edge);
        const double bottomRim = *std::min_element(rows.end() - edge, rows.end());
        EXPECT_LT(topRim, middle - 6) << "rim " << topRim << ", middle " << middle;
        EXPECT_LT(bottomRim, middle - 6) << "rim " << bottomRim << ", middle " << middle;
        EXPECT_FALSE(user.MenuItemEnabled("Layer/Dry Layer")) << "the paint is still wet";
    });
}

TEST_F(MediaScenario, TheAirbrushHeldStillBuildsUpAndTheStrokeGoesOn)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(ChooseTool(user, "airbrush"));
        ASSERT_TRUE(PickSwatch(user, 0.62).isValid());
        const QImage paper = user.SettledCanvasImage();

        // The same stroke twice: passing through, then resting at its start
        // for six tenths of a second first (a rest of a second would make the
        // stroke a straight line).
        user.DrawMouseStroke(Acceptance_Line(0.25, 0.3, 0.7, 0.3));
        const QImage passed = user.WaitForCanvasChange(paper, "the passing stroke");
        ASSERT_FALSE(passed.isNull());
        const QImage once = user.SettledCanvasImage();
        user.DrawMouseStrokeWithRest(Acceptance_Line(0.25, 0.6, 0.7, 0.6), 0, 600);
        ASSERT_FALSE(user.WaitForCanvasChange(once, "the resting stroke").isNull());
        const QImage both = user.SettledCanvasImage();

        const double passing = Darkness(paper, both, 0.25, 0.3, 3);
        const double resting = Darkness(paper, both, 0.25, 0.6, 3);
        EXPECT_GT(resting, passing + 20) << "passing " << passing << ", resting " << resting;
        // After the rest the stroke goes on to its end as the passing one.
        for (double fx : {0.45, 0.65}) {
            SCOPED_TRACE(fx);
            const double reference = Darkness(paper, both, fx, 0.3, 3);
            EXPECT_GT(reference, 5);
            EXPECT_GT(Darkness(paper, both, fx, 0.6, 3), 0.6 * reference);
        }
        // A click leaves a dab, as with any brush.
        ASSERT_FALSE(Acceptance_DrawStroke(user, both, {{0.5, 0.85}}, "the click's dab", 5).isNull());
        EXPECT_GT(Darkness(paper, user.SettledCanvasImage(), 0.5, 0.85, 3), 1.5);
    });
}
