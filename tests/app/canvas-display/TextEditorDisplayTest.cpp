// The text tool on screen with the real engine (under xvfb-run): a click
// with the tool "text" passes the canvas and the draw handler and opens the
// text editor there; a word typed into the editor's toolkit text field
// replaces "Type Here"; two clicks beside the box end the typing and commit
// the word, which the engine then holds in the current layer as ink of the
// chosen colour exactly where the box showed it, upright, and nowhere else;
// an engine undo takes it away again.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithDrawHandlerServices.h"
#include "canvas/PenolithTextEditorHandleView.h"
#include "canvas/PenolithTextEditorPresenter.h"
#include "canvas/PenolithTextEditorViewController.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawTextAndStickers.h"

#include "PenolithEngine.h"

#include "foundation/String.h"
#include "kit/TextLayout.h"
#include "kit/TextView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

using foundation::Ref;

namespace {

using namespace CentredDrawing;

class TextEditorDisplayTest : public CanvasDisplayTest {
protected:
    TextEditorDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(WindowWidth, WindowHeight), kit::SizeMake(DrawingWidth, DrawingHeight))
    {
    }

    void SetUp() override
    {
        CanvasDisplayTest::SetUp();
        if (!canvas || !canvas->isReady())
            return;
        canvas->PerformWithContext([] {
            PELoadPreset(foundation::String::Make("xmls/ink.02.xml").Get(), nullptr);
            PESetLayerIndex(1); // the first drawing layer, above the paper
            PEInitUndoManager();
        });
        canvas->performDrawRect();
        PenolithTextEditorPresenterHooks hooks;
        hooks.textColor = [] { return kit::Color_MakeSRGB(1, 0, 0); };
        hooks.selectedFont = [] { return std::make_pair(std::string("DejaVu Sans"), std::string("DejaVuSans.ttf")); };
        presenter = std::make_unique<PenolithTextEditorPresenter>(canvas.Get(), hooks);
        // As the application wires the text tool.
        PenolithViewEnvironment environment;
        environment.currentToolName = [] { return std::string("text"); };
        PenolithView::setEnvironment(environment);
        PenolithDrawHandlerServices services;
        PenolithViewEventHandlerDraw_InstallTextAndStickerGestures(&services);
        services.showTextEditorAt = [this](kit::Point p) { presenter->showTextEditorAt(p); };
        PenolithViewEventHandlerDraw::setServices(services);
        canvas->setMode(PenolithViewModeDraw);
    }

    void TearDown() override
    {
        presenter.reset();
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        if (canvas && canvas->isReady()) {
            canvas->PerformWithContext([] { PEInitUndoManager(); });
            canvas->performDrawRect();
            EXPECT_TRUE(WrapperEngineTest_WaitForUndoWriter());
        }
        CanvasDisplayTest::TearDown();
    }

    // A left click on a widget at a widget point (y down), as the window
    // system delivers it.
    static void Click(QWidget* widget, QPointF at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    }

    // A press, one drag and a release on a widget (widget points, y down).
    static void Drag(QWidget* widget, QPointF from, QPointF to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    static void Key(QWidget* widget, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &release);
    }

    // Opens the editor with the text tool's click at a widget point and
    // types a word at 40 points; the editor.
    PenolithTextEditorViewController* OpenAndType(QPointF at, const QString& word)
    {
        Click(Widget(), at);
        PenolithTextEditorViewController* editor = presenter->editor();
        if (!presenter->isEditorOpen() || !editor->textField()->Peer())
            return nullptr;
        TypeInto(editor->textField()->Peer()->Widget()->focusProxy(), word);
        editor->textField()->SetFont(kit::Font_Named("DejaVu Sans", 40));
        editor->updateTextFieldFrame();
        return editor;
    }

    // The box's centre in drawing pixels (top row first).
    kit::Point DrawingPoint(kit::Point viewPoint) const
    {
        kit::Rect drawing = canvas->ConvertRectFromBacking(canvas->currentFrame());
        return kit::PointMake(viewPoint.x - drawing.origin.x, (WindowHeight - drawing.origin.y) - viewPoint.y);
    }

    static void TypeInto(QWidget* widget, const QString& text)
    {
        for (QChar c : text) {
            int key = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &release);
        }
    }

    std::unique_ptr<PenolithTextEditorPresenter> presenter;
};

TEST_F(TextEditorDisplayTest, AWordTypedIntoTheEditorLandsOnTheLayerWhereItsBoxWas)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(ReadCurrentLayer().Empty());

    // The text tool's click on the canvas, a little left of the middle.
    Click(Widget(), QPointF(140, 110));
    ASSERT_TRUE(presenter->isEditorOpen());
    PenolithTextEditorViewController* editor = presenter->editor();
    kit::TextView* field = editor->textField();
    EXPECT_TRUE(kit::PointEqual(editor->center(), kit::PointMake(140, WindowHeight - 110)));
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);
    EXPECT_EQ(field->GetFont().family, "DejaVu Sans") << "the picked font, installed with the build's packages";
    ASSERT_TRUE(field->Peer());
    QWidget* typing = field->Peer()->Widget()->focusProxy(); // the toolkit's editor

    // The word replaces the selected placeholder.
    TypeInto(typing, "Ink");
    EXPECT_EQ(field->StringValue(), "Ink");
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);

    // A smaller font, so the word fits the drawing with room around it.
    editor->setFontName("DejaVu Sans");
    field->SetFont(kit::Font_Named("DejaVu Sans", 40));
    editor->updateTextFieldFrame();
    kit::Rect box = field->Frame();
    ASSERT_GT(box.size.width, 20.0);

    // Beside the box: the first click ends the typing, the second commits.
    QWidget* background = editor->view()->Peer()->Widget();
    Click(background, QPointF(4, 4));
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle);
    ASSERT_TRUE(presenter->isEditorOpen());
    int editsBefore = delegate.layerEdits;
    Click(background, QPointF(4, 4));
    EXPECT_FALSE(presenter->isEditorOpen());
    EXPECT_EQ(delegate.layerEdits, editsBefore + 1);

    const CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);

    // The drawing fills the view at 100 %, centred: the box in drawing
    // pixels, top row first.
    kit::Rect drawing = canvas->ConvertRectFromBacking(canvas->currentFrame());
    ASSERT_NEAR(drawing.size.width, DrawingWidth, 1e-6);
    double left = box.origin.x - drawing.origin.x;
    double top = (WindowHeight - drawing.origin.y) - (box.origin.y + box.size.height);

    // What the box showed, drawn upright by the toolkit at that place.
    QImage expected(DrawingWidth, DrawingHeight, QImage::Format_RGBA8888_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(left, top);
        kit::TextLayout_Draw(&painter, "Ink", field->GetFont(), kit::Color_MakeSRGB(1, 0, 0), box.size.width);
    }

    // Ink only inside the box, red, and the same ink as the upright word:
    // far closer to it than to the word upside down.
    // The row of the word turned upside down within its box.
    const int mirror = static_cast<int>(std::lround(2 * top + box.size.height)) - 1;
    auto MirroredRow = [mirror](int y) { return mirror - y >= 0 && mirror - y < DrawingHeight ? mirror - y : y; };
    int inked = 0;
    double difference = 0, flippedDifference = 0, expectedInk = 0;
    for (int y = 0; y < DrawingHeight; ++y) {
        for (int x = 0; x < DrawingWidth; ++x) {
            const uint8_t* p = layer.At(x, y);
            int alpha = p[3];
            int want = qAlpha(expected.pixel(x, y));
            int flipped = qAlpha(expected.pixel(x, MirroredRow(y)));
            difference += std::abs(alpha - want);
            flippedDifference += std::abs(alpha - flipped);
            expectedInk += want;
            if (alpha == 0)
                continue;
            ++inked;
            bool inside = x >= left - 2 && x <= left + box.size.width + 2 && y >= top - 2 && y <= top + box.size.height + 2;
            EXPECT_TRUE(inside) << "ink outside the box at " << x << ", " << y;
            if (alpha > 128)
                EXPECT_TRUE(p[0] >= alpha - 8 && p[1] <= 8 && p[2] <= 8)
                    << "red ink at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
    }
    std::printf("inked pixels %d; difference to the upright word %.0f, to the word upside down %.0f (of %.0f)\n",
                inked, difference, flippedDifference, expectedInk);
    EXPECT_GT(inked, 100) << "the word left ink";
    EXPECT_LT(difference, 0.25 * expectedInk);
    EXPECT_GT(flippedDifference, 2 * difference);

    // Committed with an undo record, like a stroke: undoing takes it away.
    canvas->PerformWithContext([] { PEUndo(); });
    canvas->performDrawRect();
    const CanvasLayerPixels undone = ReadCurrentLayer();
    if (!undone.Empty())
        for (size_t i = 3; i < undone.bytes.size(); i += 4)
            ASSERT_EQ(undone.bytes[i], 0) << "pixel " << i / 4 << " after undo";
}

// The sum of |a - b| over the alpha of the layer and of a picture.
double AlphaDifference(const CanvasLayerPixels& layer, const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x)
            sum += std::abs(layer.At(x, y)[3] - qAlpha(picture.pixel(x, y)));
    return sum;
}

TEST_F(TextEditorDisplayTest, AWordTurnedWithTheHandleLandsTurnedTheWayTheBoxShowedIt)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    PenolithTextEditorViewController* editor = OpenAndType(QPointF(160, 100), "Tip");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textField()->StringValue(), "Tip");
    QWidget* background = editor->view()->Peer()->Widget();
    Click(background, QPointF(4, 4)); // ends the typing
    ASSERT_EQ(editor->editMode(), PenolithTextEditModeIdle);

    // A quarter turn counter-clockwise: the handle, at the box's top right
    // corner, is dragged to the top left of the centre.
    kit::Point centre = editor->center();
    kit::Rect handle = editor->handleView()->Frame();
    kit::Point corner = kit::PointMake(kit::RectMidX(handle), kit::RectMidY(handle));
    kit::Point turned = kit::PointMake(centre.x - (corner.y - centre.y), centre.y + (corner.x - centre.x));
    Drag(background, QPointF(corner.x, WindowHeight - corner.y), QPointF(turned.x, WindowHeight - turned.y));
    ASSERT_NEAR(editor->rotation(), 90.0, 0.5);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle);
    kit::Rect box = editor->textField()->Frame();
    double rotation = editor->rotation();
    kit::Font font = editor->textField()->GetFont();

    Click(background, QPointF(4, 4)); // commits
    ASSERT_FALSE(presenter->isEditorOpen());
    const CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);

    // The word drawn by the toolkit about the box's centre: turned as the
    // box was (counter-clockwise on screen), and the other way.
    kit::Point middle = DrawingPoint(centre);
    auto Picture = [&](double degrees) {
        QImage picture(DrawingWidth, DrawingHeight, QImage::Format_RGBA8888_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(middle.x, middle.y);
        painter.rotate(-degrees); // y runs down here
        painter.translate(-box.size.width / 2, -box.size.height / 2);
        kit::TextLayout_Draw(&painter, "Tip", font, kit::Color_MakeSRGB(1, 0, 0), box.size.width);
        return picture;
    };
    QImage asShown = Picture(rotation);
    QImage otherWay = Picture(-rotation);
    double ink = 0;
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x)
            ink += qAlpha(asShown.pixel(x, y));
    double difference = AlphaDifference(layer, asShown);
    double otherDifference = AlphaDifference(layer, otherWay);
    std::printf("turned word: difference %.0f as shown, %.0f turned the other way (of %.0f)\n", difference,
                otherDifference, ink);
    EXPECT_GT(ink, 100 * 255.0);
    EXPECT_LT(difference, 0.25 * ink);
    EXPECT_GT(otherDifference, 2 * difference);
}

TEST_F(TextEditorDisplayTest, ReturnBreaksTheLineWhileTypingAndEscapeCancelsWithoutInk)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    PenolithTextEditorViewController* editor = OpenAndType(QPointF(160, 100), "a");
    ASSERT_TRUE(editor);
    QWidget* typing = editor->textField()->Peer()->Widget()->focusProxy();
    double oneLine = editor->textField()->Frame().size.height;
    Key(typing, Qt::Key_Return, "\r");
    TypeInto(typing, "b");
    EXPECT_EQ(editor->textField()->StringValue(), "a\nb");
    EXPECT_GT(editor->textField()->Frame().size.height, 1.5 * oneLine) << "the box grew a line";
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);

    // Escape inside the toolkit's text field: the editor goes (from inside
    // the field's own key event) and nothing reaches the layer.
    Key(typing, Qt::Key_Escape);
    EXPECT_FALSE(presenter->isEditorOpen());
    EXPECT_EQ(window->FirstResponder(), canvas.Get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the field is freed
    EXPECT_TRUE(ReadCurrentLayer().Empty());
}

} // namespace
