/*
 * Drives window controllers, their windows and documents through showing, closing and sheets, and
 * checks who is told and in which order. NotingViewController turns appearance callbacks into
 * strings in a log kept by the test, so a whole sequence can be compared at once. ClickCounter
 * shows whether a mouse press got through a window to its content. The alert's answer is supplied
 * by the test, and RunPending is called after a close that asks a question, before its result is
 * checked.
 */
#include "DocumentTestSupport.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/Event.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

using foundation::MakeRef;
using foundation::Ref;
using namespace kit;

namespace {

// Writes one entry for each callback. The two appearing callbacks also record whether the window
// was on screen at that moment, which fixes their place before and after the showing.
class NotingViewController : public ViewController {
public:
    explicit NotingViewController(std::vector<std::string>* log) : log(log) {}
    void ViewDidLoad() override { log->push_back("didLoad"); }
    void ViewWillAppear() override { log->push_back(std::string("willAppear visible=") + (Visible() ? "1" : "0")); }
    void ViewDidAppear() override { log->push_back(std::string("didAppear visible=") + (Visible() ? "1" : "0")); }
    void ViewWillDisappear() override { log->push_back("willDisappear"); }
    void ViewDidDisappear() override { log->push_back("didDisappear"); }
    // Gives false both for a view without a window and for one whose window is not on screen.
    bool Visible() { return GetView()->GetWindow() && GetView()->GetWindow()->IsVisible(); }
    // Not owned; the vector in the test must outlive the controller.
    std::vector<std::string>* log;
};

class ClickCounter : public View {
public:
    using View::View;
    // Counts the press and passes it no further.
    void MouseDown(Event*) override { ++downs; }
    int downs = 0;
};

// Sets only the type and the place and leaves the other fields at their defaults. No window is
// attached, as the tests hand the event straight to the window they mean.
Ref<Event> MouseDownAt(double x, double y)
{
    EventFields fields;
    fields.type = EventType::LeftMouseDown;
    fields.locationInWindow = PointMake(x, y);
    return Event::Make(fields);
}

} // namespace

class WindowControllerTest : public DocumentTestBase {};

TEST_F(WindowControllerTest, ContentControllerHearsAppearanceAroundShowingAndHiding)
{
    std::vector<std::string> log;
    Ref<Window> window = MakeRef<Window>(RectMake(0, 0, 300, 200), WindowStyleTitled);
    Ref<WindowController> controller = MakeRef<WindowController>(window.Get());
    Ref<NotingViewController> content = MakeRef<NotingViewController>(&log);
    // This one call links all three: the window takes over the controller's view as its content
    // view, and the content controller learns its window controller.
    controller->SetContentViewController(content.Get());
    EXPECT_EQ(window->ContentView(), content->GetView());
    EXPECT_EQ(content->GetWindowController(), controller.Get());
    EXPECT_EQ(window->GetWindowController(), controller.Get());

    controller->ShowWindow();
    controller->ShowWindow(); // already shown: no second appearance
    window->OrderOut();
    // The load comes once and first. The window is not yet visible in willAppear and is visible in
    // didAppear, and the second ShowWindow adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"didLoad", "willAppear visible=0", "didAppear visible=1", "willDisappear",
                                             "didDisappear"}));
}

TEST_F(WindowControllerTest, ClosingTheWindowClosesTheDocumentOnlyWhenAsked)
{
    Ref<Document> document = MakeRef<Document>();
    DocumentController::Shared()->AddDocument(document.Get());
    // The temporary window reference dies at the end of this statement, so the window lives on
    // only through the controller's reference.
    Ref<WindowController> palette = MakeRef<WindowController>(MakeRef<Window>(RectMake(0, 0, 50, 50), 0, true).Get());
    Ref<WindowController> main = MakeRef<WindowController>(MakeRef<Window>(RectMake(0, 0, 300, 200), 0).Get());
    document->AddWindowController(main.Get());
    document->AddWindowController(palette.Get());
    // Only main carries this flag; palette keeps the default, which is what makes the two closes
    // below differ.
    main->SetShouldCloseDocument(true);
    main->ShowWindow();
    palette->ShowWindow();

    // Closing takes this controller off the document's list and clears its document pointer, while
    // the document stays open with main alone.
    palette->Close();
    EXPECT_FALSE(document->IsClosed());
    EXPECT_EQ(document->WindowControllers().size(), 1u);
    EXPECT_EQ(palette->GetDocument(), nullptr);

    main->Close();
    // Closing the flagged controller's window closes the document, which also leaves the shared
    // controller's list.
    EXPECT_TRUE(document->IsClosed());
    EXPECT_FALSE(main->GetWindow()->IsVisible());
    EXPECT_TRUE(DocumentController::Shared()->Documents().empty());
}

TEST_F(WindowControllerTest, PerformCloseAsksAnEditedDocumentFirst)
{
    long answer = AlertSecondButtonReturn; // Cancel
    // Captured by reference, so the test can change the reply between the two closes without
    // installing a new responder.
    Alert_SetResponder([&answer](Alert*) { return answer; });
    Ref<Document> document = MakeRef<Document>();
    DocumentController::Shared()->AddDocument(document.Get());
    Ref<WindowController> main = MakeRef<WindowController>(MakeRef<Window>(RectMake(0, 0, 300, 200), 0).Get());
    document->AddWindowController(main.Get());
    main->SetShouldCloseDocument(true);
    main->ShowWindow();
    // Makes the document count as edited; this is the condition for the close to ask at all.
    document->UpdateChangeCount(DocumentChangeType::Done);

    main->GetWindow()->PerformClose();
    // Work queued by the close has to run before its outcome can be read.
    RunPending();
    EXPECT_FALSE(document->IsClosed());
    EXPECT_TRUE(main->GetWindow()->IsVisible());

    // The second attempt also shows that a cancelled close leaves the window able to be closed
    // again.
    answer = AlertThirdButtonReturn; // Don't Save
    main->GetWindow()->PerformClose();
    RunPending();
    EXPECT_TRUE(document->IsClosed());
    EXPECT_FALSE(main->GetWindow()->IsVisible());
}

TEST_F(WindowControllerTest, SheetsAttachInOrderTakeTheInputAndAnswerOnce)
{
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 400, 300), WindowStyleTitled);
    Ref<ClickCounter> target = MakeRef<ClickCounter>(RectMake(0, 0, 400, 300));
    window->ContentView()->AddSubview(target.Get());
    window->MakeKeyAndOrderFront();
    Ref<Window> first = MakeRef<Window>(RectMake(0, 0, 200, 100), WindowStyleTitled);
    Ref<Window> second = MakeRef<Window>(RectMake(0, 0, 100, 50), WindowStyleTitled);
    std::vector<std::string> answers;

    // The first sheet is shown at once; the second waits in line until the first has ended.
    window->BeginSheet(first.Get(), [&](long code) { answers.push_back("first " + std::to_string(code)); });
    window->BeginSheet(second.Get(), [&](long code) { answers.push_back("second " + std::to_string(code)); });
    EXPECT_EQ(window->AttachedSheet(), first.Get());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    // Centred along the window's top edge (y up).
    EXPECT_EQ(first->Frame().origin.x, 200);
    // The sheet's top meets the window's top: 100 + 300 - 100 = 300. Its x is 100 + (400 - 200) /
    // 2 = 200.
    EXPECT_EQ(first->Frame().origin.y, 300);
    // The target fills the window's content, so the press would reach it if the attached sheet did
    // not hold it back.
    window->SendEvent(MouseDownAt(10, 10).Get());
    EXPECT_EQ(target->downs, 0);
    // Refused: already a sheet.
    window->BeginSheet(first.Get(), [&](long) { answers.push_back("again"); });

    // Ending a sheet hides it, clears its parent, runs its handler with the code and brings up the
    // next one waiting.
    window->EndSheet(first.Get(), ModalResponseOK);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(first->SheetParent(), nullptr);
    EXPECT_EQ(window->AttachedSheet(), second.Get());
    EXPECT_TRUE(second->IsVisible());
    window->EndSheet(first.Get(), ModalResponseOK); // no longer here: ignored

    window->Close(); // ends the waiting sheet too
    // Each handler ran exactly once: neither the refused second start nor the repeated EndSheet
    // left an entry.
    EXPECT_EQ(answers, (std::vector<std::string>{"first 1", "second " + std::to_string(ModalResponseAbort)}));
    EXPECT_FALSE(second->IsVisible());
    // The test's own reference keeps the window usable after Close, and with no sheet attached the
    // same press now reaches the target.
    window->MakeKeyAndOrderFront();
    window->SendEvent(MouseDownAt(10, 10).Get());
    EXPECT_EQ(target->downs, 1);
    window->OrderOut();
}

TEST_F(WindowControllerTest, ClosingASheetEndsIt)
{
    Ref<Window> window = MakeRef<Window>(RectMake(0, 0, 400, 300), WindowStyleTitled);
    Ref<Window> sheet = MakeRef<Window>(RectMake(0, 0, 200, 100), WindowStyleTitled);
    long answer = 0;
    window->BeginSheet(sheet.Get(), [&](long code) { answer = code; });
    // The sheet is closed directly and not through its parent. The parent must still let go of it,
    // and the handler has already run when Close returns, since nothing is pumped before the
    // check.
    sheet->Close();
    EXPECT_EQ(answer, ModalResponseAbort);
    EXPECT_EQ(window->AttachedSheet(), nullptr);
}

// A window on screen and its content outlive a controller that is let go
// (the application holds the window): neither may keep pointing at it.
TEST_F(WindowControllerTest, AFreedControllerLeavesNoPointerInItsWindowOrContent)
{
    std::vector<std::string> log;
    Ref<Window> window = MakeRef<Window>(RectMake(0, 0, 300, 200), WindowStyleTitled);
    Ref<NotingViewController> content = MakeRef<NotingViewController>(&log);
    {
        // The only reference to the controller, so it is freed at the end of this scope; that
        // works only if neither window nor content retains it.
        Ref<WindowController> controller = MakeRef<WindowController>(window.Get());
        controller->SetContentViewController(content.Get());
        ASSERT_EQ(content->GetWindowController(), controller.Get());
    }
    // Both objects outlive the controller, so it has to clear their back pointers as it goes;
    // otherwise these getters would return a dangling address.
    EXPECT_EQ(window->GetWindowController(), nullptr);
    EXPECT_EQ(content->GetWindowController(), nullptr);
}
