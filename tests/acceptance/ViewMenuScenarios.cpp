// The View menu in the running program: each item's effect read from the
// canvas's picture. A red line drawn at the start is the feature measured:
// its length in canvas pixels gives the scale of the view, its place the
// view's position over the drawing; the paper against the grey around it
// shows where the drawing lies.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"

#include <QPoint>

#include <cmath>
#include <string>

using namespace acceptance;

namespace {

class ViewMenu : public AcceptanceTest {};

QRect RedLine(const QImage& canvas) { return Acceptance_BoundsWhere(canvas, Acceptance_IsRedInk); }

// Draws the red line from x0 to x1 across the middle of the canvas (as
// fractions of its width) and answers the canvas with it, settled.
QImage DrawMeasuredLine(User& user, double x0, double x1)
{
    const QImage paper = user.SettledCanvasImage();
    user.DrawMouseStroke(Acceptance_Line(x0, 0.5, x1, 0.5));
    user.WaitForCanvasChange(paper, "the measured line");
    return user.SettledCanvasImage();
}

// Chooses `item` and answers the canvas once it shows something new.
QImage AfterMenuItem(User& user, const std::string& item, const QImage& before)
{
    EXPECT_TRUE(user.ChooseMenuItem(item));
    user.WaitForCanvasChange(before, "the canvas after " + item);
    return user.SettledCanvasImage();
}

// Lengths agree within a pixel or two of rounding at each end and 2 %.
void ExpectLength(double measured, double expected, const std::string& what)
{
    EXPECT_NEAR(measured, expected, 3 + expected * 0.02) << what;
}

} // namespace

TEST_F(ViewMenu, ZoomInAndZoomOutScaleTheDrawingByAQuarterAndBackAboutTheViewsCentre)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage canvas = DrawMeasuredLine(user, 0.4, 0.6);
        const QRect start = RedLine(canvas);
        ASSERT_GT(start.width(), 100);

        // Each step of zooming in makes the drawing 1.25 times as large
        // about the view's centre, where the line's middle lies.
        const double steps[][2] = {{1.25, 0}, {1.25 * 1.25, 0}, {1.25, 0}, {1.0, 0}, {0.8, 0}};
        const char* items[] = {"View/Zoom In", "View/Zoom In", "View/Zoom Out", "View/Zoom Out", "View/Zoom Out"};
        for (int i = 0; i < 5; ++i) {
            canvas = AfterMenuItem(user, items[i], canvas);
            const QRect line = RedLine(canvas);
            ExpectLength(line.width(), start.width() * steps[i][0], std::string("after step ") + std::to_string(i + 1));
            EXPECT_NEAR(line.center().x(), start.center().x(), 3) << "the zoom moved the view's centre";
        }
    });
}

TEST_F(ViewMenu, ZoomToFitShowsTheWholeDrawingAndActualSizeShowsItAtItsOwnPixels)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage canvas = DrawMeasuredLine(user, 0.4, 0.6);
        const double actual = RedLine(canvas).width();

        // Zoomed out to 80 %, the whole drawing shows with grey around it:
        // its size on screen gives the drawing's size.
        canvas = AfterMenuItem(user, "View/Zoom Out", canvas);
        const QRect outPaper = Acceptance_BoundsWhere(canvas, Acceptance_IsPaper);
        ASSERT_GT(outPaper.left(), 0) << "at 80 % the drawing should lie within the view";
        ASSERT_GT(outPaper.top(), 0) << "at 80 % the drawing should lie within the view";
        const double drawingWidth = outPaper.width() / 0.8, drawingHeight = outPaper.height() / 0.8;

        canvas = AfterMenuItem(user, "View/Zoom to Fit", canvas);
        const QRect fitPaper = Acceptance_BoundsWhere(canvas, Acceptance_IsPaper);
        const double fit = std::min(canvas.width() / drawingWidth, canvas.height() / drawingHeight);
        // The drawing touches the view's edges along its limiting side and
        // lies centred along the other.
        if (canvas.width() / drawingWidth < canvas.height() / drawingHeight) {
            EXPECT_LE(fitPaper.left(), 1);
            EXPECT_GE(fitPaper.right(), canvas.width() - 2);
            EXPECT_NEAR(fitPaper.top(), canvas.height() - 1 - fitPaper.bottom(), 2);
        } else {
            EXPECT_LE(fitPaper.top(), 1);
            EXPECT_GE(fitPaper.bottom(), canvas.height() - 2);
            EXPECT_NEAR(fitPaper.left(), canvas.width() - 1 - fitPaper.right(), 2);
        }
        ExpectLength(RedLine(canvas).width(), actual * fit, "the line when the drawing is fitted");

        canvas = AfterMenuItem(user, "View/Actual Size", canvas);
        ExpectLength(RedLine(canvas).width(), actual, "the line at actual size");
        // One drawing pixel for each pixel of the view, centred.
        const QRect actualPaper = Acceptance_BoundsWhere(canvas, Acceptance_IsPaper);
        if (drawingWidth <= canvas.width())
            EXPECT_NEAR(actualPaper.width(), drawingWidth, 3);
        else
            EXPECT_EQ(actualPaper.width(), canvas.width());
        if (drawingHeight <= canvas.height())
            EXPECT_NEAR(actualPaper.height(), drawingHeight, 3);
        else
            EXPECT_EQ(actualPaper.height(), canvas.height());
    });
}

TEST_F(ViewMenu, InMoveModeADragPansTheDrawingAndDrawsNothing)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage canvas = DrawMeasuredLine(user, 0.4, 0.6);
        const QRect before = RedLine(canvas);
        const int ink = Acceptance_CountWhere(canvas, Acceptance_IsRedInk);

        ASSERT_TRUE(user.ChooseMenuItem("View/Move Mode"));
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.5, 0.4, 0.3));
        canvas = user.WaitForCanvasChange(canvas, "the pan");
        canvas = user.SettledCanvasImage();
        const QRect after = RedLine(canvas);
        // The drawing followed the pointer, a tenth of the view's width to
        // the left and a fifth of its height up; no ink was laid.
        EXPECT_NEAR(after.left() - before.left(), -0.1 * canvas.width(), 2);
        EXPECT_NEAR(after.top() - before.top(), -0.2 * canvas.height(), 2);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_NEAR(Acceptance_CountWhere(canvas, Acceptance_IsRedInk), ink, ink / 20);

        // The space bar, pressed and let go, gives the pen back its drawing.
        user.PressKeys(QKeySequence(Qt::Key_Space));
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.7, 0.5, 0.7));
        canvas = user.WaitForCanvasChange(canvas, "a stroke after move mode");
        EXPECT_GT(Acceptance_CountWhere(user.SettledCanvasImage(), Acceptance_IsRedInk), ink * 3 / 2);
    });
}

TEST_F(ViewMenu, ResetPositionBringsAPannedDrawingBackToTheCentre)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage canvas = DrawMeasuredLine(user, 0.4, 0.6);
        // Zoomed out, the drawing lies whole in the view: its centre is
        // the view's centre after a reset.
        canvas = AfterMenuItem(user, "View/Zoom Out", canvas);
        canvas = AfterMenuItem(user, "View/Actual Size", canvas);
        const QRect centred = RedLine(canvas);

        ASSERT_TRUE(user.ChooseMenuItem("View/Move Mode"));
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.5, 0.7, 0.6));
        canvas = user.WaitForCanvasChange(canvas, "the pan");
        canvas = user.SettledCanvasImage();
        ASSERT_GT(RedLine(canvas).left() - centred.left(), 100) << "the drag did not pan";

        canvas = AfterMenuItem(user, "View/Reset Position", canvas);
        EXPECT_EQ(RedLine(canvas), centred);
        const QRect paper = Acceptance_BoundsWhere(canvas, Acceptance_IsPaper);
        EXPECT_NEAR(paper.center().x(), canvas.width() / 2.0, 2);
        EXPECT_NEAR(paper.center().y(), canvas.height() / 2.0, 2);
    });
}

TEST_F(ViewMenu, ZoomToRectangleFillsTheViewWithTheDraggedRectangle)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage canvas = DrawMeasuredLine(user, 0.3, 0.4);
        const QRect start = RedLine(canvas);

        // A rectangle a fifth of the view wide and a tenth high around the
        // line: it is five times smaller than the view across, the limiting
        // side, so the view zooms by five about the rectangle's centre.
        ASSERT_TRUE(user.ChooseMenuItem("View/Zoom to Rectangle"));
        user.DrawMouseStroke(Acceptance_Line(0.25, 0.45, 0.45, 0.55));
        canvas = user.WaitForCanvasChange(canvas, "the zoom to the rectangle");
        canvas = user.SettledCanvasImage();
        const QRect zoomed = RedLine(canvas);
        ExpectLength(zoomed.width(), start.width() * 5.0, "the line zoomed to the rectangle");
        EXPECT_NEAR(zoomed.center().x(), canvas.width() / 2.0, 6) << "the rectangle's centre is not the view's";
        EXPECT_NEAR(zoomed.center().y(), canvas.height() / 2.0, 6) << "the rectangle's centre is not the view's";

        // The marquee is done: the next drag draws.
        const int ink = Acceptance_CountWhere(canvas, Acceptance_IsRedInk);
        user.DrawMouseStroke(Acceptance_Line(0.2, 0.8, 0.4, 0.8));
        canvas = user.WaitForCanvasChange(canvas, "a stroke after the zoom");
        EXPECT_GT(Acceptance_CountWhere(user.SettledCanvasImage(), Acceptance_IsRedInk), ink + 100);
    });
}
