// On screen: the text view's toolkit editor (typing reaches the view and
// its delegate, Return and Escape become commands, a non-editable view
// passes the mouse through), and views whose own press or key removes them
// from the window.
#include "ShownWindowTest.h"

#include "kit/Event.h"
#include "kit/TextView.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Notes the presses it gets; removes itself from the window at a press
// when told to.
class PressTarget : public View {
public:
    using View::View;
    void MouseDown(Event*) override
    {
        // Noted before the view may leave, so the list shows the press even when it removes the
        // view.
        notes->push_back(name + " down");
        if (leaveOnPress)
            RemoveFromSuperview();
    }
    // A view that left at its press gets no release, so "leaving up" must not turn up in the list.
    void MouseUp(Event*) override { notes->push_back(name + " up"); }
    // Must be set before the first press. Two targets can share one list, which then shows the
    // order of events across both.
    std::vector<std::string>* notes = nullptr;
    std::string name;
    bool leaveOnPress = false;
};

// Keeps changes, commands and the end of editing in one list, so a test can check their order
// against each other as well as their text.
class Notes : public TextViewDelegate {
public:
    void textViewDidChange(TextView* view) override { lines.push_back("changed " + view->StringValue()); }
    void textViewDidEndEditing(TextView*) override { lines.push_back("ended"); }
    bool textViewDoCommandBySelector(TextView* view, const std::string& selector) override
    {
        lines.push_back(selector);
        // The check for a superview keeps a second cancel from removing a view that is already
        // out.
        if (selector == "cancelOperation:" && view->Superview())
            view->RemoveFromSuperview(); // from inside the editor's own key event
        // True claims the command as handled, which is why a Return noted here leaves the text
        // unchanged.
        return selector != "unanswered:";
    }
    std::vector<std::string> lines;
};

// The point is in the widget's own coordinates, from its top left corner. The release carries no
// held button, since the left one is up by then.
void Click(QWidget* widget, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Goes to the given widget whether or not it has the focus, so a test can also type at an editor
// that should refuse it.
void Key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

class TextViewPeerTest : public ShownWindowTest {};

} // namespace

TEST_F(TextViewPeerTest, AViewRemovedByItsOwnPressOutlivesTheEventAndTheNextPressIsDelivered)
{
    REQUIRE_DISPLAY();
    std::vector<std::string> notes;
    Ref<PressTarget> leaving = MakeRef<PressTarget>(RectMake(10, 10, 50, 50));
    leaving->notes = &notes;
    leaving->name = "leaving";
    leaving->leaveOnPress = true;
    Ref<PressTarget> staying = MakeRef<PressTarget>(RectMake(100, 10, 50, 50));
    staying->notes = &notes;
    staying->name = "staying";
    window->ContentView()->AddSubview(leaving.Get());
    window->ContentView()->AddSubview(staying.Get());
    ASSERT_TRUE(leaving->Peer() && staying->Peer());
    // Fetched before the click, because the view leaves the window while the press is being
    // handled and Click still has a release to send to this widget.
    QWidget* widget = leaving->Peer()->Widget();
    Click(widget, QPointF(5, 5)); // the release still reaches the widget, which lives on
    EXPECT_FALSE(leaving->Superview());
    Click(staying->Peer()->Widget(), QPointF(5, 5));
    // The release after the removal leaves no note, and the second view gets its press and release
    // in full.
    EXPECT_EQ(notes, (std::vector<std::string>{"leaving down", "staying down", "staying up"}));
    // Runs the widgets' delayed deletion now, while the views and the notes they write to still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TextViewPeerTest, TypingReachesTheViewAndReturnAndEscapeBecomeCommands)
{
    REQUIRE_DISPLAY();
    Notes notes;
    Ref<TextView> field = MakeRef<TextView>(RectMake(20, 20, 200, 60));
    field->SetDelegate(&notes);
    field->SetFont(Font_System(24));
    field->SetStringValue("Type Here");
    window->ContentView()->AddSubview(field.Get());
    ASSERT_TRUE(field->Peer());
    QWidget* editor = field->Peer()->Widget()->focusProxy(); // the toolkit's editor
    // Not editable: the toolkit editor takes no typing and lets the mouse through.
    EXPECT_TRUE(editor->testAttribute(Qt::WA_TransparentForMouseEvents));
    Key(editor, Qt::Key_A, "a");
    EXPECT_EQ(field->StringValue(), "Type Here");

    field->SetEditable(true);
    EXPECT_TRUE(window->MakeFirstResponder(field.Get()));
    EXPECT_FALSE(editor->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Selects "Type Here" so that the first letter replaces it: the text becomes "o" and then
    // "ok".
    field->SelectAll();
    Key(editor, Qt::Key_O, "o");
    Key(editor, Qt::Key_K, "k");
    EXPECT_EQ(field->StringValue(), "ok");
    Key(editor, Qt::Key_Return, "\r");
    EXPECT_EQ(field->StringValue(), "ok") << "Return is a command, not typed";
    // Text inserted by code is reported to the delegate like typing, as the "changed ok!" line
    // below shows.
    field->InsertText("!");
    EXPECT_EQ(field->StringValue(), "ok!");
    // The delegate removes the view during this key's press, and Key then sends the release to the
    // same editor, so the editor has to outlive its removal.
    Key(editor, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(field->Superview());
    // The list starts at "changed o": neither the text set by code nor the key refused before
    // editing was allowed has left a line.
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"changed o", "changed ok", "insertNewline:", "changed ok!",
                                                     "cancelOperation:"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The delegate is a local of this test, so the field lets go of it before the test ends.
    field->SetDelegate(nullptr);
}

TEST_F(TextViewPeerTest, ATurnedBoxCoversItsBoundingRectangleAndShowsItsTextTurned)
{
    REQUIRE_DISPLAY();
    Ref<TextView> field = MakeRef<TextView>(RectMake(100, 60, 120, 30));
    field->SetFont(Font_System(24));
    field->SetTextColor(Color_MakeSRGB(0, 0, 0));
    field->SetStringValue("WWWWW");
    window->ContentView()->AddSubview(field.Get());
    ASSERT_TRUE(field->Peer());
    QWidget* widget = field->Peer()->Widget();
    // The view counts y upwards and the widget downwards: the box's top edge is at 60 + 30 = 90,
    // which is 110 from the top of the 200 high content.
    EXPECT_EQ(widget->geometry(), QRect(100, 200 - 90, 120, 30));

    // A quarter turn: the widget covers the turned box (30 x 120 about the
    // same centre), the level editor hides, and the text runs upwards.
    field->SetFrameCenterRotation(90);
    // The centre stays at (160, 75). Half of 30 to the left gives x = 145, and half of 120 upwards
    // gives a top edge at 135, so 65 from the top.
    EXPECT_EQ(widget->geometry(), QRect(145, 200 - 135, 30, 120));
    EXPECT_FALSE(widget->focusProxy()->isVisible());
    QImage shown = widget->grab().toImage();
    // Starts with an empty box, each minimum too large and each maximum too small, so the first
    // marked pixel sets all four. If nothing is drawn, maxX stays -1.
    int minX = shown.width(), maxX = -1, minY = shown.height(), maxY = -1;
    // Finds the smallest box around the pixels that are more than half opaque; the faint edges
    // left by smoothing do not count.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAlpha(shown.pixel(x, y)) > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the turned text is drawn";
    EXPECT_GT(maxY - minY, 2 * (maxX - minX)) << "taller than wide once turned";
    // Counter-clockwise: the text drawn level and turned a quarter
    // counter-clockwise (negative in the toolkit's y-down turn) matches what
    // shows, the clockwise turn does not.
    auto Turned = [&](double toolkitDegrees) {
        // The same size as the picture on screen, so that Difference can compare the two pixel by
        // pixel.
        QImage picture(shown.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The painter applies these steps to the text in reverse: the level box's centre (60, 15)
        // goes to the origin, the text turns about it, and the centre then lands at (15, 60), the
        // middle of the 30 x 120 box.
        painter.translate(15, 60);
        painter.rotate(toolkitDegrees);
        painter.translate(-60, -15);
        field->DrawText(&painter);
        return picture;
    };
    auto Difference = [&](const QImage& picture) {
        // Adds up the differences in opacity alone; colour plays no part.
        double sum = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                sum += std::abs(qAlpha(shown.pixel(x, y)) - qAlpha(picture.pixel(x, y)));
        return sum;
    };
    double counterClockwise = Difference(Turned(-90));
    double clockwise = Difference(Turned(90));
    // The factor of three leaves room for small differences in smoothing, yet the right turn must
    // win clearly.
    EXPECT_LT(counterClockwise * 3, clockwise);

    // Turning back to zero must bring back both the first geometry and the level editor.
    field->SetFrameCenterRotation(0);
    EXPECT_EQ(widget->geometry(), QRect(100, 200 - 90, 120, 30));
    EXPECT_TRUE(widget->focusProxy()->isVisible());
}
