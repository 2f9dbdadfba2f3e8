// Help > Penolith Help in the running program: the help cards come up over
// the window with their pictures and texts, a drag sideways turns to the
// next card, the Close button takes them away, and the canvas takes
// strokes again.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

#include <QTextEdit>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

using HelpMenu = AcceptanceTest;

// The shown window holding a text that reads `text`; null when none.
QWidget* WindowShowingText(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QTextEdit* field : top->findChildren<QTextEdit*>())
            if (field->isVisible() && field->toPlainText() == text)
                return top;
    }
    return nullptr;
}

// Pixels of a vivid colour in the window: the card's picture.
int VividPixels(QWidget* window)
{
    const QImage shown = window->grab().toImage();
    int vivid = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) {
            QColor c = shown.pixelColor(x, y);
            vivid += c.alpha() > 200 && c.hsvSaturationF() > 0.5 && c.value() > 80 ? 1 : 0;
        }
    return vivid;
}

} // namespace

TEST_F(HelpMenu, PenolithHelpShowsTheHelpCardsWithTheirPicturesAndTexts)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_FALSE(user.ButtonShown("Close"));
        ASSERT_TRUE(user.ChooseMenuItem("Help/Penolith Help"));
        ASSERT_TRUE(user.WaitUntil([] { return WindowShowingText("Welcome to Penolith") != nullptr; },
                                   "the first help card's title"));
        EXPECT_TRUE(user.WaitUntil(
            [] {
                QWidget* help = WindowShowingText("Welcome to Penolith");
                return help && WindowShowingText("Drag a page sideways or use the arrows.") == help;
            },
            "the card's text"));
        // The picture above the text: strokes of colour (sampled every
        // other pixel) once the card has slid in.
        EXPECT_TRUE(user.WaitUntil(
            [] {
                QWidget* help = WindowShowingText("Welcome to Penolith");
                return help && VividPixels(help) > 500;
            },
            "the card's picture"));
        // A drag sideways over the card turns to the next one, with its own
        // title and picture.
        const QImage first = user.Observe<QImage>([] { return WindowShowingText("Welcome to Penolith")->grab().toImage(); });
        auto help = [] { return WindowShowingText("Welcome to Penolith"); };
        const QPoint middle = user.Observe<QPoint>([] { return WindowShowingText("Welcome to Penolith")->rect().center(); });
        DragInWindow(user, help, middle, middle - QPoint(250, 0), 20);
        EXPECT_TRUE(user.WaitUntil([] { return WindowShowingText("Choose a tool") != nullptr; }, "the second card"));
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                QWidget* second = WindowShowingText("Choose a tool");
                return second && VividPixels(second) > 500 &&
                       Acceptance_DifferentPixels(second->grab().toImage(), first) > 5000;
            },
            "the second card's own picture"));
        // Once it has come to rest (a click while the card slides in
        // reaches nothing, as for a person).
        QImage last;
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                QWidget* second = WindowShowingText("Choose a tool");
                QImage now = second ? second->grab().toImage() : QImage();
                bool still = !now.isNull() && now == last;
                last = now;
                return still;
            },
            "the second card at rest"));
        ASSERT_TRUE(user.ClickButton("Close"));
        EXPECT_TRUE(user.WaitUntil(
            [] { return !WindowShowingText("Welcome to Penolith") && !WindowShowingText("Choose a tool"); },
            "the help cards to leave"));
        // Strokes reach the canvas again.
        EXPECT_TRUE(NextStrokeColour(user, 0.5).isValid());
    });
}
