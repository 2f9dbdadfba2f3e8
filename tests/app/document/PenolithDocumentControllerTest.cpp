// The document controller in virtual time: one document at a time (new,
// open, add and duplicate wait for the current document to close, and a
// refusal changes nothing), the new-document sheet before every untitled
// document with what each of its buttons leaves behind, and the splash
// window once per run.
#include "NewDocumentSheetTestSupport.h"

#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithNewDocumentChoices.h"
#include "documents/document/PenolithSplashScreen.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"

#include "support/ConsoleLogCapture.h"
#include "support/fakepe/FakePE.h"

#include "foundation/StandardDirectories.h"
#include "kit/Alert.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/OpenPanel.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document that answers its close request as the test says (at once, or
// later as a save prompt would), notes whether it was made new, and makes
// one window.
class ScriptedDocument : public kit::Document {
public:
    // Newness is taken while the object is being made, so it shows what the choices said at that
    // moment. The member is const, and later changes to the choices do not reach it.
    ScriptedDocument() : isNew(PenolithNewDocumentChoices_TakeIsNew()) {}

    void MakeWindowControllers() override
    {
        // The count tells a document that was shown from one that was only registered, which stays
        // at 0.
        ++windowsMade;
        foundation::Ref<kit::Window> window =
            foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 300, 200), kit::WindowStyleTitled);
        foundation::Ref<kit::WindowController> controller = foundation::MakeRef<kit::WindowController>(window.Get());
        AddWindowController(controller.Get());
    }
    // Accepts whatever it is given, so the test file needs no real drawing in it.
    bool ReadFromFileWrapper(kit::FileWrapper*, const std::string&, kit::Error*) override { return true; }
    void CanCloseDocument(Completion completion) override
    {
        ++closeAsks;
        if (!answerLater) {
            completion(this, agreeToClose);
            return;
        }
        // The answer comes a second later, so the block holds its own reference to the document.
        // It reads agreeToClose when it runs, not when the question was asked, so a test can still
        // change the answer in between.
        foundation::Ref<ScriptedDocument> self = foundation::RetainRef(this);
        kit::MainQueue_After(1.0, [self, completion] { completion(self.Get(), self->agreeToClose); });
    }

    const bool isNew;
    bool agreeToClose = true;
    bool answerLater = false;
    int closeAsks = 0;
    int windowsMade = 0;
};

// The cast is unchecked. It holds because the registered type makes ScriptedDocument objects and
// the tests add no other kind by hand.
ScriptedDocument* Scripted(kit::Document* document) { return static_cast<ScriptedDocument*>(document); }

// Sets up a controller whose documents are scripted and whose open panel answers from
// openPanelAnswer. Creating an untitled document runs a modal sheet inside the call, so a test has
// to schedule its press with WhenSheetRuns or PressOnSheet before it calls NewDocument.
class DocumentControllerTest : public NewDocumentSheetTest {
protected:
    void SetUp() override
    {
        NewDocumentSheetTest::SetUp();
        // The engine wrapper behind the controller talks to the recording fake.
        FakePE_Reset();
        kit::Storyboard::UnregisterAll();
        // The record that the splash was shown outlives a controller, so without this reset the
        // result would depend on which tests ran before.
        PenolithDocumentController::resetSplashScreenShown();
        PenolithNewDocumentChoices_SetNextDocumentNotNew(true);
        // Saved before the controller is set up, because the setup connects the view's environment
        // to the controller's choices. TearDown puts this copy back.
        environment = PenolithView::environment();
        controller = PenolithDocumentController_SetUp({});
        ASSERT_TRUE(controller);
        kit::Storyboard::UnregisterAll(); // no splash unless a test asks for it
        controller->RegisterDocumentType(
            {"com.morvane.penolith", {"pnt"}, [] { return foundation::Ref<kit::Document>(foundation::MakeRef<ScriptedDocument>()); }});
        // The process id keeps test processes running side by side from sharing, or removing, each
        // other's file.
        filePath = foundation::TemporaryDirectory() + "/controller-test-" + std::to_string(getpid()) + ".pnt";
        std::ofstream(filePath) << "drawing";
        kit::OpenPanel_SetResponder([this](kit::OpenPanel*) {
            ++openPanels;
            return openPanelAnswer;
        });
    }

    void TearDown() override
    {
        // The responder captures the fixture, so it has to go before the fixture does.
        kit::OpenPanel_SetResponder(nullptr);
        if (controller) {
            // Works on a copy of the list, since closing a document takes it out of the
            // controller's own. The references in the copy also keep each document alive through
            // its Close.
            std::vector<foundation::Ref<kit::Document>> open = controller->Documents();
            for (const foundation::Ref<kit::Document>& document : open)
                document->Close();
        }
        kit::DocumentController::SetShared(nullptr);
        controller = nullptr;
        PenolithView::setEnvironment(environment);
        kit::Storyboard::UnregisterAll();
        PenolithNewDocumentChoices_SetNextDocumentNotNew(true);
        FakePE_Reset();
        std::remove(filePath.c_str());
        NewDocumentSheetTest::TearDown();
    }

    // Runs `action` with the sheet's content once the sheet is the modal
    // window (checked every 10 ms in every mode).
    void WhenSheetRuns(std::function<void(PenolithNewDocumentViewController*)> action)
    {
        // The timer's block takes the controller by value, so it does not depend on the fixture
        // member.
        PenolithDocumentController* owner = controller;
        kit::Timer::Schedule(
            0.01, true,
            [owner, action](kit::Timer* timer) {
                // A sheet that merely exists is not enough: it stays around after it has closed,
                // so the test waits until it is the modal window.
                kit::Window* sheet = owner->penolithNewDocumentSheet();
                if (!sheet || kit::Application_ModalWindow() != sheet)
                    return;
                // Stopped before the action runs, because an action may run the loop again, for
                // instance for an alert, and the timer would then repeat it.
                timer->Invalidate();
                action(foundation::As<PenolithNewDocumentViewController>(sheet->ContentViewController()));
            },
            kit::RunLoopCommonModes);
    }
    // The action numbers are those of the sheet's buttons: 1 is OK, 0 is Cancel and 2 is Open. The
    // count goes up only when a sheet really came up, so it also proves that none did.
    void PressOnSheet(long action)
    {
        WhenSheetRuns([this, action](PenolithNewDocumentViewController*) {
            ++sheetsRun;
            controller->closeNewDocumentSheetWithAction(action);
        });
    }
    ScriptedDocument* Current() const { return Scripted(controller->CurrentDocument()); }
    // An opened document as the platform's open makes it (held, so that
    // it can be asked about after it has closed).
    foundation::Ref<ScriptedDocument> OpenFile()
    {
        // Filled by the completion, which refers to this local. Use it only when the current
        // document, if there is one, answers its close request at once, so that the completion
        // runs before the return. It stays null if the open fails.
        foundation::Ref<ScriptedDocument> opened;
        controller->OpenDocumentWithContentsOfURL(filePath, true,
                                                  [&](kit::Document* document, bool, const kit::Error&) {
                                                      opened = foundation::RetainRef(Scripted(document));
                                                  });
        return opened;
    }

    PenolithViewEnvironment environment;
    PenolithDocumentController* controller = nullptr;
    std::string filePath;
    std::vector<std::string> openPanelAnswer;
    int openPanels = 0;
    int sheetsRun = 0;
};

} // namespace

TEST_F(DocumentControllerTest, OKMakesANewDocumentWithTwoLayersAndItsWindow)
{
    // Starts from a layer count other than two, so that the 2 checked below must come from making
    // the document.
    PenolithEngineWrapper::sharedInstance()->configureNumberOfLayers(5);
    WhenSheetRuns([this](PenolithNewDocumentViewController* sheet) {
        sheet->presetsPopupButton->PickItemAtIndex(3); // A4
        // Item 1 is the paper named finegrain; item 0 is Plain.
        sheet->papersPopupButton->PickItemAtIndex(1);
        controller->closeNewDocumentSheetWithAction(1);
    });
    controller->NewDocument();
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_TRUE(Current()->isNew);
    EXPECT_EQ(Current()->windowsMade, 1);
    EXPECT_EQ(PenolithEngineWrapper::sharedInstance()->numberOfLayers(), 2u);
    EXPECT_SIZE(controller->documentUserSelectedSize(), 2480, 3508);
    EXPECT_EQ(controller->documentUserSelectedPaperName(), "finegrain");
    // The canvas sizes its drawable from the same choice.
    ASSERT_TRUE(PenolithView::environment().documentUserSelectedSize);
    EXPECT_SIZE(PenolithView::environment().documentUserSelectedSize(), 2480, 3508);
    EXPECT_FALSE(controller->penolithNewDocumentSheet()->IsVisible());
    // The next document read from a file is not new.
    EXPECT_TRUE(PenolithNewDocumentChoices_NextDocumentNotNew());
}

// Cancel still commits what the sheet shows. The swap turns the initial 2880 by 1800 into 1800 by
// 2880, and the document is registered as new, but no window is made for it.
TEST_F(DocumentControllerTest, CancelStoresTheChoicesAndRegistersANewDocumentWithoutAWindow)
{
    WhenSheetRuns([this](PenolithNewDocumentViewController* sheet) {
        sheet->swapButtonPressed();
        sheet->colorPickerAcceptedWithColor(nullptr, kit::Color_MakeSRGB(0.5, 0.25, 0.125));
        controller->closeNewDocumentSheetWithAction(0);
    });
    controller->NewDocument();
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_TRUE(Current()->isNew);
    EXPECT_EQ(Current()->windowsMade, 0);
    EXPECT_SIZE(controller->documentUserSelectedSize(), 1800, 2880);
    EXPECT_EQ(controller->documentUserSelectedPaperName(), "Paper 07");
    ASSERT_TRUE(controller->documentUserSelectedColor());
    EXPECT_TRUE(kit::Color_Equal(*controller->documentUserSelectedColor(), kit::Color_MakeSRGB(0.5, 0.25, 0.125)));
}

TEST_F(DocumentControllerTest, OpenShowsThePanelAndTheOpenedDocumentTakesTheUntitledOnesPlace)
{
    openPanelAnswer = {filePath};
    PressOnSheet(2);
    controller->NewDocument();
    // The untitled document is registered, not new, without a window.
    ASSERT_EQ(controller->Documents().size(), 1u);
    // Held by a reference, because the controller drops this document when the opened one takes
    // its place and the test asks it afterwards whether it has closed.
    foundation::Ref<kit::Document> untitled = foundation::RetainRef(controller->CurrentDocument());
    EXPECT_FALSE(Scripted(untitled.Get())->isNew);
    EXPECT_EQ(Scripted(untitled.Get())->windowsMade, 0);
    // Pressing Open only ends the sheet. The panel must not have come up by the time NewDocument
    // returns.
    EXPECT_EQ(openPanels, 0);

    kit::RunLoop_RunFor(0.1); // the open panel comes up on the next turn
    EXPECT_EQ(openPanels, 1);
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_TRUE(untitled->IsClosed());
    EXPECT_EQ(Current()->FilePath(), filePath);
    EXPECT_FALSE(Current()->isNew);
    EXPECT_EQ(Current()->windowsMade, 1);
}

TEST_F(DocumentControllerTest, APressAfterTheSheetHasClosedDoesNothing)
{
    // No path chosen, as when the panel is cancelled, so the untitled document is left in place.
    openPanelAnswer = {};
    WhenSheetRuns([this](PenolithNewDocumentViewController*) {
        controller->closeNewDocumentSheetWithAction(2);
        controller->closeNewDocumentSheetWithAction(1); // queued behind the first
    });
    controller->NewDocument();
    kit::RunLoop_RunFor(0.1);
    EXPECT_EQ(openPanels, 1);
    // Had the second press counted as OK, the document would be new and have a window. One panel,
    // no window and an unchanged flag show that only the first press was taken.
    EXPECT_TRUE(PenolithNewDocumentChoices_NextDocumentNotNew());
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(Current()->windowsMade, 0);
    // With no sheet running, a press must leave the flag alone, or the next file opened would be
    // taken for a new document.
    controller->closeNewDocumentSheetWithAction(0);
    EXPECT_TRUE(PenolithNewDocumentChoices_NextDocumentNotNew());
}

TEST_F(DocumentControllerTest, TheSheetsButtonsDoNothingWhileTheSizeAlertIsShown)
{
    std::vector<bool> stillRunning;
    WhenSheetRuns([this, &stillRunning](PenolithNewDocumentViewController* sheet) {
        sheet->presetsPopupButton->PickItemAtIndex(6);
        // Typing alone does not commit the field. The width stays pending until a button press
        // ends the editing.
        ASSERT_TRUE(sheet->widthField->TypeText("3"));
        // All three buttons are tried in a row: the first press commits the width and brings up
        // the alert, and the other two arrive while it is still showing. None may end the sheet.
        for (long action : {1L, 0L, 2L}) {
            controller->closeNewDocumentSheetWithAction(action); // commits: 3 becomes 16, the alert shows
            stillRunning.push_back(kit::Application_ModalWindow() == controller->penolithNewDocumentSheet());
        }
        // Once the alert is gone, OK works, with the corrected size.
        kit::Timer::Schedule(
            0.1, false,
            [this](kit::Timer*) {
                // One alert for three presses: the later ones neither close the sheet nor ask
                // again.
                EXPECT_EQ(alerts.size(), 1u);
                EXPECT_TRUE(PenolithNewDocumentViewController::canDismiss());
                controller->closeNewDocumentSheetWithAction(1);
            },
            kit::RunLoopCommonModes);
    });
    controller->NewDocument();
    EXPECT_EQ(stillRunning, (std::vector<bool>{true, true, true}));
    // The width typed as 3 was raised to 16; the height of 1500 is left as it was.
    EXPECT_SIZE(controller->documentUserSelectedSize(), 16, 1500);
    EXPECT_EQ(openPanels, 0);
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(Current()->windowsMade, 1);
}

TEST_F(DocumentControllerTest, OKWithoutAnySizeIsRefused)
{
    // A stored index that matches no preset leaves the sheet without a size when it comes up.
    foundation::UserDefaults::Standard()->SetIntegerForKey(42, "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY");
    ConsoleLogCapture log;
    WhenSheetRuns([this](PenolithNewDocumentViewController* sheet) {
        controller->closeNewDocumentSheetWithAction(1);
        // The refused OK leaves the sheet modal. Picking preset 1, which is 1920 by 1080, then
        // lets the same button work within the same run.
        EXPECT_EQ(kit::Application_ModalWindow(), controller->penolithNewDocumentSheet());
        sheet->presetsPopupButton->PickItemAtIndex(1);
        controller->closeNewDocumentSheetWithAction(1);
    });
    controller->NewDocument();
    EXPECT_TRUE(log.Contains("no document size chosen"));
    EXPECT_SIZE(controller->documentUserSelectedSize(), 1920, 1080);
}

TEST_F(DocumentControllerTest, NewWithADocumentWhoseCloseIsRefusedLeavesItOpenAndShowsNoSheet)
{
    PressOnSheet(1);
    controller->NewDocument();
    // Held so that it can be questioned after closing. It also keeps the address from being
    // reused, which the later comparison with the current document relies on.
    foundation::Ref<ScriptedDocument> first = foundation::RetainRef(Current());
    ASSERT_TRUE(first);
    first->agreeToClose = false;
    first->answerLater = true; // as after a save prompt
    ConsoleLogCapture log;
    // No press is scheduled for the second NewDocument, and an unchanged count confirms that the
    // earlier one was not used again.
    int before = sheetsRun;
    controller->NewDocument();
    // Two seconds of virtual time cover the one second the document takes to answer.
    kit::RunLoop_RunFor(2.0);
    EXPECT_EQ(first->closeAsks, 1);
    EXPECT_FALSE(first->IsClosed());
    EXPECT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(sheetsRun, before);
    EXPECT_EQ(log.Count("-[PenolithDocumentController document:shouldClose:contextInfo:] : current document not closed"), 1);

    // Agreeing later: the close happens first, then the sheet and the new document.
    first->agreeToClose = true;
    // Scheduled before the close is answered. The timer keeps polling through that second and
    // presses once the sheet is up.
    PressOnSheet(1);
    controller->NewDocument();
    kit::RunLoop_RunFor(2.0);
    EXPECT_TRUE(first->IsClosed());
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_NE(Current(), first.Get());
    EXPECT_TRUE(Current()->isNew);
}

TEST_F(DocumentControllerTest, OpeningWhileARefusingDocumentIsOpenAnswersUserCancelled)
{
    PressOnSheet(1);
    controller->NewDocument();
    Current()->agreeToClose = false;
    kit::Error error;
    bool called = false;
    // A pointer that is neither null nor a real document, so that the null checked below must have
    // been written by the completion. It is never dereferenced.
    kit::Document* answered = reinterpret_cast<kit::Document*>(1);
    controller->OpenDocumentWithContentsOfURL(filePath, true, [&](kit::Document* document, bool alreadyOpen,
                                                                  const kit::Error& failure) {
        called = true;
        answered = document;
        EXPECT_FALSE(alreadyOpen);
        error = failure;
    });
    // The document refuses at once, so the completion has already run when the open returns,
    // without any turn of the run loop.
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, nullptr);
    EXPECT_EQ(error.domain, "NSCocoaErrorDomain");
    // A refusal is reported as the platform's code for a cancel by the user, -128.
    EXPECT_EQ(error.code, -128);
    EXPECT_EQ(controller->Documents().size(), 1u);
    // The empty path shows that the untitled document is still the current one and that the file
    // did not replace it.
    EXPECT_EQ(Current()->FilePath(), "");
}

TEST_F(DocumentControllerTest, AFileOpenedAtLaunchBeforeAnySheetIsNotNewAndNeedsNoSheet)
{
    foundation::Ref<ScriptedDocument> opened = OpenFile();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isNew);
    EXPECT_EQ(opened->windowsMade, 1);
    // Null means that the sheet was never loaded, not just that it is hidden.
    EXPECT_EQ(controller->penolithNewDocumentSheet(), nullptr);
    // Opening another closes it first.
    foundation::Ref<ScriptedDocument> second = OpenFile();
    // Asked exactly once, and the second file is read only after the first document agreed.
    EXPECT_EQ(opened->closeAsks, 1);
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(Current(), second.Get());
}

TEST_F(DocumentControllerTest, AnAddedDocumentWaitsForTheCurrentOnesClose)
{
    foundation::Ref<ScriptedDocument> first = OpenFile();
    ASSERT_TRUE(first);
    first->answerLater = true;
    foundation::Ref<ScriptedDocument> waiting = foundation::MakeRef<ScriptedDocument>();
    // The call returns while the close is still undecided, so the list holds only the first
    // document until the answer comes.
    controller->AddDocument(waiting.Get());
    EXPECT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(Current(), first.Get());
    kit::RunLoop_RunFor(2.0);
    EXPECT_TRUE(first->IsClosed());
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(controller->Documents()[0].Get(), waiting.Get());

    // Refused: the waiting document is never added.
    waiting->agreeToClose = false;
    // Now the document that waited before is the current one, and it answers at once with a
    // refusal.
    foundation::Ref<ScriptedDocument> refused = foundation::MakeRef<ScriptedDocument>();
    controller->AddDocument(refused.Get());
    kit::RunLoop_RunFor(2.0);
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(controller->Documents()[0].Get(), waiting.Get());
}

// A document made and shown as the platform does (added first, then its
// windows) whose add the current document refuses: nothing of it may stay on
// screen, as its windows would otherwise outlive it.
TEST_F(DocumentControllerTest, ARefusedAddLeavesNoWindowOfTheWaitingDocument)
{
    // The two rounds take different paths. A refusal given at once has closed the waiting document
    // before AddDocument returns; a later one arrives after its windows are on screen.
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "answered later" : "answered at once");
        foundation::Ref<ScriptedDocument> first = OpenFile();
        ASSERT_TRUE(first);
        first->agreeToClose = false;
        first->answerLater = later;
        foundation::Ref<ScriptedDocument> waiting = foundation::MakeRef<ScriptedDocument>();
        controller->AddDocument(waiting.Get());
        foundation::Ref<kit::Window> shown;
        // Only a document still waiting gets its windows, as a closed one must not be shown.
        if (!waiting->IsClosed()) {
            waiting->MakeWindowControllers();
            waiting->ShowWindows();
            ASSERT_EQ(waiting->WindowControllers().size(), 1u);
            // The window is held on its own, because the refusal empties the document's list of
            // window controllers and the test still has to ask whether the window is visible.
            shown = foundation::RetainRef(waiting->WindowControllers()[0]->GetWindow());
        }
        kit::RunLoop_RunFor(2.0);
        ASSERT_EQ(controller->Documents().size(), 1u);
        EXPECT_EQ(controller->Documents()[0].Get(), first.Get());
        EXPECT_TRUE(waiting->IsClosed());
        EXPECT_TRUE(waiting->WindowControllers().empty());
        if (shown) {
            EXPECT_FALSE(shown->IsVisible());
            // Being hidden is not enough: the application must have dropped the window from its
            // list too.
            for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
                EXPECT_NE(window.Get(), shown.Get());
        }
        // Removes the refusing document, so that the next round's open finds nothing in its way.
        first->agreeToClose = true;
        first->Close();
    }
}

TEST_F(DocumentControllerTest, ADuplicateIsShownAtOnceAndTheSourceClosesOnTheNextTurn)
{
    foundation::Ref<ScriptedDocument> source = OpenFile();
    ASSERT_TRUE(source);
    kit::Error error;
    // Unlike an open, a duplicate does not wait for the current document. The source is asked to
    // close only on the next turn, after the duplicate has been returned.
    foundation::Ref<kit::Document> duplicate =
        controller->DuplicateDocumentWithContentsOfURL(filePath, true, "copy", &error);
    ASSERT_TRUE(duplicate);
    EXPECT_FALSE(controller->isDuplicatingDocument());
    // Two documents until the next turn; the duplicate is shown already.
    EXPECT_EQ(controller->Documents().size(), 2u);
    EXPECT_EQ(Scripted(duplicate.Get())->windowsMade, 1);
    EXPECT_FALSE(Scripted(duplicate.Get())->isNew);
    EXPECT_EQ(source->closeAsks, 0);
    // The source is remembered here until its close is settled, and the value goes back to null
    // whether it agreed or refused.
    EXPECT_EQ(controller->previousCurrentDocument(), source.Get());
    kit::RunLoop_RunFor(0.1);
    EXPECT_TRUE(source->IsClosed());
    EXPECT_EQ(controller->previousCurrentDocument(), nullptr);
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(controller->Documents()[0].Get(), duplicate.Get());

    // A source that refuses to close keeps the engine: the duplicate is
    // abandoned and the person told, so one document remains.
    ScriptedDocument* refusing = Scripted(duplicate.Get());
    refusing->agreeToClose = false;
    std::vector<std::string> told;
    kit::Alert_SetResponder([&](kit::Alert* alert) {
        told.push_back(alert->MessageText());
        return kit::AlertFirstButtonReturn;
    });
    foundation::Ref<kit::Document> second =
        controller->DuplicateDocumentWithContentsOfURL(filePath, true, "copy", &error);
    ASSERT_TRUE(second);
    kit::RunLoop_RunFor(0.1);
    // The responder refers to the local list, so it is removed before that list goes out of scope.
    kit::Alert_SetResponder(nullptr);
    EXPECT_EQ(refusing->closeAsks, 1);
    EXPECT_FALSE(refusing->IsClosed());
    EXPECT_TRUE(second->IsClosed());
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(controller->Documents()[0].Get(), refusing);
    EXPECT_EQ(controller->previousCurrentDocument(), nullptr);
    ASSERT_EQ(told.size(), 1u);
    // Compares the beginning only: rfind from position 0 gives 0 just when the message starts with
    // this text. The name that follows is left open.
    EXPECT_EQ(told[0].rfind("The duplicate \"", 0), 0u) << told[0];
}

TEST_F(DocumentControllerTest, ASheetThatCannotLoadMakesAHiddenUntitledDocument)
{
    // Two ways for the sheet to fail: the nib does not load at all, or it loads but holds no
    // window. Each has its own warning.
    struct Case {
        bool loads;
        const char* line;
    };
    for (Case c : {Case{false, "-[PenolithDocumentController pickNewDocumentSize] - WARNING : failed to load "
                               "PenolithNewDocumentSheet xib"},
                   Case{true, "-[PenolithDocumentController pickNewDocumentSize] : WARNING couldn't find an "
                              "NSWindow in XIB"}}) {
        SCOPED_TRACE(c.line);
        PenolithDocumentControllerServices services;
        services.loadSheetNib = [c](foundation::Object*, std::vector<foundation::Ref<foundation::Object>>* topLevel) {
            // Gives the controller a top-level object of another type, so that its search for a
            // window finds none.
            if (c.loads)
                topLevel->push_back(foundation::String::Make("not a window"));
            return c.loads;
        };
        controller->setServices(services);
        ConsoleLogCapture log;
        controller->NewDocument();
        EXPECT_EQ(log.Count(c.line), 1);
        ASSERT_EQ(controller->Documents().size(), 1u);
        EXPECT_EQ(Current()->windowsMade, 0);
        EXPECT_FALSE(Current()->isNew); // the flag kept its state
        // Closed so that the next round starts without a current document to ask.
        Current()->Close();
    }
}

TEST_F(DocumentControllerTest, TheSplashShowsOnceForTwoSecondsAndThenFades)
{
    // SetUp unregistered all storyboards, so the splash can appear only in a test that registers
    // it again.
    PenolithSplashScreen_Register();
    double start = kit::Clock_Now();
    double sheetAt = 0;
    WhenSheetRuns([this, &sheetAt](PenolithNewDocumentViewController*) {
        sheetAt = kit::Clock_Now();
        // By the time the sheet is modal the splash has to be gone, not just fading.
        EXPECT_EQ(controller->splashScreenWindowController(), nullptr);
        controller->closeNewDocumentSheetWithAction(1);
    });
    controller->NewDocument();
    // The sheet waits for the show and fade times together. The small allowance covers rounding in
    // the sum, and the tenth of a second above covers the 10 ms polling.
    EXPECT_GE(sheetAt - start, PenolithSplashScreen_ShowSeconds + PenolithSplashScreen_FadeSeconds - 1e-6);
    EXPECT_LT(sheetAt - start, PenolithSplashScreen_ShowSeconds + PenolithSplashScreen_FadeSeconds + 0.1);

    // Later calls, and the next sheet, show no splash.
    controller->displaySplashScreenIfNeeded();
    EXPECT_EQ(controller->splashScreenWindowController(), nullptr);
    double again = kit::Clock_Now();
    WhenSheetRuns([this, &sheetAt](PenolithNewDocumentViewController*) {
        sheetAt = kit::Clock_Now();
        controller->closeNewDocumentSheetWithAction(1);
    });
    controller->NewDocument();
    // With no splash in front, the sheet is up almost at once, well below the show time.
    EXPECT_LT(sheetAt - again, 0.1);
}

TEST_F(DocumentControllerTest, CloseAllHidesTheHelpPanelFirst)
{
    std::vector<std::string> notes;
    PenolithDocumentControllerServices services;
    // Reports the help panel as displayed, which is the condition for hiding it.
    services.isHelpDisplayed = [] { return true; };
    services.orderOutHelp = [&notes] { notes.push_back("help hidden"); };
    controller->setServices(services);
    foundation::Ref<ScriptedDocument> opened = OpenFile();
    ASSERT_TRUE(opened);
    controller->CloseAllDocuments([&notes](bool all) { notes.push_back(all ? "all closed" : "not all"); });
    kit::RunLoop_RunFor(0.1);
    // Both notes go into one list, so the comparison also proves that the panel was hidden before
    // the closing was reported.
    EXPECT_EQ(notes, (std::vector<std::string>{"help hidden", "all closed"}));
}

TEST_F(DocumentControllerTest, AtLaunchAFileOpensWithoutTheSheetAndNoFileRunsIt)
{
    PenolithDocumentController_OpenAtLaunch({filePath});
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_EQ(Current()->FilePath(), filePath);
    EXPECT_EQ(controller->penolithNewDocumentSheet(), nullptr);
    // Leaves no document behind, so that the second launch call starts as a fresh run would.
    Current()->Close();

    WhenSheetRuns([this](PenolithNewDocumentViewController* sheet) {
        // Picks only a paper. The size stays at the sheet's initial 2880 by 1800, which the hooks
        // must report below.
        sheet->papersPopupButton->PickItemAtIndex(0);
        controller->closeNewDocumentSheetWithAction(1);
    });
    PenolithDocumentController_OpenAtLaunch({});
    ASSERT_EQ(controller->Documents().size(), 1u);
    EXPECT_TRUE(Current()->isNew);
    EXPECT_EQ(Current()->windowsMade, 1);

    // The document window's controller reads the same choices.
    PenolithViewControllerHooks hooks;
    PenolithDocumentController_FillViewControllerHooks(&hooks);
    EXPECT_SIZE(hooks.documentUserSelectedSize(), 2880, 1800);
    EXPECT_EQ(hooks.documentUserSelectedPaperName(), std::optional<std::string>("Plain"));
}
