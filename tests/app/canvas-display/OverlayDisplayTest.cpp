// The canvas's overlays and the symmetry palette on screen (under
// xvfb-run): the mirror axes show over the engine's picture, the arrow
// callout paints its blue body around a label measured with the real font,
// and a click on the palette's button, sent through the toolkit, reaches
// the palette's delegate.
#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithArrowView.h"
#include "canvas/PenolithSymmetryAxesView.h"
#include "canvas/PenolithSymmetryPickerViewController.h"

#include "kit/Screen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

using foundation::Ref;

namespace {

using namespace SmallSharedCanvas;

class OverlayDisplayTest : public SharedCanvasDisplayTest {
protected:
    // The window's content as it shows on screen, every view's widget
    // painted now and composited (top row first).
    QImage GrabWindow() const
    {
        QWidget* widget = window->PeerWidget();
        return widget ? widget->grab().toImage() : QImage();
    }
};

TEST_F(OverlayDisplayTest, TheMirrorAxesShowOverTheDrawing)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    canvas->setSymmetryAxesNumber(2);
    canvas->setSymmetry(true);
    canvas->performDrawRect();
    ASSERT_NE(canvas->symmetryAxes(), nullptr);
    QImage image = GrabWindow();
    ASSERT_FALSE(image.isNull());
    // The drawing lies at (48, 36) .. (112, 84); its axes cross at (80, 60).
    // On the vertical axis the paper is darkened by the translucent black
    // line; beside it, and off both axes, it is the plain paper.
    QRgb onVertical = image.pixel(80, 44);
    QRgb onHorizontal = image.pixel(60, 60);
    EXPECT_LT(qRed(onVertical), 235) << std::hex << onVertical;
    EXPECT_GT(qRed(onVertical), 120) << std::hex << onVertical;
    EXPECT_LT(qRed(onHorizontal), 235) << std::hex << onHorizontal;
    EXPECT_TRUE(IsPaper(image.pixel(70, 44))) << std::hex << image.pixel(70, 44);
    EXPECT_TRUE(IsPaper(image.pixel(96, 76))) << std::hex << image.pixel(96, 76);

    // Symmetry off: the overlay hides and the paper is plain again.
    canvas->setSymmetry(false);
    canvas->performDrawRect();
    EXPECT_TRUE(IsPaper(GrabWindow().pixel(80, 44)));
}

TEST_F(OverlayDisplayTest, TheArrowCalloutPaintsItsBodyAroundTheMeasuredLabel)
{
    REQUIRE_DISPLAY();
    Ref<PenolithArrowView> arrow = PenolithArrowView::arrowViewWithText("NEW!");
    ASSERT_TRUE(arrow);
    kit::Size label = arrow->label()->Frame().size;
    // Measured with the real font: some width for four characters, at
    // least the 16-point font's height.
    EXPECT_GT(label.width, 20.0);
    EXPECT_GE(label.height, 16.0);
    EXPECT_TRUE(kit::SizeEqual(arrow->Frame().size, kit::SizeMake(label.width + 60, label.height + 30)));
    arrow->SetFrameOrigin(kit::PointMake(0, 0));
    window->ContentView()->AddSubview(arrow.Get());
    QImage image = GrabWindow();
    ASSERT_FALSE(image.isNull());
    const int top = static_cast<int>(CanvasHeight - arrow->Frame().size.height);
    const int bottom = static_cast<int>(CanvasHeight) - 1;
    // The body, left of the label; the pointed corner at the top left; the
    // canvas's background below the corner.
    QRgb body = image.pixel(30, bottom - 5);
    EXPECT_EQ(qRed(body), 67);
    EXPECT_EQ(qGreen(body), 106);
    EXPECT_EQ(qBlue(body), 245);
    EXPECT_EQ(qBlue(image.pixel(15, top + 2)), 245) << std::hex << image.pixel(15, top + 2);
    EXPECT_NE(qBlue(image.pixel(5, top + 19)), 245) << std::hex << image.pixel(5, top + 19);
    // White text inside the label's rectangle.
    int white = 0;
    for (int y = bottom - 15 - static_cast<int>(label.height); y <= bottom - 15; ++y)
        for (int x = 40; x < 40 + static_cast<int>(label.width); ++x)
            white += qRed(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
    arrow->RemoveFromSuperview();
}

class RecordingPicker : public PenolithSymmetryPickerViewControllerDelegate {
public:
    void pickerSymmetry(PenolithSymmetryPickerViewController*, SymmetryChoice* choice) override
    {
        axes.push_back(choice->axes());
    }
    std::vector<int> axes;
};

TEST_F(OverlayDisplayTest, AClickOnThePalettesButtonReachesTheDelegate)
{
    REQUIRE_DISPLAY();
    Ref<PenolithSymmetryPickerViewController> picker = PenolithSymmetryPickerViewController::make();
    RecordingPicker recording;
    picker->setDelegate(&recording);
    picker->showWindow();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return picker->window()->PeerWidget() != nullptr; }));
    kit::Button* sixFold = picker->choiceButtons().at(2).Get();
    ASSERT_NE(sixFold->Peer(), nullptr);
    QWidget* widget = sixFold->Peer()->Widget();
    QPointF inside(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    EXPECT_EQ(recording.axes, std::vector<int>{3});
    EXPECT_EQ(sixFold->State(), kit::ControlState::On);
    picker->hideWindow();
    picker->setDelegate(nullptr);
}

} // namespace
