// The document window's controller on screen with the real engine (under
// xvfb-run): the window's storyboard-made content shows the shared canvas,
// the first frame makes the engine ready, the default tool's preset file is
// really loaded and answered, its values are stored as the tool's first
// parameters, and the warm-up stroke leaves the drawing untouched; a pen
// stroke then paints with the loaded brush. A pattern chosen in the fill
// pattern picker is what the fill tool's tap fills with.
// stroke then paints with the loaded brush. The ruler button and its panel,
// clicked as a person does: a stroke with the ruler on is drawn straight,
// and a pattern chosen in the panel becomes the ruler.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/DocumentWindowDisplayTest.h"

#include "shell/PenolithViewController.h"

#include "canvas/PenolithViewEventHandlerDraw.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include "PenolithEngine.h"

#include "support/RecordingHandler.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Font.h"
#include "kit/Image.h"
#include "kit/Window.h"
#include "kit/WindowController.h"
#include "panels/tools/PenolithFontChooser.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "panels/tools/PenolithToolTitle.h"
#include "foundation/LocalizedString.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QOpenGLWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

class ViewControllerDisplayTest : public DocumentWindowDisplayTest {
protected:
    ViewControllerDisplayTest() : DocumentWindowDisplayTest("view-controller-display-defaults.plist") {}

    // The tool palette slid in, as when the palettes are shown.
    void ShowToolPalette()
    {
        controller->toolsPaletteController()->setVisible(true);
        ASSERT_TRUE(controller->toolsPaletteController()->isVisible());
    }

    // A press and release at the middle of a view of the window (the
    // window routes them to the view under the pointer).
    void Click(kit::View* view)
    {
        ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return view->Peer() && view->Peer()->Widget()->isVisible(); }));
        QWidget* widget = view->Peer()->Widget();
        const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, middle, widget->mapToGlobal(middle), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    }

    // A stroke through the points (widget points), then the frames that
    // commit it.
    void Stroke(const std::vector<QPointF>& points)
    {
        Mouse(QEvent::MouseButtonPress, points.front().x(), points.front().y(), Qt::LeftButton);
        for (size_t index = 1; index < points.size(); ++index) {
            const QPointF from = points[index - 1], to = points[index];
            for (int step = 1; step <= 8; ++step) {
                const QPointF at = from + (to - from) * (step / 8.0);
                Mouse(QEvent::MouseMove, at.x(), at.y(), Qt::LeftButton);
                canvas->performDrawRect();
            }
        }
        Mouse(QEvent::MouseButtonRelease, points.back().x(), points.back().y(), Qt::NoButton);
        for (int frame = 0; frame < 4; ++frame)
            canvas->performDrawRect();
    }

    // Inked pixels of the layer in the rows [top, bottom) and columns
    // [left, right) (drawing pixels, rows from the top).
    static int InkedIn(const std::vector<uint8_t>& layer, int left, int right, int top, int bottom)
    {
        int inked = 0;
        for (int row = std::max(top, 0); row < std::min(bottom, DrawingHeight); ++row)
            for (int column = std::max(left, 0); column < std::min(right, DrawingWidth); ++column)
                inked += layer[(static_cast<size_t>(row) * DrawingWidth + column) * 4 + 3] > 0 ? 1 : 0;
        return inked;
    }

};

TEST_F(ViewControllerDisplayTest, FirstFrameLoadsTheDefaultToolAndLeavesTheDrawingEmpty)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    EXPECT_EQ(canvas.Get(), controller->view()->Subviews().front().Get());
    EXPECT_EQ(controller->view(), window->ContentView());
    EXPECT_TRUE(wrapper->isReady());
    EXPECT_DOUBLE_EQ(DrawingWidth, canvas->drawableSize().width);
    EXPECT_EQ("xmls/pencil.02.xml", wrapper->currentToolPath());

    // The engine's own answer became the tool's first parameters.
    ASSERT_TRUE(presetStored());
    PenolithBrushParameterValues first =
        PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("pencil", 2).Get());
    EXPECT_GT(first.relativeSize, 0.0);
    EXPECT_LE(first.relativeSize, 1.0);
    EXPECT_GT(first.opacity, 0.0);
    EXPECT_TRUE(first.colorBlending);
    EXPECT_GT(controller->brushSizeInPixels(), 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->brushSizeInPixels()), PEGetBrushWidth());

    // The warm-up stroke lay above the drawing and was undone.
    EXPECT_TRUE(ReadCurrentLayer().empty());
    EXPECT_FALSE(PECanUndo());
}

TEST_F(ViewControllerDisplayTest, StrokeAfterStartUpPaintsTheCurrentLayer)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    // The drawing is centred in the canvas; stroke across its middle.
    const kit::Rect frame = canvas->currentFrame();
    const double scale = canvas->BackingScaleFactor();
    const double y = (frame.origin.y + frame.size.height / 2) / scale;
    const double left = (frame.origin.x + 20) / scale;
    const double right = (frame.origin.x + frame.size.width - 20) / scale;
    Mouse(QEvent::MouseButtonPress, left, y, Qt::LeftButton);
    for (double x = left; x <= right; x += 4) {
        Mouse(QEvent::MouseMove, x, y, Qt::LeftButton);
        canvas->performDrawRect();
    }
    Mouse(QEvent::MouseButtonRelease, right, y, Qt::NoButton);
    for (int frame = 0; frame < 4; ++frame)
        canvas->performDrawRect();
    std::vector<uint8_t> layer = ReadCurrentLayer();
    ASSERT_EQ(static_cast<size_t>(DrawingWidth) * DrawingHeight * 4, layer.size());
    int inked = 0;
    for (size_t index = 3; index < layer.size(); index += 4)
        inked += layer[index] > 0 ? 1 : 0;
    EXPECT_GT(inked, 100);
}

// The fill pattern picker on screen: selecting the fill tool slides it in;
// a pattern chosen in it is what a tap of the fill tool then fills with on
// the real engine: a plain pattern covers the whole empty layer, a striped
// one leaves stripes.
class FillPatternPickerDisplayTest : public ViewControllerDisplayTest {
protected:
    void SetUp() override
    {
        ViewControllerDisplayTest::SetUp();
        if (!canvas)
            return;
        // The canvas asks the window's controller for its tool, the
        // picker's mode and the wrapper's fill settings, as the program
        // wires it.
        PenolithViewEnvironment environment;
        PenolithDrawHandlerServices services;
        PenolithViewController_FillCanvasHooks(&environment, &services);
        PenolithView::setEnvironment(environment);
        PenolithViewEventHandlerDraw::setServices(services);
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);
    }
    void TearDown() override
    {
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);
        ViewControllerDisplayTest::TearDown();
    }

    PenolithFillPatternPickerViewController* Picker() { return controller->existingFillPatternViewController(); }

    // Picks the pattern with its button, in fill mode, then taps the middle
    // of the drawing and waits for the fill to reach the layer.
    std::vector<uint8_t> FillWith(const std::string& pattern)
    {
        PenolithPaletteToolButton* fill = controller->paletteButtonWithName("fill");
        if (!fill)
            fill = controller->paletteButtonWithName("text");
        EXPECT_TRUE(fill);
        if (!fill)
            return {};
        controller->selectToolFromPalette(fill);
        EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return controller->isFillPatternPickerOnScreen(); }));
        PenolithFillPatternPickerViewController* picker = Picker();
        EXPECT_TRUE(picker);
        if (!picker)
            return {};
        EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return picker->GetView()->Frame().origin.x == 128.0; }));
        picker->didTapButton(picker->fillButton());
        EXPECT_EQ(picker->patternMode(), 0);
        PenolithFillPatternButton* button = picker->patternButtonNamed(pattern);
        EXPECT_TRUE(button) << pattern;
        if (!button)
            return {};
        button->PerformClick();
        EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return !controller->isFillPatternPickerOnScreen(); }));

        canvas->setMode(PenolithViewModeDraw);
        canvas->setColor(kit::Color_MakeSRGB(1, 0, 0));
        const kit::Rect frame = canvas->currentFrame();
        const double scale = canvas->BackingScaleFactor();
        const double x = (frame.origin.x + frame.size.width / 2) / scale;
        const double y = (frame.origin.y + frame.size.height / 2) / scale;
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::NoButton);
        // The fill follows the tap's ring animation.
        std::vector<uint8_t> layer;
        DisplayTest_ProcessUntil([&] {
            canvas->performDrawRect();
            layer = ReadCurrentLayer();
            for (size_t index = 3; index < layer.size(); index += 4)
                if (layer[index] > 0)
                    return true;
            return false;
        });
        return layer;
    }

    struct Coverage {
        int full = 0;
        int none = 0;
        int total = 0;
    };
    static Coverage CoverageOf(const std::vector<uint8_t>& layer)
    {
        Coverage coverage;
        for (size_t index = 3; index < layer.size(); index += 4) {
            coverage.full += layer[index] > 200 ? 1 : 0;
            coverage.none += layer[index] < 50 ? 1 : 0;
            ++coverage.total;
        }
        return coverage;
    }
};

TEST_F(FillPatternPickerDisplayTest, APlainPatternChosenInThePickerFillsTheWholeRegion)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    std::vector<uint8_t> layer = FillWith("plain.05");
    ASSERT_EQ(static_cast<size_t>(DrawingWidth) * DrawingHeight * 4, layer.size());
    EXPECT_EQ(wrapper->fillingOpacity(), 1.0);
    Coverage coverage = CoverageOf(layer);
    EXPECT_GT(coverage.full, coverage.total * 95 / 100);
    // Red, as the canvas's colour.
    const uint8_t* middle = &layer[(static_cast<size_t>(DrawingHeight / 2) * DrawingWidth + DrawingWidth / 2) * 4];
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 40);
}

TEST_F(FillPatternPickerDisplayTest, AStripedPatternChosenInThePickerFillsInStripes)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    std::vector<uint8_t> layer = FillWith("S05");
    ASSERT_EQ(static_cast<size_t>(DrawingWidth) * DrawingHeight * 4, layer.size());
    Coverage coverage = CoverageOf(layer);
    EXPECT_GT(coverage.full, coverage.total / 5) << "the stripes";
    EXPECT_GT(coverage.none, coverage.total / 5) << "the gaps between them";
}

TEST_F(ViewControllerDisplayTest, AFontChosenInTheFontTabBecomesTheTextEditorsFont)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    // A typeface of the system stands in for the text tool's file.
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    const bool registered = kit::Font_RegisterFile(file, "Pacifico");
    // Bytes that hold no font are refused and name nothing.
    EXPECT_FALSE(kit::Font_RegisterFile("/etc/passwd", "Schoolbell"));
    EXPECT_FALSE(kit::Font_RegisterFile(foundation::TemporaryDirectory(), "Schoolbell"));
    EXPECT_EQ("Schoolbell", kit::Font_ResolvedFamily("Schoolbell"));

    Ref<PenolithScrollView> scrollView = PenolithScrollView::make(kit::RectMake(128, 100, 300, 210));
    Ref<PenolithFontChooser> chooser = PenolithFontChooser::make();
    PenolithFontChooser* tab = chooser.Get();
    PenolithViewController* host = controller.Get();
    controller->hooks().selectedFont = [tab] { return std::make_pair(tab->selectedFontName(), tab->selectedFontFileName()); };
    chooser->setDidSelectFont([host](const std::string& name) { host->fillPatternPickerDidSelectFont(static_cast<foundation::Object*>(nullptr), name); });
    chooser->initFontTabView(scrollView.Get());
    controller->view()->AddSubview(scrollView.Get());

    controller->showTextEditorViewControllerAt(kit::PointMake(200, 150));
    PenolithTextEditorViewController* editor = controller->textEditorViewController();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("AmaticSC-Regular", editor->fontName());

    PenolithScrollViewButton* pacifico = nullptr;
    for (const Ref<PenolithScrollViewButton>& button : chooser->fontButtons())
        if (button->Tag() == 19)
            pacifico = button.Get();
    ASSERT_NE(nullptr, pacifico);
    ASSERT_TRUE(pacifico->SendAction());
    EXPECT_EQ("Pacifico", editor->fontName());
    EXPECT_EQ("Pacifico.ttf", editor->fontFileName());
    if (registered) {
        // The field shows the typeface itself, not the system font.
        EXPECT_EQ("Pacifico", editor->textField()->GetFont().family);
        EXPECT_EQ("DejaVu Serif", kit::Font_ResolvedFamily("Pacifico"));
        EXPECT_TRUE(kit::Font_FamilyExists("Pacifico"));
        // The row shows its title in the typeface: some pixel is drawn.
        ASSERT_NE(nullptr, pacifico->GetImage());
        const QImage& row = pacifico->GetImage()->Pixels();
        int drawn = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                drawn += qAlpha(row.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(drawn, 20);
    }
    editor->cancelTextEditing();
    EXPECT_FALSE(editor->view()->GetWindow());
    scrollView->RemoveFromSuperview();
}

TEST_F(ViewControllerDisplayTest, WithTheRulerShownAStrokeIsDrawnStraight)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ShowToolPalette();
    // The draw handler hides the panel through the current controller, as
    // the application installs it.
    const PenolithDrawHandlerServices saved = PenolithViewEventHandlerDraw::services();
    PenolithDrawHandlerServices services = saved;
    PenolithViewController_FillCanvasHooks(nullptr, &services);
    PenolithViewEventHandlerDraw::setServices(services);
    struct Restore {
        const PenolithDrawHandlerServices& saved;
        ~Restore() { PenolithViewEventHandlerDraw::setServices(saved); }
    } restore{saved};
    // The ruler button turns the panel's setting on: straight lines.
    Click(controller->rulerButton());
    ASSERT_TRUE(canvas->drawLine());
    ASSERT_TRUE(controller->isRulerPaletteDisplayed());

    // A stroke that bulges 30 points above its ends between them.
    const kit::Rect frame = canvas->currentFrame();
    const double scale = canvas->BackingScaleFactor();
    const double y = (frame.origin.y + frame.size.height / 2) / scale;
    const double left = (frame.origin.x + 40) / scale;
    const double right = (frame.origin.x + frame.size.width - 40) / scale;
    const double middle = (left + right) / 2;
    Stroke({{left, y}, {middle - 20, y - 30}, {middle + 20, y - 30}, {right, y}});
    // The press on the canvas put the panel away.
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());

    std::vector<uint8_t> layer = ReadCurrentLayer();
    ASSERT_EQ(static_cast<size_t>(DrawingWidth) * DrawingHeight * 4, layer.size());
    const int centreRow = DrawingHeight / 2;
    const int bulge = static_cast<int>(30 * scale);
    // Ink along the line between the ends, none where the pointer bulged
    // (whichever way the drawing's rows run).
    EXPECT_GT(InkedIn(layer, 60, DrawingWidth - 60, centreRow - 4, centreRow + 4), 60);
    EXPECT_EQ(InkedIn(layer, 60, DrawingWidth - 60, centreRow - bulge - 6, centreRow - bulge + 6), 0);
    EXPECT_EQ(InkedIn(layer, 60, DrawingWidth - 60, centreRow + bulge - 6, centreRow + bulge + 6), 0);
}

TEST_F(ViewControllerDisplayTest, ChoosingAPatternInTheRulerPanelChangesTheRuler)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ShowToolPalette();
    Click(controller->rulerButton());
    ASSERT_TRUE(controller->isRulerPaletteDisplayed());
    PenolithRulerPatternPickerViewController* picker = controller->rulerPatternViewController();
    ASSERT_EQ(picker->choiceButtons().size(), 4u);
    // The panel's third row: the grid.
    Click(picker->choiceButtons()[2].Get());
    EXPECT_TRUE(canvas->isDirectionLocked());
    EXPECT_FALSE(canvas->drawLine());
    EXPECT_FALSE(canvas->symmetry());
    EXPECT_EQ(picker->selectedSetting()->title(), "Grid");
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());
    EXPECT_TRUE(controller->rulerButton()->isSelected());

    // The ruler button now turns the grid off, and on again.
    Click(controller->rulerButton());
    EXPECT_FALSE(canvas->isDirectionLocked());
    EXPECT_FALSE(controller->rulerButton()->isSelected());
    Click(controller->rulerButton());
    EXPECT_TRUE(canvas->isDirectionLocked());
    EXPECT_TRUE(controller->isRulerPaletteDisplayed());
}

} // namespace

TEST_F(ViewControllerDisplayTest, EachToolButtonOfThePaletteNamesItsToolOnHover)
{
    REQUIRE_DISPLAY();
    ASSERT_FALSE(controller->paletteToolButtons().empty());
    for (const Ref<PenolithPaletteToolButton>& button : controller->paletteToolButtons()) {
        const std::string expected = foundation::LocalizedString(PenolithToolTitle(button->toolName()));
        ASSERT_FALSE(PenolithToolTitle(button->toolName()).empty()) << button->toolName();
        ASSERT_TRUE(button->Peer()) << button->toolName();
        QWidget* widget = button->Peer()->Widget();
        QToolTip::hideText();
        ASSERT_TRUE(DisplayTest_ProcessUntil([] { return !QToolTip::isVisible(); }));
        const QPoint centre(widget->width() / 2, widget->height() / 2);
        QHelpEvent hover(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
        QCoreApplication::sendEvent(widget, &hover);
        ASSERT_TRUE(DisplayTest_ProcessUntil([] { return QToolTip::isVisible(); })) << button->toolName();
        EXPECT_EQ(QToolTip::text().toStdString(), expected) << button->toolName();
    }
    QToolTip::hideText();
}

TEST_F(ViewControllerDisplayTest, TheWatercolorAlertRemembersTheChoiceWhenRememberChoiceIsChecked)
{
    REQUIRE_DISPLAY();
    // The kit's own alert on screen (no test hook), answered by its
    // buttons: first "New layer" with "Remember choice" left unchecked,
    // then checked; after that the remembered answer acts without asking.
    const char* const key = "waterColorNormalLayerBehaviour";
    struct Answer {
        bool check;
        bool asked;           // an alert came up
        long long remembered; // the stored answer afterwards
    };
    const Answer answers[] = {{false, true, 0}, {true, true, 3}, {false, false, 3}};
    for (const Answer& answer : answers) {
        // The new layer of each round is the current one, in Normal mode.
        wrapper->setLayerBlendMode(0, wrapper->currentLayerIndex());
        const uint64_t layers = wrapper->numberOfLayers();
        bool asked = false;
        QString boxTitle;
        bool startedChecked = true;
        // Polls for the alert while it runs modally.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            QMessageBox* box = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
                    box = found;
            if (!box)
                return;
            poll.stop();
            asked = true;
            ASSERT_NE(box->checkBox(), nullptr);
            boxTitle = box->checkBox()->text();
            startedChecked = box->checkBox()->isChecked();
            if (answer.check)
                box->checkBox()->click();
            for (QAbstractButton* button : box->buttons())
                if (button->text().toStdString() == "New layer")
                    button->click();
        });
        poll.start();
        controller->checkLayerModeForWaterColor();
        EXPECT_EQ(asked, answer.asked);
        if (answer.asked) {
            EXPECT_EQ(boxTitle, "Remember choice");
            EXPECT_FALSE(startedChecked);
        }
        EXPECT_EQ(wrapper->numberOfLayers(), layers + 1);
        EXPECT_EQ(wrapper->layerBlendModeAtIndex(wrapper->currentLayerIndex()), 1);
        EXPECT_EQ(foundation::UserDefaults::Standard()->IntegerForKey(key), answer.remembered);
    }
}
