// On screen: the text field's and the pop-up button's toolkit peers report
// typing, Return and picks back to their views, refuse what the view
// refuses, and show what the view holds.
#include "ShownWindowTest.h"

#include "kit/NumberFormatter.h"
#include "kit/PopUpButton.h"
#include "kit/TextField.h"
#include "kit/Window.h"

#include "foundation/Number.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Delivers a press and then a release straight to the widget with sendEvent, which returns once
// the event is handled, so a test can check the result on the next line. The events live on the
// stack. The text is what the line edit inserts; the key code is what identifies a key such as
// Return.
void Key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Answers the field's question whether editing may begin with allow, and notes the field's text at
// the end of an editing, so a test sees both the value and the number of commits.
class Refuser : public TextFieldDelegate {
public:
    bool controlTextShouldBeginEditing(TextField*) override { return allow; }
    void controlTextDidEndEditing(TextField* field) override { ended.push_back(field->StringValue()); }
    bool allow = true;
    std::vector<std::string> ended;
};

class ControlsPeerTest : public ShownWindowTest {};

} // namespace

TEST_F(ControlsPeerTest, TypingAndReturnCommitThroughTheFormatter)
{
    // Must stand before the first use of window, which stays null without a display.
    REQUIRE_DISPLAY();
    Ref<TextField> field = TextField::Make(RectMake(20, 20, 120, 24));
    Refuser delegate;
    field->SetDelegate(&delegate);
    Ref<NumberFormatter> formatter = NumberFormatter::Make();
    // The limit lies above the numbers used here (640, 30, 1234), so the formatter has no cause to
    // refuse them.
    formatter->SetMaximum(foundation::Number::MakeLongLong(5000).Get());
    field->SetFormatter(formatter.Get());
    field->SetIntegerValue(640);
    window->ContentView()->AddSubview(field.Get());
    ASSERT_TRUE(field->Peer());
    auto* editor = static_cast<QLineEdit*>(field->Peer()->Widget());
    EXPECT_EQ(editor->text(), "640");
    editor->setFocus();
    // With 640 selected, the first digit replaces it: the text goes to 3 and then to 30. Without
    // the selection the digits would join the old number.
    editor->selectAll();
    Key(editor, Qt::Key_3, "3");
    Key(editor, Qt::Key_0, "0");
    // The typed text is in the view before Return, while the editing is still open.
    EXPECT_EQ(field->StringValue(), "30");
    EXPECT_TRUE(field->IsEditing());
    Key(editor, Qt::Key_Return, "\r");
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(field->IntegerValue(), 30);
    // One entry, so Return ended the editing once, with the text as typed.
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"30"}));

    // A value the view sets is shown at once.
    field->SetIntegerValue(1234);
    EXPECT_EQ(editor->text(), "1234");
}

TEST_F(ControlsPeerTest, ARefusedEditingPutsTheFieldsTextBack)
{
    REQUIRE_DISPLAY();
    Ref<TextField> field = TextField::Make(RectMake(20, 20, 120, 24));
    Refuser delegate;
    delegate.allow = false;
    field->SetDelegate(&delegate);
    field->SetStringValue("fixed");
    window->ContentView()->AddSubview(field.Get());
    auto* editor = static_cast<QLineEdit*>(field->Peer()->Widget());
    editor->setFocus();
    // Puts the cursor at the end without selecting, so an accepted key would give "fixedx".
    editor->end(false);
    Key(editor, Qt::Key_X, "x");
    // Both sides are checked: the editor has dropped the key and the view never kept it.
    EXPECT_EQ(editor->text(), "fixed");
    EXPECT_EQ(field->StringValue(), "fixed");

    // A label is read-only and lets the mouse through.
    Ref<TextField> label = TextField::MakeLabel("Width", RectMake(20, 60, 120, 24));
    window->ContentView()->AddSubview(label.Get());
    auto* shown = static_cast<QLineEdit*>(label->Peer()->Widget());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(shown->text(), "Width");
}

TEST_F(ControlsPeerTest, APickInTheComboBoxSelectsAndRunsTheAction)
{
    REQUIRE_DISPLAY();
    Ref<PopUpButton> button = PopUpButton::Make(RectMake(20, 100, 160, 26));
    button->AddItemWithTitle("A4");
    button->AddItemWithTitle("custom");
    std::vector<long> picks;
    button->SetAction([&](PopUpButton* sender) { picks.push_back(sender->IndexOfSelectedItem()); });
    window->ContentView()->AddSubview(button.Get());
    ASSERT_TRUE(button->Peer());
    auto* box = static_cast<QComboBox*>(button->Peer()->Widget());
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 0);

    // The user's pick (the toolkit's activated signal).
    box->setCurrentIndex(1);
    // QComboBox does not send activated when its index is set by code, so the signal is raised by
    // hand after the index has moved.
    emit box->activated(1);
    EXPECT_EQ(button->IndexOfSelectedItem(), 1);
    EXPECT_EQ(picks, (std::vector<long>{1}));

    // Selecting through the view shows without an action.
    button->SelectItemAtIndex(0);
    EXPECT_EQ(box->currentIndex(), 0);
    // Index 9 is beyond the two items, so the box shows no item at all, index -1.
    button->SelectItemAtIndex(9);
    EXPECT_EQ(box->currentIndex(), -1);
    // Still the one pick from before: neither selection made by code ran the action.
    EXPECT_EQ(picks, (std::vector<long>{1}));

    // Titles changed in the menu itself show when the list opens.
    button->ItemAtIndex(0)->SetTitle("A4 portrait");
    box->showPopup();
    EXPECT_EQ(box->itemText(0), "A4 portrait");
    // Closed here so that the open list does not stay up into the next test.
    box->hidePopup();
}

TEST_F(ControlsPeerTest, AWindowsAlphaReachesItsToolkitWindowAndIsClamped)
{
    REQUIRE_DISPLAY();
    // The toolkit keeps the opacity in 8 bits.
    constexpr double Step = 1.0 / 255.0;
    window->SetAlphaValue(0.25);
    // 0.25 of 255 is 63.75; kept as 63 or 64 it reads back as about 0.247 or 0.251, both within
    // one step.
    EXPECT_NEAR(window->PeerWidget()->windowOpacity(), 0.25, Step);
    window->SetAlphaValue(-3.0);
    // Read from the window object and not from the toolkit, so the clamped value can be compared
    // exactly.
    EXPECT_DOUBLE_EQ(window->AlphaValue(), 0.0);
    window->SetAlphaValue(7.0);
    EXPECT_DOUBLE_EQ(window->AlphaValue(), 1.0);
    // A window put on screen later starts at its alpha.
    Ref<Window> later = MakeRef<Window>(RectMake(150, 150, 100, 80), WindowStyleTitled);
    later->SetAlphaValue(0.5);
    later->OrderFront();
    ASSERT_TRUE(later->PeerWidget());
    EXPECT_NEAR(later->PeerWidget()->windowOpacity(), 0.5, Step);
    // The fixture's TearDown orders out its own window, not this one.
    later->OrderOut();
}
