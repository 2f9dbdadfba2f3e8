/*
 * Holds the application to one drawing by turning an operation that would bring in a second into a
 * PenolithCloseRequest that waits on the current document's answer. The answer arrives in
 * documentShouldClose, which either abandons the request or closes the document and then calls the
 * base class directly, so that the overrides do not ask again. Opening differs: openInPlaceOf
 * reads the new file first and closes afterwards. The sheet and the splash are modal runs inside
 * these flows, so other events are handled before control returns; the choices are therefore
 * stored on the controller before the sheet's run ends, and callbacks hold references to what they
 * use.
 */
#include "documents/document/PenolithDocumentController.h"

#include "documents/document/PenolithNewDocumentChoices.h"
#include "documents/document/PenolithNewDocumentSheetNib.h"
#include "documents/document/PenolithNewDocumentViewController.h"
#include "documents/document/PenolithSplashScreen.h"

#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithLocalization.h"
#include "canvas/PenolithView.h"

#include "foundation/ConsoleLog.h"
#include "kit/Alert.h"
#include "kit/Application.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Belongs to the process rather than to a controller, so a second controller would not show the
// splash again.
bool splashScreenShown = false;

// The sheet's modal answers.
constexpr long SheetActionCancel = 0;
constexpr long SheetActionOK = 1;
// Stays inside this controller: the modal run is ended with 0 for Open, and the flag
// nextDocumentNotNew is what tells it from Cancel.
constexpr long SheetActionOpen = 2;

} // namespace

const foundation::Class* PenolithDocumentController::StaticClass()
{
    // Built once, on the first call. The strings are the action names the sheet's buttons send, so
    // renaming a handler here without the sheet breaks the button.
    static const foundation::Class type(
        "PenolithDocumentController", kit::DocumentController::StaticClass(),
        {
            foundation::Method("newDocumentSheetOKButtonClicked:",
                               &PenolithDocumentController::newDocumentSheetOKButtonClicked),
            foundation::Method("newDocumentSheetCancelButtonClicked:",
                               &PenolithDocumentController::newDocumentSheetCancelButtonClicked),
            foundation::Method("newDocumentSheetOpenButtonClicked:",
                               &PenolithDocumentController::newDocumentSheetOpenButtonClicked),
        });
    return &type;
}

PenolithDocumentController::PenolithDocumentController() = default;

PenolithDocumentController::~PenolithDocumentController() = default;

foundation::Ref<PenolithDocumentController> PenolithDocumentController::make()
{
    // Allocation failure gives null instead of throwing, which is why
    // PenolithDocumentController_SetUp tests the result.
    return foundation::Ref<PenolithDocumentController>::Adopt(new (std::nothrow) PenolithDocumentController());
}

PenolithDocumentController* PenolithDocumentController::shared()
{
    return foundation::As<PenolithDocumentController>(kit::DocumentController::Shared());
}

// Close-then-act

void PenolithDocumentController::askCurrentDocumentToClose(kit::Document* current,
                                                           std::unique_ptr<PenolithCloseRequest> request)
{
    foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
    // The completion is called once; the request moves into it and on into
    // the answer, which owns it from then on.
    auto pending = std::make_shared<std::unique_ptr<PenolithCloseRequest>>(std::move(request));
    // The answer may come after this function has returned, so the lambda holds the controller by
    // reference count. The shared_ptr around the unique_ptr keeps the lambda copyable, which a
    // directly captured unique_ptr would prevent.
    current->CanCloseDocument([self, pending](kit::Document* document, bool shouldClose) {
        self->documentShouldClose(document, shouldClose, std::move(*pending));
    });
}

// Sorts the answer three ways: a refusal undoes what was waiting and stops, an open goes to
// openInPlaceOf with the document still open, and the rest close the document before they act.
void PenolithDocumentController::documentShouldClose(kit::Document* document, bool shouldClose,
                                                     std::unique_ptr<PenolithCloseRequest> request)
{
    // A missing request becomes one with operation 0: on agreement the document still closes and
    // the switch then does nothing more.
    if (!request)
        request = std::make_unique<PenolithCloseRequest>();
    if (!shouldClose) {
        // The document that was waiting is dropped: its windows, shown
        // already, go with it rather than outlive it with nobody owning them.
        if (request->operation == static_cast<int>(PenolithCloseOperation::AddDocument) && request->document &&
            std::none_of(Documents().begin(), Documents().end(), [&request](const foundation::Ref<kit::Document>& d) {
                // Compared by identity. A document the controller already lists is not merely
                // waiting, so it is left open.
                return d.Get() == request->document.Get();
            }))
            request->document->Close();
        // The engine serves one drawing: a duplicate whose source stays open
        // is abandoned, and the person is told.
        if (request->operation == static_cast<int>(PenolithCloseOperation::CloseAfterDuplicate) &&
            request->duplicate) {
            // Taken before the duplicate closes, for use in the alert afterwards.
            std::string name = request->duplicate->DisplayName();
            request->duplicate->Close();
            // Lets go of the source, which stays open; the duplication is over whether or not the
            // alert below can be made.
            previousCurrentDocument_ = nullptr;
            if (foundation::Ref<kit::Alert> alert = kit::Alert::Make()) {
                alert->SetMessageText("The duplicate \"" + name + "\" was closed.");
                alert->SetInformativeText("Penolith shows one drawing at a time, and \"" +
                                          (document ? document->DisplayName() : std::string()) +
                                          "\" stayed open.");
                alert->AddButtonWithTitle("OK");
                alert->RunModal();
            }
        }
        // Filled in for opens; a refused new, add or duplicate has no completion and ends with the
        // log line.
        if (request->completion) {
            request->completion(nullptr, false,
                                kit::Error_Make(kit::CocoaErrorDomain, kit::UserCancelledErrorCode,
                                                "The user cancelled the operation."));
        }
        foundation::ConsoleLog("%s : current document not closed",
                               "-[PenolithDocumentController document:shouldClose:contextInfo:]");
        return;
    }
    // Must come before the Close below, because a file that turns out to be unreadable has to find
    // the current document still open.
    if (request->operation == static_cast<int>(PenolithCloseOperation::OpenURL)) {
        openInPlaceOf(document, std::move(request));
        return;
    }
    // The extra reference keeps the document alive while it closes, even if closing drops the
    // controller's own.
    foundation::Ref<kit::Document> closing = foundation::RetainRef(document);
    if (closing)
        closing->Close();
    switch (request->operation) {
    case static_cast<int>(PenolithCloseOperation::NewDocument):
        // Named with its class to skip this class's override, which would look for a current
        // document and could start another request.
        kit::DocumentController::NewDocument();
        break;
    case static_cast<int>(PenolithCloseOperation::AddDocument):
        // Also the base version, for the same reason: the question has been asked and answered.
        if (request->document)
            kit::DocumentController::AddDocument(request->document.Get());
        break;
    case static_cast<int>(PenolithCloseOperation::CloseAfterDuplicate):
        // The source was closed by the shared step above, so what remains is to release the
        // reference kept for the duplication.
        previousCurrentDocument_ = nullptr;
        break;
    default:
        break;
    }
}

// Replaces one document by another read from a file. It asks nothing itself: documentShouldClose
// calls it after the agreement, and revertDocumentToSaved after its own sheet.
void PenolithDocumentController::openInPlaceOf(kit::Document* current, std::unique_ptr<PenolithCloseRequest> request)
{
    foundation::Ref<kit::Document> closing = foundation::RetainRef(current);
    kit::Error error;
    foundation::Ref<kit::Document> opened;
    // With no recognised type nothing is read; the error is set here and the shared failure path
    // below reports it.
    const std::string type = TypeForPath(request->url);
    if (type.empty())
        error = kit::Error_Make(kit::CocoaErrorDomain, kit::FileReadUnknownErrorCode,
                                "The file is of no type this application opens.");
    else
        opened = MakeDocumentWithContentsOfURL(request->url, type, &error);
    if (!opened) {
        // A reason supplied by the read is kept; the general one fills in where none was given, so
        // the completion gets a set error on this path.
        if (!error.IsSet())
            error = kit::Error_Make(kit::CocoaErrorDomain, kit::FileReadUnknownErrorCode,
                                    "The file could not be read.");
        foundation::ConsoleLog("%s : %s not opened, the current document stays",
                               "-[PenolithDocumentController openInPlaceOf:]", request->url.c_str());
        if (request->completion)
            request->completion(nullptr, false, error);
        return;
    }
    if (closing)
        closing->Close();
    // This is the override, which asks a document that is still current to close. Closing the old
    // one first keeps a second question from appearing here.
    AddDocument(opened.Get());
    // AddDocument can run the splash modally or start a request whose refusal closes the new
    // document, so it may come back closed; windows are then not made for it.
    if (request->display && !opened->IsClosed()) {
        opened->MakeWindowControllers();
        opened->ShowWindows();
    }
    if (request->completion)
        request->completion(opened.Get(), false, kit::Error{});
}

// Revert to Saved

bool PenolithDocumentController::canRevertDocumentToSaved(const kit::Document* document)
{
    // An untitled drawing fails on its empty path and a saved one without changes on the edited
    // test, so in neither case is there anything to revert.
    return document && !document->IsClosed() && !document->FilePath().empty() && !document->IsDraft() &&
           document->IsDocumentEdited();
}

void PenolithDocumentController::revertDocumentToSaved(kit::Document* document)
{
    if (!canRevertDocumentToSaved(document))
        return;
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return;
    alert->SetMessageText("Do you want to revert to the most recently saved version of the document \"" +
                          document->DisplayName() + "\"?");
    alert->SetInformativeText("Your current changes will be lost.");
    // The order of the buttons carries meaning: the first one added answers
    // AlertFirstButtonReturn, which the handler below takes as consent.
    alert->AddButtonWithTitle("Revert");
    alert->AddButtonWithTitle("Cancel");
    foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
    foundation::Ref<kit::Document> keep = foundation::RetainRef(document);
    alert->BeginSheetModalForWindow(document->WindowForSheet(), [self, keep](long response) {
        // The document can have been closed while the sheet was up, so consent alone is not
        // enough.
        if (response != kit::AlertFirstButtonReturn || keep->IsClosed())
            return;
        auto request = std::make_unique<PenolithCloseRequest>();
        request->operation = static_cast<int>(PenolithCloseOperation::OpenURL);
        // Read at the moment of the answer, so a path changed while the sheet was up is the one
        // used.
        request->url = keep->FilePath();
        request->display = true;
        // On failure openInPlaceOf leaves the old document open, and it is this document that
        // shows the error. Success needs no message.
        request->completion = [keep](kit::Document* reverted, bool, const kit::Error& error) {
            if (!reverted && !keep->IsClosed())
                keep->PresentError(error);
        };
        // Goes past askCurrentDocumentToClose on purpose: the person has just agreed to lose the
        // changes, and a question about saving them would contradict that.
        self->openInPlaceOf(keep.Get(), std::move(request));
    });
}

// Flows

void PenolithDocumentController::NewDocument()
{
    if (kit::Document* current = CurrentDocument()) {
        auto request = std::make_unique<PenolithCloseRequest>();
        request->operation = static_cast<int>(PenolithCloseOperation::NewDocument);
        askCurrentDocumentToClose(current, std::move(request));
        return;
    }
    // The engine gets its layer count before the base class starts making the document.
    PenolithEngineWrapper::sharedInstance()->configureNumberOfLayers(2);
    kit::DocumentController::NewDocument();
}

foundation::Ref<kit::Document> PenolithDocumentController::OpenUntitledDocumentAndDisplay(bool display,
                                                                                         kit::Error* error)
{
    // Blocks until the sheet has ended. The document is made whatever the answer; Cancel and Open
    // make `display && chosen` false, so with display true and Cancel pressed the base class
    // receives false.
    bool chosen = pickNewDocumentSize();
    // Read after the sheet, whose closing sets the flag. When Open was pressed the engine's layer
    // count is left alone, since a file is to follow.
    if (!PenolithNewDocumentChoices_NextDocumentNotNew())
        PenolithEngineWrapper::sharedInstance()->configureNumberOfLayers(2);
    return kit::DocumentController::OpenUntitledDocumentAndDisplay(display && chosen, error);
}

void PenolithDocumentController::OpenDocumentWithContentsOfURL(const std::string& path, bool display,
                                                               OpenCompletion completion)
{
    kit::Document* current = CurrentDocument();
    // While a duplicate is being made the source has to stay open, so the question is put off;
    // AddDocument queues it once the duplicate is in.
    if (current && !isDuplicatingDocument_) {
        auto request = std::make_unique<PenolithCloseRequest>();
        request->operation = static_cast<int>(PenolithCloseOperation::OpenURL);
        request->url = path;
        request->display = display;
        // From here the request answers the caller: with the cancelled error on a refusal, or from
        // openInPlaceOf with the document or the reason for failure.
        request->completion = std::move(completion);
        askCurrentDocumentToClose(current, std::move(request));
        return;
    }
    kit::DocumentController::OpenDocumentWithContentsOfURL(path, display, std::move(completion));
}

void PenolithDocumentController::AddDocument(kit::Document* document)
{
    // Can block for a whole modal run, so the current document is looked up after it and not
    // before.
    displaySplashScreenIfNeeded();
    kit::Document* current = CurrentDocument();
    if (current && !isDuplicatingDocument_) {
        auto request = std::make_unique<PenolithCloseRequest>();
        request->operation = static_cast<int>(PenolithCloseOperation::AddDocument);
        request->document = foundation::RetainRef(document);
        askCurrentDocumentToClose(current, std::move(request));
        return;
    }
    // Both conditions are needed: a duplication begun with no current document has no source to
    // close and takes the plain add at the end.
    if (isDuplicatingDocument_ && previousCurrentDocument_) {
        kit::DocumentController::AddDocument(document);
        // After the platform has finished adding and showing the duplicate.
        foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
        foundation::Ref<kit::Document> duplicate = foundation::RetainRef(document);
        kit::MainQueue_Async([self, duplicate] {
            // The block runs on a later turn and looks the source up again; if the reference has
            // been cleared meanwhile, there is nothing left to ask.
            foundation::Ref<kit::Document> source = self->previousCurrentDocument_;
            if (!source)
                return;
            auto request = std::make_unique<PenolithCloseRequest>();
            request->operation = static_cast<int>(PenolithCloseOperation::CloseAfterDuplicate);
            request->document = source;
            request->duplicate = duplicate;
            self->askCurrentDocumentToClose(source.Get(), std::move(request));
        });
        return;
    }
    kit::DocumentController::AddDocument(document);
}

foundation::Ref<kit::Document> PenolithDocumentController::DuplicateDocumentWithContentsOfURL(
    const std::string& path, bool copying, const std::string& displayName, kit::Error* error)
{
    isDuplicatingDocument_ = true;
    // Flag and source are set before the base call because AddDocument reads both. The flag drops
    // on return, but the source is kept, as the block queued by AddDocument still needs it.
    previousCurrentDocument_ = foundation::RetainRef(CurrentDocument());
    foundation::Ref<kit::Document> duplicate =
        kit::DocumentController::DuplicateDocumentWithContentsOfURL(path, copying, displayName, error);
    isDuplicatingDocument_ = false;
    return duplicate;
}

void PenolithDocumentController::CloseAllDocuments(std::function<void(bool didCloseAll)> completion)
{
    // Both functions are optional; without isHelpDisplayed the help counts as hidden and
    // orderOutHelp is not called.
    if (services_.isHelpDisplayed && services_.isHelpDisplayed() && services_.orderOutHelp)
        services_.orderOutHelp();
    kit::DocumentController::CloseAllDocuments(std::move(completion));
}

// The new-document sheet

bool PenolithDocumentController::pickNewDocumentSize()
{
    displaySplashScreenIfNeeded();
    // Lives until this function returns and so holds the nib's other top-level objects through the
    // modal run, not just the window.
    std::vector<foundation::Ref<foundation::Object>> topLevel;
    bool loaded = services_.loadSheetNib ? services_.loadSheetNib(this, &topLevel)
                                         : PenolithNewDocumentSheetNib_Load(this, &topLevel);
    if (!loaded) {
        foundation::ConsoleLog("%s - WARNING : failed to load PenolithNewDocumentSheet xib",
                               "-[PenolithDocumentController pickNewDocumentSize]");
        return false;
    }
    kit::Window* sheet = nullptr;
    // The first top-level object that is a window is taken as the sheet; the cast gives null for
    // other kinds and the search goes on.
    for (const foundation::Ref<foundation::Object>& object : topLevel) {
        if ((sheet = foundation::As<kit::Window>(object.Get())))
            break;
    }
    if (!sheet) {
        foundation::ConsoleLog("%s : WARNING couldn't find an NSWindow in XIB",
                               "-[PenolithDocumentController pickNewDocumentSize]");
        return false;
    }
    // Stored before the run starts, because the button actions arrive during it and find the sheet
    // through this member.
    penolithNewDocumentSheet_ = foundation::RetainRef(sheet);
    LocalizeWindow(sheet);
    // Returns once closeNewDocumentSheetWithAction has stopped the run. OK stops it with 1 and
    // gives true; Cancel and Open stop it with 0 and give false.
    return kit::Application_RunModalForWindow(sheet) == SheetActionOK;
}

void PenolithDocumentController::newDocumentSheetOKButtonClicked(foundation::Object*)
{
    closeNewDocumentSheetWithAction(SheetActionOK);
}

void PenolithDocumentController::newDocumentSheetCancelButtonClicked(foundation::Object*)
{
    closeNewDocumentSheetWithAction(SheetActionCancel);
}

void PenolithDocumentController::newDocumentSheetOpenButtonClicked(foundation::Object*)
{
    closeNewDocumentSheetWithAction(SheetActionOpen);
}

void PenolithDocumentController::closeNewDocumentSheetWithAction(long action)
{
    foundation::Ref<kit::Window> sheet = penolithNewDocumentSheet_;
    // A press that reaches a sheet already closed (a second click queued
    // behind the first) must not act twice.
    if (!sheet || !sheet->IsVisible())
        return;
    auto* content = sheet ? foundation::As<PenolithNewDocumentViewController>(sheet->ContentViewController()) : nullptr;
    // What is being typed counts; a size out of range is corrected now, and
    // its alert then holds the sheet open below.
    if (content)
        content->commitEditing();
    // Applies to Cancel and Open as well as OK: while the view controller refuses, the sheet stays
    // up and its modal run goes on.
    if (!PenolithNewDocumentViewController::canDismiss())
        return;
    // OK alone is held to a usable size. With 0 by 600 it returns and leaves the sheet open,
    // whereas Cancel goes on, closes the sheet and records that same size.
    if (action == SheetActionOK && content) {
        kit::Size size = content->documentSize();
        if (size.width < 1 || size.height < 1) {
            // No canvas can be made without pixels.
            foundation::ConsoleLog("%s : no document size chosen",
                                   "-[PenolithDocumentController closeNewDocumentSheetWithAction:]");
            return;
        }
    }
    // Written on each successful dismissal, so a later OK or Cancel clears what an earlier Open
    // left. It has to be set before the run ends, because OpenUntitledDocumentAndDisplay reads it
    // right after.
    PenolithNewDocumentChoices_SetNextDocumentNotNew(action == SheetActionOpen);
    if (content) {
        // Copied out while the sheet is still open; the canvas and window hooks later read these
        // members, not the sheet.
        documentUserSelectedSize_ = content->documentSize();
        documentUserSelectedPaperName_ = content->documentPaperName();
        documentUserSelectedColor_ = content->documentColor();
    }
    // Closed first: a modal window going off screen ends its run as
    // aborted, and the code given next is the one the run answers.
    if (sheet)
        sheet->Close();
    kit::Application_StopModalWithCode(action == SheetActionOK ? 1 : 0);
    if (action == SheetActionOpen) {
        // After the untitled document the platform is making has registered:
        // the opened document then takes its place.
        foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
        kit::MainQueue_Async([self] { self->OpenDocument(); });
    }
}

// The splash window

void PenolithDocumentController::resetSplashScreenShown() { splashScreenShown = false; }

void PenolithDocumentController::displaySplashScreenIfNeeded()
{
    if (splashScreenShown)
        return;
    // Raised before the window is made, so a splash that fails to load is not tried again, and a
    // call arriving during the modal run below returns at once.
    splashScreenShown = true;
    if (splashScreenWindowController_)
        return;
    splashScreenWindowController_ =
        kit::Storyboard_InstantiateWindowController(PenolithSplashScreen_StoryboardName, PenolithSplashScreen_Identifier);
    kit::Window* window = splashScreenWindowController_ ? splashScreenWindowController_->GetWindow() : nullptr;
    if (!window) {
        splashScreenWindowController_ = nullptr;
        return;
    }
    foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
    // Scheduled before the modal run, since the call that starts the run does not return until
    // something ends it, and this timer leads to that.
    kit::MainQueue_After(PenolithSplashScreen_ShowSeconds, [self] { self->endSplashScreen(); });
    // Holds the window until the run has returned; the end of the fade may already have released
    // the window controller by then.
    foundation::Ref<kit::Window> keep = foundation::RetainRef(window);
    kit::Application_RunModalForWindow(window);
}

void PenolithDocumentController::endSplashScreen()
{
    // A local reference, passed on to the fade's completion, so the window controller outlasts the
    // fade even if the member is cleared meanwhile.
    foundation::Ref<kit::WindowController> splash = splashScreenWindowController_;
    kit::Window* window = splash ? splash->GetWindow() : nullptr;
    if (!window)
        return;
    foundation::Ref<PenolithDocumentController> self = foundation::RetainRef(this);
    PenolithSplashScreen_FadeOut(window, [self, splash] {
        kit::Window* faded = splash->GetWindow();
        // Only the splash's own modal run ends here.
        if (faded && kit::Application_ModalWindow() == faded)
            kit::Application_StopModal();
        if (faded)
            faded->OrderOut();
        // Cleared on condition that the member still names this splash, so one put there later
        // would be left in place.
        if (self->splashScreenWindowController_ == splash)
            self->splashScreenWindowController_ = nullptr;
    });
}

// Set-up

PenolithDocumentController* PenolithDocumentController_SetUp(PenolithDocumentControllerServices services)
{
    foundation::Ref<PenolithDocumentController> controller = PenolithDocumentController::make();
    if (!controller)
        return nullptr;
    controller->setServices(std::move(services));
    // The shared slot retains the controller, so the plain pointer returned below stays good after
    // the local reference goes.
    kit::DocumentController::SetShared(controller.Get());
    PenolithSplashScreen_Register();
    // Read, changed in one entry and written back, so the environment's other entries keep their
    // values. The new entry looks up the shared controller at each call instead of capturing this
    // one.
    PenolithViewEnvironment environment = PenolithView::environment();
    environment.documentUserSelectedSize = [] { return PenolithDocumentController_UserSelectedSize(); };
    PenolithView::setEnvironment(environment);
    return controller.Get();
}

kit::Size PenolithDocumentController_UserSelectedSize()
{
    PenolithDocumentController* controller = PenolithDocumentController::shared();
    return controller ? controller->documentUserSelectedSize() : kit::Size{0, 0};
}

void PenolithDocumentController_FillViewControllerHooks(PenolithViewControllerHooks* hooks)
{
    if (!hooks)
        return;
    hooks->documentUserSelectedSize = [] { return PenolithDocumentController_UserSelectedSize(); };
    // None stands for two cases alike: the shared controller is of another class, or no paper name
    // has been recorded yet.
    hooks->documentUserSelectedPaperName = []() -> std::optional<std::string> {
        PenolithDocumentController* controller = PenolithDocumentController::shared();
        return controller ? controller->documentUserSelectedPaperName() : std::nullopt;
    };
    hooks->documentUserSelectedPaperColor = []() -> std::optional<kit::Color> {
        PenolithDocumentController* controller = PenolithDocumentController::shared();
        return controller ? controller->documentUserSelectedColor() : std::nullopt;
    };
}

void PenolithDocumentController_OpenAtLaunch(const std::vector<std::string>& paths)
{
    // Held as the base type; the calls are virtual, so with this class installed they go through
    // its overrides, sheet and close questions included.
    kit::DocumentController* controller = kit::DocumentController::Shared();
    if (paths.empty()) {
        kit::Error error;
        // A null result that carries no error is passed over without a log line.
        if (!controller->OpenUntitledDocumentAndDisplay(true, &error) && error.IsSet())
            foundation::ConsoleLog("%s : %s", __func__, error.localizedDescription.c_str());
        return;
    }
    for (const std::string& path : paths) {
        // The path is captured by copy because the completion may wait for a document's answer to
        // a close question and run after the loop has ended.
        controller->OpenDocumentWithContentsOfURL(path, true, [path](kit::Document* document, bool, const kit::Error& error) {
            if (!document)
                foundation::ConsoleLog("%s : could not open %s : %s", "PenolithDocumentController_OpenAtLaunch",
                                       path.c_str(), error.localizedDescription.c_str());
        });
    }
}
