// The new-document sheet on screen: its controls' toolkit peers show the
// chosen size and paper, typing in a size field switches the presets to
// "custom", an out-of-range size is corrected when the field commits, and
// picks in the toolkit's pop-ups reach the sheet.
#include "platform/kit-display/DisplayTest.h"

#include "app/document/NewDocumentSheetTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// sendEvent delivers before it returns, so whatever the widget does on the key has happened by the
// next line. It doesn't take ownership either, which is why the events can live on the stack.
void Key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void TypeDigits(QLineEdit* editor, const QString& digits)
{
    editor->setFocus();
    // With the old text selected, the first digit replaces it and the rest append: "2880" becomes
    // "3", "30", "300", "3000".
    editor->selectAll();
    for (QChar digit : digits)
        Key(editor, Qt::Key_0 + digit.digitValue(), QString(digit));
}

class NewDocumentSheetDisplayTest : public NewDocumentSheetTest {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        // The base set-up switches to virtual time, so it must run before the switch to real time
        // below.
        NewDocumentSheetTest::SetUp();
        // The toolkit's event loop drives the run loop on screen.
        kit::Clock_UseRealTime();
        controller = LoadSheet();
        ASSERT_TRUE(controller);
        Sheet()->MakeKeyAndOrderFront();
        // The tests read the peers directly, so wait until the sheet's widget exists and is
        // visible.
        DisplayTest_ProcessUntil([&] { return Sheet()->PeerWidget() && Sheet()->PeerWidget()->isVisible(); });
    }
    void TearDown() override
    {
        if (!DisplayTest_Ready())
            return;
        if (Sheet())
            Sheet()->OrderOut();
        // Borrowed from the top-level objects, which the base tear-down releases.
        controller = nullptr;
        NewDocumentSheetTest::TearDown();
        // Deferred deletions normally wait for an event loop; running them here keeps widgets from
        // outliving their test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLineEdit* Editor(kit::TextField* field) const { return static_cast<QLineEdit*>(field->Peer()->Widget()); }
    QComboBox* Box(kit::PopUpButton* button) const { return static_cast<QComboBox*>(button->Peer()->Widget()); }

    PenolithNewDocumentViewController* controller = nullptr;
};

} // namespace

TEST_F(NewDocumentSheetDisplayTest, ThePeersShowTheRememberedChoicesAndTypingSwitchesToCustom)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(controller->widthField->Peer() && controller->presetsPopupButton->Peer());
    QComboBox* presets = Box(controller->presetsPopupButton.Get());
    QComboBox* papers = Box(controller->papersPopupButton.Get());
    EXPECT_EQ(presets->currentIndex(), 0);
    EXPECT_EQ(papers->currentText(), "Small Grain");
    // 2880 x 1800 equals the fixture's 1440 x 900 screen at backing scale 2.
    EXPECT_EQ(Editor(controller->widthField.Get())->text(), "2880");
    EXPECT_EQ(Editor(controller->heightField.Get())->text(), "1800");

    TypeDigits(Editor(controller->widthField.Get()), "3000");
    // Checked before Return, because typing alone must switch the preset; the size is read only
    // after the commit.
    EXPECT_EQ(presets->currentText(), "Custom");
    Key(Editor(controller->widthField.Get()), Qt::Key_Return, "\r");
    EXPECT_SIZE(controller->documentSize(), 3000, 1800);

    // A pick in the toolkit's pop-up reaches the sheet.
    papers->setCurrentIndex(0);
    // setCurrentIndex doesn't emit activated, which Qt keeps for user picks, so the test emits it
    // itself.
    emit papers->activated(0);
    EXPECT_EQ(controller->documentPaperName(), "Plain");
    presets->setCurrentIndex(3);
    emit presets->activated(3);
    EXPECT_SIZE(controller->documentSize(), 2480, 3508);
    EXPECT_EQ(Editor(controller->heightField.Get())->text(), "3508");
}

TEST_F(NewDocumentSheetDisplayTest, ATooLargeSizeIsCorrectedWhenTheFieldCommits)
{
    REQUIRE_DISPLAY();
    QLineEdit* height = Editor(controller->heightField.Get());
    TypeDigits(height, "90000");
    Key(height, Qt::Key_Return, "\r");
    EXPECT_EQ(height->text(), "8192");
    EXPECT_SIZE(controller->documentSize(), 2880, 8192);
    // The responder has already answered, but the alert's completion needs a run loop pass; until
    // then dismissal stays blocked.
    EXPECT_FALSE(PenolithNewDocumentViewController::canDismiss());
    DisplayTest_ProcessUntil([] { return PenolithNewDocumentViewController::canDismiss(); });
    // One correction raises exactly one alert.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(PenolithNewDocumentViewController::canDismiss());
}
