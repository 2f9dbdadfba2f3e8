// The document controller on screen: the new-document sheet runs as the
// modal window of the toolkit's event loop, a click on its OK button's
// widget ends the run with the typed size, and the untitled document gets
// its window.
#include "platform/kit-display/DisplayTest.h"

#include "app/document/NewDocumentSheetTestSupport.h"

#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithNewDocumentChoices.h"

#include "canvas/PenolithView.h"

#include "foundation/ConsoleLog.h"
#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/Storyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// A small document for the controller to create: it has one titled window and no canvas, which is
// enough to see whether a window was made and shown.
class WindowedDocument : public kit::Document {
public:
    void MakeWindowControllers() override
    {
        foundation::Ref<kit::Window> window =
            foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 300, 200), kit::WindowStyleTitled);
        AddWindowController(foundation::MakeRef<kit::WindowController>(window.Get()).Get());
    }
};

// Sends a left press and release to the middle of the widget. The events live on the stack, which
// works because `sendEvent` delivers them before it returns; `postEvent` would take ownership of
// them.
void Click(QWidget* widget)
{
    QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // On a release, Qt's button state no longer includes the button that was let go, hence
    // NoButton here and LeftButton in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

class DocumentControllerDisplayTest : public NewDocumentSheetTest {
protected:
    void SetUp() override
    {
        // Without a display nothing is set up. `TearDown` makes the same check, so it does not
        // undo steps that never ran.
        if (!DisplayTest_Ready())
            return;
        NewDocumentSheetTest::SetUp();
        // Comes after the base set-up, so that the tests' 0.02 second timers follow the real clock
        // while the modal loop runs.
        kit::Clock_UseRealTime();
        kit::Storyboard::UnregisterAll();
        PenolithDocumentController::resetSplashScreenShown();
        PenolithNewDocumentChoices_SetNextDocumentNotNew(true);
        // Saved before the controller is set up, so `TearDown` can put back the environment that
        // was there.
        environment = PenolithView::environment();
        controller = PenolithDocumentController_SetUp({});
        ASSERT_TRUE(controller);
        kit::Storyboard::UnregisterAll(); // no splash
        // Registers the type whose factory makes a `WindowedDocument`, so new documents in these
        // tests get the simple window above.
        controller->RegisterDocumentType({"com.morvane.penolith", {"pnt"}, [] {
                                              return foundation::Ref<kit::Document>(foundation::MakeRef<WindowedDocument>());
                                          }});
    }
    void TearDown() override
    {
        if (!DisplayTest_Ready())
            return;
        // Iterates over a copy, because closing a document may take it out of the controller's
        // list. The references also keep each document alive during `Close`.
        std::vector<foundation::Ref<kit::Document>> open = controller->Documents();
        for (const foundation::Ref<kit::Document>& document : open)
            document->Close();
        kit::DocumentController::SetShared(nullptr);
        // The canvases of later tests size themselves.
        PenolithView::setEnvironment(environment);
        PenolithNewDocumentChoices_SetNextDocumentNotNew(true);
        NewDocumentSheetTest::TearDown();
        // Qt holds back `deleteLater` deletions until an event loop handles them. Running them
        // here keeps old widgets from lingering into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PenolithViewEnvironment environment;
    PenolithDocumentController* controller = nullptr;
};

} // namespace

TEST_F(DocumentControllerDisplayTest, AClickOnOKEndsTheModalSheetAndTheNewDocumentGetsItsWindow)
{
    REQUIRE_DISPLAY();
    bool clicked = false;
    // Scheduled before `NewDocument`, which does not return until the sheet has been answered. The
    // timer repeats until the sheet is the modal window and visible, and the common modes let it
    // fire inside the modal loop as well.
    kit::Timer::Schedule(
        0.02, true,
        [&](kit::Timer* timer) {
            kit::Window* sheet = controller->penolithNewDocumentSheet();
            if (!sheet || kit::Application_ModalWindow() != sheet || !sheet->PeerWidget() ||
                !sheet->PeerWidget()->isVisible())
                return;
            // Stopped before the sheet is touched, so the steps below run once.
            timer->Invalidate();
            auto* content = foundation::As<PenolithNewDocumentViewController>(sheet->ContentViewController());
            // Picked before typing, so that the typed width is the last word on it. The height of
            // 1500 expected below is never typed; it is what the sheet holds after this choice.
            content->presetsPopupButton->PickItemAtIndex(6);
            ASSERT_TRUE(content->widthField->TypeText("640"));
            ASSERT_TRUE(content->okButton->Peer());
            Click(content->okButton->Peer()->Widget());
            clicked = true;
        },
        kit::RunLoopCommonModes);
    controller->NewDocument();
    // Shows that the run was ended by the click and not by a sheet that never appeared.
    EXPECT_TRUE(clicked);
    EXPECT_SIZE(controller->documentUserSelectedSize(), 640, 1500);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(controller->Documents().size(), 1u);
    kit::Document* document = controller->Documents()[0].Get();
    ASSERT_EQ(document->WindowControllers().size(), 1u);
    EXPECT_TRUE(document->WindowControllers()[0]->GetWindow()->IsVisible());
    EXPECT_FALSE(controller->penolithNewDocumentSheet()->IsVisible());
}

// Runs the sheet twice, once for each key, and checks three things: that the key was sent, whether
// a document window is on screen, and that the sheet is gone.
TEST_F(DocumentControllerDisplayTest, ReturnInTheSheetAnswersOKAndEscapeAnswersCancel)
{
    REQUIRE_DISPLAY();
    struct Case {
        int key;
        QString text;
        bool shown; // OK shows the new document's window; Cancel leaves it off screen
    };
    // Typed while the size field has the keyboard, as a person would.
    for (const Case& c : {Case{Qt::Key_Return, "\r", true}, Case{Qt::Key_Escape, "\x1b", false}}) {
        bool pressed = false;
        kit::Timer::Schedule(
            0.02, true,
            [&](kit::Timer* timer) {
                kit::Window* sheet = controller->penolithNewDocumentSheet();
                if (!sheet || kit::Application_ModalWindow() != sheet || !sheet->PeerWidget() ||
                    !sheet->PeerWidget()->isVisible())
                    return;
                timer->Invalidate();
                auto* content = foundation::As<PenolithNewDocumentViewController>(sheet->ContentViewController());
                ASSERT_TRUE(content->widthField->Peer());
                QWidget* field = content->widthField->Peer()->Widget();
                // The key goes to the size field and not to a button, so the answer has to come
                // from the sheet's handling of Return and Escape while a field is being edited.
                field->setFocus();
                QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
                QCoreApplication::sendEvent(field, &press);
                QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
                QCoreApplication::sendEvent(field, &release);
                pressed = true;
            },
            kit::RunLoopCommonModes);
        controller->NewDocument();
        EXPECT_TRUE(pressed);
        // Looks through every document's windows instead of expecting an empty list, since a
        // cancelled run may leave a document whose window is off screen.
        bool windowShown = false;
        for (const foundation::Ref<kit::Document>& document : controller->Documents())
            for (const foundation::Ref<kit::WindowController>& windows : document->WindowControllers())
                windowShown = windowShown || (windows->GetWindow() && windows->GetWindow()->IsVisible());
        EXPECT_EQ(windowShown, c.shown) << "key " << c.key;
        EXPECT_FALSE(controller->penolithNewDocumentSheet() && controller->penolithNewDocumentSheet()->IsVisible());
        // Closes over a copy for the same reason as in `TearDown`, and leaves the Escape case
        // without the document of the Return case.
        for (const foundation::Ref<kit::Document>& document : std::vector<foundation::Ref<kit::Document>>(controller->Documents()))
            document->Close();
    }
}
