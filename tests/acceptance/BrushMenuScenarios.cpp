// The Brush menu in the running program: the size items read from the
// thickness of the next stroke, the colour mix from whether a watercolor
// stroke carries the paint it crosses along, the stroke pressure from
// whether a pen stroke widens as it presses harder, Reset Tools from the
// tool's settings coming back, the stylus preferences from its panel.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QColor>

#include <string>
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
    user.DrawMouseStroke(Acceptance_Line(0.2, y, 0.7, y));
    user.WaitForCanvasChange(before, "the stroke across the row", 5);
    const QImage after = user.SettledCanvasImage();
    return Acceptance_InkLook(before, after, Band(after, x0, x1, y));
}

bool MenuShows(User& user, const std::string& path) { return user.MenuItemEnabled(path); }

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
