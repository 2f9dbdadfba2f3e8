// The Brush menu in the running program: the size items read from the
// thickness of the next stroke, the colour mix from whether a watercolor
// stroke carries the paint it crosses along, the stroke pressure from
// whether a pen stroke widens as it presses harder, Reset Tools from the
// tool's settings coming back, the stylus preferences from its panel.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QApplication>
#include <QColor>
#include <QWidget>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace acceptance;

namespace {

class BrushMenu : public AcceptanceTest {};

// The band of the canvas around the row at `y` (a fraction of its height),
// between x0 and x1 (fractions of its width).
QRect Band(const QImage& canvas, double x0, double x1, double y, double half = 0.05)
{
    return QRect(QPoint(static_cast<int>(x0 * canvas.width()), static_cast<int>((y - half) * canvas.height())),
                 QPoint(static_cast<int>(x1 * canvas.width()), static_cast<int>((y + half) * canvas.height())));
}

// Draws a mouse stroke across the row at `y` and answers the look of what
// it laid down between x0 and x1.
InkLook StrokeAcross(User& user, double y, double x0 = 0.25, double x1 = 0.65)
{
    const QImage before = user.SettledCanvasImage();
    const QImage after = Acceptance_DrawStroke(user, before, Acceptance_Line(0.2, y, 0.7, y),
                                               "the stroke across the row", 5);
    return Acceptance_InkLook(before, after, Band(after, x0, x1, y));
}

// Whether the menu offers the item within a few seconds (a tool's preset
// loads on a later frame, and the titles follow it).
bool MenuOffersSoon(User& user, const std::string& path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (user.MenuItemEnabled(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST_F(BrushMenu, EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // The pencil's three tips, thinnest first.
        std::vector<int> widths;
        for (int size = 1; size <= 3; ++size) {
            ASSERT_TRUE(user.ChooseMenuItem("Brush/Size " + std::to_string(size)));
            widths.push_back(StrokeAcross(user, 0.15 * size).thickness);
        }
        EXPECT_LT(widths[0], widths[1]) << widths[0] << " " << widths[1] << " " << widths[2];
        EXPECT_LT(widths[1], widths[2]) << widths[0] << " " << widths[1] << " " << widths[2];
        // The pencil has no fourth tip: the item leaves the third.
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Size 4"));
        EXPECT_NEAR(StrokeAcross(user, 0.6).thickness, widths[2], 1);

        // The watercolor has six: its washes of sizes 4 and 5 are the
        // broadest, its round brush of size 1 the finest.
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        ASSERT_TRUE(Acceptance_AnswerWatercolorAdvice(user));
        std::vector<int> washes;
        for (int size : {1, 4, 5}) {
            ASSERT_TRUE(user.ChooseMenuItem("Brush/Size " + std::to_string(size)));
            washes.push_back(StrokeAcross(user, size == 1 ? 0.72 : size == 4 ? 0.8 : 0.9, 0.25, 0.65).thickness);
        }
        EXPECT_LT(washes[0], washes[1]) << washes[0] << " " << washes[1] << " " << washes[2];
        EXPECT_LT(washes[1], washes[2]) << washes[0] << " " << washes[1] << " " << washes[2];
    });
}

namespace {

// A pen stroke across the row at `y` that presses from light to full;
// answers the stroke's thickness at its light start and at its firm end.
std::pair<int, int> PenStrokeThickness(User& user, double y)
{
    const QImage before = user.SettledCanvasImage();
    std::vector<StrokePoint> points = Acceptance_Line(0.2, y, 0.8, y, 60);
    for (size_t i = 0; i < points.size(); ++i)
        points[i].pressure = 0.1 + 0.9 * static_cast<double>(i) / static_cast<double>(points.size() - 1);
    user.DrawTabletStroke(points);
    user.WaitForCanvasChange(before, "the pen's stroke", 5);
    const QImage after = user.SettledCanvasImage();
    return {Acceptance_InkLook(before, after, Band(after, 0.24, 0.32, y)).thickness,
            Acceptance_InkLook(before, after, Band(after, 0.7, 0.78, y)).thickness};
}

} // namespace

TEST_F(BrushMenu, StrokePressureDecidesWhetherAPenStrokeWidensAsItPressesHarder)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Ink Pen"));
        Acceptance_CloseHelpIfShown(user);
        const auto pressed = PenStrokeThickness(user, 0.25);
        EXPECT_GE(pressed.second, pressed.first * 2) << pressed.first << " to " << pressed.second;

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Disable Stroke Pressure"));
        EXPECT_TRUE(user.MenuItemEnabled("Brush/Enable Stroke Pressure"));
        const auto even = PenStrokeThickness(user, 0.5);
        EXPECT_NEAR(even.first, even.second, 1) << "the stroke still follows the pen's pressure";

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Enable Stroke Pressure"));
        EXPECT_TRUE(user.MenuItemEnabled("Brush/Disable Stroke Pressure"));
        const auto again = PenStrokeThickness(user, 0.75);
        EXPECT_GE(again.second, again.first * 2) << again.first << " to " << again.second;
    });
}

namespace {

// The stylus preferences panel on screen: a window of the panel's size (on
// the program's thread).
bool StylusPanelShownNow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->geometry().size() == QSize(220, 280))
            return true;
    return false;
}

} // namespace

TEST_F(BrushMenu, StylusPreferencesOpensItsPanelWhichItsCloseButtonOrTheItemAgainCloses)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_FALSE(user.Observe<bool>(StylusPanelShownNow));
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        ASSERT_TRUE(user.WaitUntil(StylusPanelShownNow, "the stylus preferences panel"));
        ASSERT_TRUE(user.ClickButton("Close")) << "the panel shows no Close button";

        EXPECT_TRUE(user.WaitUntil([] { return !StylusPanelShownNow(); }, "the panel to close"));

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        ASSERT_TRUE(user.WaitUntil(StylusPanelShownNow, "the stylus preferences panel again"));
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        EXPECT_TRUE(user.WaitUntil([] { return !StylusPanelShownNow(); }, "the item to close the panel"));
    });
}

namespace {

// Whether the watercolor's advice comes within a few seconds of its choice
// (closing the help that may come first).
bool AdviceComes(User& user)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        if (user.AlertShown())
            return true;
        user.ClickButtonIfShown("Close");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST_F(BrushMenu, ResetToolsGivesTheToolsBackTheirPresetsSettingsAndForgetsTheRememberedAdvice)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        ASSERT_TRUE(AdviceComes(user));
        ASSERT_TRUE(user.ClickButton("Remember choice"));
        ASSERT_TRUE(user.AnswerAlert("Stay Normal"));
        // The colour mix switched off is the watercolor's own setting: it
        // stays off when the tool is chosen again.
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Disable Color Mix"));
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Pencil"));
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        EXPECT_FALSE(AdviceComes(user)) << "the remembered answer was asked again";
        EXPECT_TRUE(MenuOffersSoon(user, "Brush/Enable Color Mix"));

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Reset Tools"));
        EXPECT_TRUE(MenuOffersSoon(user, "Brush/Disable Color Mix")) << "the preset's colour mix did not come back";
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Pencil"));
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        EXPECT_TRUE(AdviceComes(user)) << "the remembered answer was not forgotten";
        EXPECT_TRUE(user.AnswerAlert("Stay Normal"));
    });
}

namespace {

// A scribble of wet paint between x0 and x1 around the row at `y`.
void PaintPatch(User& user, double x0, double x1, double y)
{
    const QImage before = user.SettledCanvasImage();
    std::vector<StrokePoint> points;
    for (int row = 0; row <= 8; ++row) {
        const double py = y - 0.03 + row * 0.0075;
        for (int step = 0; step <= 8; ++step) {
            const double t = step / 8.0;
            points.push_back({row % 2 ? x1 - (x1 - x0) * t : x0 + (x1 - x0) * t, py});
        }
    }
    user.DrawMouseStroke(points);
    user.WaitForCanvasChange(before, "the patch of paint");
}

int Darkness(const QColor& colour) { return 765 - colour.red() - colour.green() - colour.blue(); }

} // namespace

TEST_F(BrushMenu, ColorMixDecidesWhetherTheWatercolorCarriesThePaintItCrossesAlong)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Watercolor"));
        ASSERT_TRUE(Acceptance_AnswerWatercolorAdvice(user));
        // Patches of a dark paint, then the brush's own colour again.
        for (int step = 0; step < 8; ++step)
            ASSERT_TRUE(user.ChooseMenuItem("Color/Mix Color Up"));
        for (double y : {0.25, 0.5})
            PaintPatch(user, 0.2, 0.3, y);
        for (int step = 0; step < 8; ++step)
            ASSERT_TRUE(user.ChooseMenuItem("Color/Mix Color Down"));

        // The blending round brush mixes: its stroke from the patch onto
        // the paper carries the dark paint a little way beyond it.
        ASSERT_TRUE(MenuOffersSoon(user, "Brush/Disable Color Mix"));
        const InkLook mixed = StrokeAcross(user, 0.25, 0.31, 0.35);
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Disable Color Mix"));
        EXPECT_TRUE(MenuOffersSoon(user, "Brush/Enable Color Mix"));
        const InkLook plain = StrokeAcross(user, 0.5, 0.31, 0.35);
        const InkLook paper = StrokeAcross(user, 0.75, 0.31, 0.35);
        // Just past the patch the mixing stroke is darker than the stroke
        // that does not mix, which looks as one drawn over bare paper.
        EXPECT_GT(Darkness(mixed.mean), Darkness(plain.mean) + 12)
            << mixed.mean.name().toStdString() << " against " << plain.mean.name().toStdString();
        EXPECT_NEAR(Darkness(plain.mean), Darkness(paper.mean), 6)
            << plain.mean.name().toStdString() << " against " << paper.mean.name().toStdString();
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Enable Color Mix"));
        EXPECT_TRUE(MenuOffersSoon(user, "Brush/Disable Color Mix"));
    });
}
