// The tools in the program as it starts (under xvfb-run): each is chosen
// the way a user chooses it, by its palette button, the fill pattern
// picker's buttons or a menu item, and used with the mouse on the canvas;
// what it did is read from the canvas on screen.
#include "RunningProgram.h"

#include "canvas/PenolithTextEditorViewController.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include "kit/TextView.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithMixColorView.h"
#include "panels/color-layers/PenolithPaletteColorButton.h"
#include "canvas/PenolithEngineWrapper.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixels of a rectangle (widget pixels) that differ clearly between two
// pictures of the canvas.
int ChangedPixels(const QImage& before, const QImage& after, QRect area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += Difference(before.pixel(x, y), after.pixel(x, y)) > 90 ? 1 : 0;
    return changed;
}

class ToolWiringDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        kit::RunLoop_Reset();
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->Launch());
    }
    void TearDown() override { program.reset(); }

    // A point of the canvas widget, in its points (y down), as a fraction of
    // its size.
    QPointF At(double fx, double fy) const
    {
        QOpenGLWidget* widget = program->CanvasWidget();
        return QPointF(widget->width() * fx, widget->height() * fy);
    }
    QPoint Pixel(QPointF point) const
    {
        const double scale = program->CanvasWidget()->devicePixelRatioF();
        return QPoint(static_cast<int>(point.x() * scale), static_cast<int>(point.y() * scale));
    }

    PenolithFillPatternPickerViewController* Picker() const
    {
        PenolithFillPatternPickerViewController* picker = program->viewController->fillPatternViewController();
        return picker && picker->IsViewLoaded() && picker->GetView()->GetWindow() ? picker : nullptr;
    }

    // With Option held over the canvas, the pointer moved onto a blue swatch
    // of the colour palette window and a click: the brush colour after.
    kit::Color PickBlueWithTheEyedropper()
    {
        std::vector<PenolithPaletteColorButton*> swatches =
            RunningProgram::ViewsOf<PenolithPaletteColorButton>(program->document->colorPaletteViewController());
        EXPECT_FALSE(swatches.empty());
        if (swatches.empty())
            return kit::Color{};
        DisplayTest_ProcessUntil([&] { return swatches[0]->GetWindow() && swatches[0]->GetWindow()->IsVisible(); });
        program->Settle(0.3);
        PenolithPaletteColorButton* swatch = nullptr;
        for (PenolithPaletteColorButton* candidate : swatches) {
            const kit::Color c = candidate->color();
            QWidget* peer = candidate->Peer() ? candidate->Peer()->Widget() : nullptr;
            if (peer && peer->isVisible() && peer->visibleRegion().boundingRect().width() >= peer->width() / 2 &&
                c.blue > c.red + 0.4 && c.blue > c.green + 0.2)
                swatch = candidate;
        }
        EXPECT_NE(swatch, nullptr);
        if (!swatch)
            return kit::Color{};
        QWidget* swatchWidget = swatch->Peer()->Widget();
        const QPoint over = swatchWidget->mapToGlobal(swatchWidget->rect().center());
        // The display may be shared with other programs (parallel tests,
        // no window manager): a window they map can cover the palette. The
        // palette comes forward until the screen under the pointer shows
        // the swatch, so that the pick below reads this program's screen.
        const kit::Color shown = swatch->color();
        EXPECT_TRUE(DisplayTest_ProcessUntil([&] {
            const QImage pixel =
                QGuiApplication::primaryScreen()->grabWindow(0, over.x() - 1, over.y() - 1, 1, 1).toImage();
            if (pixel.isNull())
                return false;
            const QColor c = pixel.pixelColor(0, 0);
            if (std::fabs(c.redF() - shown.red) < 0.06 && std::fabs(c.greenF() - shown.green) < 0.06 &&
                std::fabs(c.blueF() - shown.blue) < 0.06)
                return true;
            swatchWidget->window()->raise();
            program->Settle(0.05);
            return false;
        })) << "the swatch is not on screen under the pointer";

        // The pointer is the display's: another program on it may move it
        // away during the pick, which then counts for nothing and is made
        // again.
        QOpenGLWidget* widget = program->CanvasWidget();
        for (int attempt = 0; attempt < 4; ++attempt) {
            QKeyEvent option(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(widget, &option);
            program->Settle();
            EXPECT_EQ(program->canvas->mode(), 5) << "Option did not start the eyedropper";
            QCursor::setPos(over);
            DisplayTest_ProcessUntil([&] { return QCursor::pos() == over; });
            program->Settle(0.2); // a few samples
            const bool stayed = QCursor::pos() == over;
            program->CanvasMouse(QEvent::MouseButtonPress, At(0.5, 0.5), Qt::LeftButton, Qt::AltModifier);
            program->CanvasMouse(QEvent::MouseButtonRelease, At(0.5, 0.5), Qt::NoButton, Qt::AltModifier);
            QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &released);
            program->Settle();
            if (stayed)
                break;
        }
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        return program->canvas->color();
    }

    std::unique_ptr<RunningProgram> program;
};

} // namespace

TEST_F(ToolWiringDisplayTest, AGradientDragPaintsARampAlongTheDrag)
{
    REQUIRE_DISPLAY();
    const kit::Color blue = PickBlueWithTheEyedropper();
    ASSERT_GT(blue.blue, blue.red + 0.2);
    ASSERT_TRUE(program->ChooseTool("fill"));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return Picker() != nullptr; }));
    program->Settle(0.4); // the picker slides out
    PenolithFillPatternButton* gradient = Picker()->patternButtonNamed("gradient.01");
    ASSERT_NE(gradient, nullptr);
    RunningProgram::Click(gradient);
    program->Settle();
    program->CloseHelp();

    if (!PenolithEngineWrapper::sharedInstance()->gradientColor())
        GTEST_SKIP() << "pending: the colour mixer gives the gradient no colour at start-up yet";
    const QImage before = program->Screen();
    const QPointF from = At(0.45, 0.5), to = At(0.8, 0.5);
    program->Drag({from, to});
    const QImage after = program->Screen();

    // Index 0: full colour at the release, fading out towards the press.
    const int y = Pixel(from).y();
    auto change = [&](double f) {
        const int x = Pixel(from).x() + static_cast<int>((Pixel(to).x() - Pixel(from).x()) * f);
        return Difference(before.pixel(x, y), after.pixel(x, y));
    };
    EXPECT_GT(change(0.95), 150) << "the colour at the release point";
    EXPECT_LT(change(0.05), change(0.5));
    EXPECT_LT(change(0.5), change(0.95));
}

TEST_F(ToolWiringDisplayTest, TheTextTabReachesTheTextToolWhoseWordLandsOnTheLayer)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(program->ChooseTool("fill"));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return Picker() != nullptr; }));
    program->Settle(0.4);
    RunningProgram::Click(Picker()->fontTabButton());
    program->Settle();
    program->CloseHelp();
    ASSERT_NE(program->ToolButton("text"), nullptr) << "the shared button turned into the text tool";

    const QImage before = program->Screen();
    const QPointF at = At(0.5, 0.5);
    program->CanvasMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    program->CanvasMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    program->Settle();
    program->Type("WWWW");
    // Beside the box: the first click ends the typing, the second commits.
    RunningProgram::ClickInWindow(program->Window(), kit::PointMake(300, 60));
    program->Settle();
    RunningProgram::ClickInWindow(program->Window(), kit::PointMake(300, 60));
    program->Settle();
    const QImage after = program->Screen();
    const QPoint centre = Pixel(at);
    EXPECT_GT(ChangedPixels(before, after, QRect(centre - QPoint(200, 60), centre + QPoint(200, 60))), 200);
}

namespace {

// A scribble filling a square of the canvas (widget points, y down): the
// lifted layer's box is that square.
std::vector<QPointF> Scribble(QPointF centre, double half)
{
    std::vector<QPointF> points;
    for (int row = 0; row <= 4; ++row) {
        const double y = centre.y() - half + row * (2 * half / 4);
        points.push_back(QPointF(row % 2 ? centre.x() + half : centre.x() - half, y));
        points.push_back(QPointF(row % 2 ? centre.x() - half : centre.x() + half, y));
    }
    return points;
}

} // namespace

TEST_F(ToolWiringDisplayTest, TransformLiftsTheLayerAndAnOptionDragLeavesACopyAndAPressOutsideCommits)
{
    REQUIRE_DISPLAY();
    const QPointF centre = At(0.3, 0.5);
    const QPointF moved = At(0.6, 0.5);
    const QImage paper = program->Screen();
    program->Drag(Scribble(centre, 30));
    const QImage drawn = program->Screen();
    const QRect source(Pixel(centre) - QPoint(20, 20), Pixel(centre) + QPoint(20, 20));
    const QRect target(Pixel(moved) - QPoint(20, 20), Pixel(moved) + QPoint(20, 20));
    ASSERT_GT(ChangedPixels(paper, drawn, source), 100) << "the pencil drew the scribble";

    // Layer > Transform Layer: the layer floats as a sticker, outlined.
    ASSERT_TRUE(program->Menu("Layer", "Transform Layer"));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        program->Screen();
        return program->canvas->marchingAnts() != nullptr;
    })) << "no sticker outline after Transform Layer";

    // An Option-drag of the sticker draws a copy where it was and takes the
    // floating one along.
    program->Drag({centre, moved}, Qt::AltModifier);
    const QImage dragged = program->Screen();
    EXPECT_GT(ChangedPixels(paper, dragged, source), 100) << "the copy stays where the sticker was";
    EXPECT_GT(ChangedPixels(paper, dragged, target), 100) << "the sticker went with the drag";

    // A press and drag outside it commits it and draws nothing.
    const QPointF outsideFrom = At(0.45, 0.85), outsideTo = At(0.55, 0.85);
    program->Drag({outsideFrom, outsideTo});
    const QImage committed = program->Screen();
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] {
        program->Screen();
        return program->canvas->marchingAnts() == nullptr;
    })) << "the sticker still floats";
    const QRect outside(Pixel(outsideFrom) - QPoint(0, 6), Pixel(outsideTo) + QPoint(0, 6));
    EXPECT_EQ(ChangedPixels(paper, committed, outside), 0) << "the committing press drew";
    EXPECT_GT(ChangedPixels(paper, committed, source), 100);
    EXPECT_GT(ChangedPixels(paper, committed, target), 100);
}

TEST_F(ToolWiringDisplayTest, CopySelectionToNewLayerKeepsThePixelsOnANewLayer)
{
    REQUIRE_DISPLAY();
    const QPointF centre = At(0.3, 0.5);
    const QImage paper = program->Screen();
    program->Drag(Scribble(centre, 30));
    const QRect source(Pixel(centre) - QPoint(20, 20), Pixel(centre) + QPoint(20, 20));
    PenolithEngineWrapper* wrapper = PenolithEngineWrapper::sharedInstance();
    const uint64_t layers = wrapper->numberOfLayers();

    ASSERT_TRUE(program->Menu("Layer", "Transform Layer"));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        program->Screen();
        return program->canvas->marchingAnts() != nullptr;
    }));
    ASSERT_TRUE(program->Menu("Layer", "Copy Selection to New Layer"));
    EXPECT_EQ(wrapper->numberOfLayers(), layers + 1);
    EXPECT_EQ(wrapper->currentLayerIndex(), layers);
    const QImage after = program->Screen();
    EXPECT_GT(ChangedPixels(paper, after, source), 100) << "the pixels were lost";
    // The new layer holds them: hiding the one they came from keeps them.
    wrapper->setLayerHidden(true, layers - 1);
    EXPECT_GT(ChangedPixels(paper, program->Screen(), source), 100) << "the new layer is empty";
}

TEST_F(ToolWiringDisplayTest, FillLayerWithColorPaintsTheLayersInkInTheBrushColour)
{
    REQUIRE_DISPLAY();
    const QPointF centre = At(0.3, 0.5);
    const QImage paper = program->Screen();
    program->Drag(Scribble(centre, 30));
    const kit::Color brush = PickBlueWithTheEyedropper();
    ASSERT_GT(brush.blue, brush.red + 0.2);

    // The scribble's ink (what differs from the paper), and how much of it
    // is blue.
    const QPoint at = Pixel(centre);
    auto ink = [&](const QImage& image, int* blue) {
        int found = 0;
        *blue = 0;
        for (int y = at.y() - 30; y <= at.y() + 30; ++y)
            for (int x = at.x() - 30; x <= at.x() + 30; ++x) {
                QRgb pixel = image.pixel(x, y);
                if (Difference(pixel, paper.pixel(x, y)) <= 90)
                    continue;
                ++found;
                // Bluer than red at all: the pencil's faint edges over the
                // paper take only part of a dark blue.
                *blue += qBlue(pixel) > qRed(pixel) + 10 ? 1 : 0;
            }
        return found;
    };
    int blueBefore = 0, blueAfter = 0;
    const int inkBefore = ink(program->Screen(), &blueBefore);
    ASSERT_GT(inkBefore, 100) << "the pencil drew no scribble";
    EXPECT_LT(blueBefore, inkBefore / 10);

    ASSERT_TRUE(program->Menu("Layer", "Fill Layer with Color"));
    const int inkAfter = ink(program->Screen(), &blueAfter);
    EXPECT_GT(inkAfter, inkBefore / 2);
    EXPECT_GT(blueAfter, inkAfter / 2) << "the ink did not take the brush colour";
}

TEST_F(ToolWiringDisplayTest, TheEyedropperHandsTheColourUnderThePointerToTheBrushAndTheMixer)
{
    REQUIRE_DISPLAY();
    const kit::Color brush = PickBlueWithTheEyedropper();
    EXPECT_GT(brush.blue, brush.red + 0.2) << brush.red << " " << brush.green << " " << brush.blue;
    EXPECT_EQ(program->canvas->mode(), 0);
    auto* mixer = foundation::As<PenolithColorMixerViewController>(program->document->colorMixerViewController());
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->mixColorView(), nullptr);
    std::optional<kit::Color> end = mixer->mixColorView()->position() == PenolithMixColorView::positionMaximum()
                                        ? mixer->mixColorView()->color1()
                                        : mixer->mixColorView()->color0();
    ASSERT_TRUE(end.has_value()) << "the mixer did not get the colour";
    EXPECT_NEAR(end->blue, brush.blue, 0.02);
    EXPECT_NEAR(end->red, brush.red, 0.02);
}

TEST_F(ToolWiringDisplayTest, AWheelNotchPansByALineStepAndATrackpadByItsTravel)
{
    REQUIRE_DISPLAY();
    QOpenGLWidget* widget = program->CanvasWidget();
    const QPointF at = At(0.5, 0.5);
    auto wheel = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
        QWheelEvent event(at, widget->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(widget, &event);
        program->Settle();
    };
    // A mouse: one notch down, no phase.
    const kit::Rect start = program->canvas->currentFrame();
    wheel(QPoint(), QPoint(0, -120), Qt::NoScrollPhase);
    const kit::Rect notched = program->canvas->currentFrame();
    const double step = PenolithView_WheelNotchStep();
    EXPECT_NEAR(std::fabs(notched.origin.y - start.origin.y), step, 0.5);
    EXPECT_LT(step, program->canvas->Bounds().size.height / 4) << "a notch is a small step, not a view";
    EXPECT_EQ(notched.origin.x, start.origin.x);
    // A trackpad: its travel, 12 points sideways.
    wheel(QPoint(12, 0), QPoint(12, 0), Qt::ScrollUpdate);
    const kit::Rect travelled = program->canvas->currentFrame();
    EXPECT_NEAR(std::fabs(travelled.origin.x - notched.origin.x), 12, 0.5);
    EXPECT_EQ(travelled.origin.y, notched.origin.y);
}

TEST_F(ToolWiringDisplayTest, TheFirstStrokeAfterAPaletteClickReachesTheCanvasEvenBesideTheToolPalette)
{
    REQUIRE_DISPLAY();
    // Next to the tool palette's column, at the height of its buttons.
    PenolithPaletteToolButton* pencil = program->ToolButton("pencil");
    ASSERT_NE(pencil, nullptr);
    QOpenGLWidget* widget = program->CanvasWidget();
    kit::Point buttonInWindow = pencil->ConvertPointToView(kit::PointMake(0, 0), nullptr);
    const double rowY = widget->height() - buttonInWindow.y - 60;
    const std::vector<QPointF> besidePalette{QPointF(90, rowY), QPointF(170, rowY)};
    const QRect besideArea(Pixel(QPointF(95, rowY)) - QPoint(0, 4), Pixel(QPointF(165, rowY)) + QPoint(0, 4));

    // A click on the tool palette, then the stroke.
    const QImage paper = program->Screen();
    ASSERT_TRUE(program->ChooseTool("pencil"));
    program->Drag(besidePalette);
    EXPECT_GT(ChangedPixels(paper, program->Screen(), besideArea), 20) << "the stroke beside the palette was lost";

    // A click in another palette's window (the colour palette's swatch),
    // then a stroke on the canvas.
    std::vector<PenolithPaletteColorButton*> swatches =
        RunningProgram::ViewsOf<PenolithPaletteColorButton>(program->document->colorPaletteViewController());
    ASSERT_FALSE(swatches.empty());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return swatches[0]->GetWindow() && swatches[0]->GetWindow()->IsVisible(); }));
    RunningProgram::Click(swatches[0]);
    program->Settle();
    const QImage before = program->Screen();
    const QPointF from = At(0.1, 0.8), to = At(0.3, 0.8);
    program->Drag({from, to});
    EXPECT_GT(ChangedPixels(before, program->Screen(), QRect(Pixel(from) - QPoint(-4, 4), Pixel(to) + QPoint(-4, 4))), 20)
        << "the first stroke after the palette click was lost";
}
