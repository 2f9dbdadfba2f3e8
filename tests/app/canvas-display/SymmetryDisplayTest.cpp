// Symmetric drawing on screen with the real engine (under xvfb-run): with
// symmetry on, the canvas's first frame lays the axes overlay over the
// drawing and makes it the engine's brush handler, and a mouse stroke in
// one quarter of the drawing inks its mirror images in the other three.
#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithSymmetryAxesView.h"

#include "PenolithEngine.h"

#include "foundation/String.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

using foundation::Ref;

namespace {

using namespace SmallSharedCanvas;

class SymmetryDisplayTest : public SharedCanvasDisplayTest {
protected:
    static bool Inked(QRgb pixel) { return qRed(pixel) < 160; }
};

TEST_F(SymmetryDisplayTest, AStrokeInOneQuarterInksItsMirrorImagesInTheOthers)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(48, 36, DrawingWidth, DrawingHeight)));
    PELoadPreset(foundation::String::Make("xmls/ink.02.xml").Get(), nullptr);
    canvas->setColor(kit::Color_MakeSRGB(0, 0, 0));
    canvas->setMode(PenolithViewModeDraw);
    canvas->setSymmetryAxesNumber(2);
    canvas->setSymmetry(true);
    canvas->performDrawRect(); // the preset loads; the overlay appears

    PenolithSymmetryAxesView* axes = canvas->symmetryAxes();
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->Superview(), canvas.Get());
    EXPECT_FALSE(axes->IsHidden());
    EXPECT_TRUE(kit::RectEqual(axes->Frame(), kit::RectMake(48, 36, DrawingWidth, DrawingHeight)));

    // A short horizontal stroke in the top left quarter, on row 44.
    {
        CanvasDisplayVirtualClock clock;
        Mouse(QEvent::MouseButtonPress, 56, 44, Qt::LeftButton);
        for (double x = 58; x <= 72; x += 2) {
            Mouse(QEvent::MouseMove, x, 44, Qt::LeftButton);
            clock.Step();
            EXPECT_TRUE(axes->IsHidden()) << "hidden while the stroke is drawn";
        }
        Mouse(QEvent::MouseButtonRelease, 72, 44, Qt::NoButton);
    }
    canvas->performDrawRect();
    canvas->performDrawRect();
    EXPECT_FALSE(axes->IsHidden());

    QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    // The stroke and its images about the vertical line x = 80 and the
    // horizontal line y = 60: columns 56..72 and 88..104, rows 44 and 76.
    struct Row {
        int y;
        int fromX;
        int toX;
    } rows[] = {{44, 58, 70}, {44, 90, 102}, {76, 58, 70}, {76, 90, 102}};
    for (const Row& row : rows) {
        int inked = 0;
        for (int x = row.fromX; x <= row.toX; ++x)
            inked += Inked(image.pixel(x, row.y)) ? 1 : 0;
        EXPECT_GT(inked, 9) << "row " << row.y << " from " << row.fromX;
    }
    // Paper between the images and across the middle.
    for (auto [x, y] : {std::pair{80, 44}, std::pair{80, 76}, std::pair{64, 60}, std::pair{96, 60}, std::pair{80, 60}})
        EXPECT_TRUE(IsPaper(image.pixel(x, y))) << x << ", " << y << std::hex << " " << image.pixel(x, y);
}

} // namespace
