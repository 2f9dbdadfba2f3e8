// PenolithDocumentController: the application's document controller. It
// keeps one document open at a time, runs the new-document sheet before
// every untitled document, keeps the size, paper and paper colour chosen
// there, and shows the splash window once per run.
//
// One document at a time: new (NewDocument), open (OpenDocumentWithContentsOfURL),
// add (AddDocument) and the close after a duplicate first ask the current
// document to close (Document::CanCloseDocument, which may ask whether to
// save) and carry the operation out only in the answer, when the document
// agreed and has closed (documentShouldClose). A refusal logs
// "%s : current document not closed", answers an open's completion with
// the user-cancelled error, and changes nothing else. An open reads the file
// after the agreement but before the current document closes: a file that
// cannot be read leaves the current document as it is and answers the
// completion with the reason (openInPlaceOf).
//
// Revert to Saved (revertDocumentToSaved) asks in a sheet of the document's
// window, "Revert" or "Cancel", and on Revert opens the saved file in the
// document's place as an open does: read first, the document closed without
// a question only once the file has been read, so a file that no longer
// reads leaves the drawing as it is and the person is told why.
//
// The sheet (pickNewDocumentSize): loaded afresh from its nib with this
// controller as owner, localised (LocalizeWindow) and run as the
// application's modal window; its
// buttons send newDocumentSheetOKButtonClicked: (1), ...Cancel... (0) and
// ...Open... (2) here, and closeNewDocumentSheetWithAction takes the sheet's
// size, paper name and colour whatever the button, sets the flag
// `nextDocumentNotNew` (PenolithNewDocumentChoices.h) for Open and clears it
// otherwise, ends the modal run (1 for OK, 0 otherwise), closes the sheet and,
// for Open, shows the open panel on the next turn of the main queue (so that
// the untitled document the platform is making registers first, and the
// opened one then takes its place).
//
// The splash: the storyboard "SplashScreenWindowController" (registered by
// PenolithDocumentController_SetUp), run modally the first time a document
// is added or the sheet is about to run; 2 s later it fades out, and the
// modal run ends.
//
// Ownership: the shared instance is retained for the process
// (kit::DocumentController::SetShared). The controller keeps the last sheet
// window, the splash's window controller while it shows, the waiting
// documents of its pending close requests (each request owns its record)
// and, during a duplication, the source document. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/Geometry.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include "shell/PenolithViewControllerHooks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the controller asks of modules it does not own; every entry may be
// empty.
struct PenolithDocumentControllerServices {
    // The help panel is open / hides it (before closing every document).
    // Empty: no help panel.
    std::function<bool()> isHelpDisplayed;
    std::function<void()> orderOutHelp;
    // Loads the new-document sheet's nib with `owner`, handing over its
    // top-level objects; false when it cannot. Empty: the sheet's own nib
    // (PenolithNewDocumentSheetNib.h).
    std::function<bool(foundation::Object* owner, std::vector<foundation::Ref<foundation::Object>>* topLevel)>
        loadSheetNib;
};

// The operations a close request carries out once the current document has
// closed.
enum class PenolithCloseOperation { NewDocument = 1, AddDocument = 2, CloseAfterDuplicate = 3, OpenURL = 4 };

// A pending close request: what to do after the close, and with what.
struct PenolithCloseRequest {
    int operation = 0; // a PenolithCloseOperation; any other number does nothing
    std::string url;
    bool display = false;
    kit::DocumentController::OpenCompletion completion;
    foundation::Ref<kit::Document> document;
    // The duplicate waiting for its source to close.
    foundation::Ref<kit::Document> duplicate;
};

class PenolithDocumentController : public kit::DocumentController {
    FOUNDATION_CLASS(PenolithDocumentController)

    static foundation::Ref<PenolithDocumentController> make();
    // The shared controller when it is one of these; null otherwise.
    static PenolithDocumentController* shared();
    ~PenolithDocumentController() override;

    void setServices(PenolithDocumentControllerServices services) { services_ = std::move(services); }

    // kit::DocumentController flows.
    void NewDocument() override;
    foundation::Ref<kit::Document> OpenUntitledDocumentAndDisplay(bool display, kit::Error* error) override;
    void OpenDocumentWithContentsOfURL(const std::string& path, bool display, OpenCompletion completion) override;
    void AddDocument(kit::Document* document) override;
    foundation::Ref<kit::Document> DuplicateDocumentWithContentsOfURL(const std::string& path, bool copying,
                                                                      const std::string& displayName,
                                                                      kit::Error* error) override;
    void CloseAllDocuments(std::function<void(bool didCloseAll)> completion) override;

    // Whether the document has a saved file and changes since: what Revert
    // to Saved needs.
    static bool canRevertDocumentToSaved(const kit::Document* document);
    // Asks, then reads the saved file in the document's place (see the
    // manual); nothing when it cannot be reverted.
    void revertDocumentToSaved(kit::Document* document);

    // The answer of every close request (see the manual).
    void documentShouldClose(kit::Document* document, bool shouldClose, std::unique_ptr<PenolithCloseRequest> request);

    // The sheet: YES when it ended with OK.
    bool pickNewDocumentSize();
    // Sheet actions (sent by name by the sheet's buttons).
    void newDocumentSheetOKButtonClicked(foundation::Object* sender);
    void newDocumentSheetCancelButtonClicked(foundation::Object* sender);
    void newDocumentSheetOpenButtonClicked(foundation::Object* sender);
    // 0 Cancel, 1 OK, 2 Open.
    void closeNewDocumentSheetWithAction(long action);

    void displaySplashScreenIfNeeded();
    // Tests: the once-per-run flag of the splash, cleared again.
    static void resetSplashScreenShown();

    kit::Size documentUserSelectedSize() const { return documentUserSelectedSize_; }
    void setDocumentUserSelectedSize(kit::Size size) { documentUserSelectedSize_ = size; }
    // None until the sheet has closed once.
    const std::optional<std::string>& documentUserSelectedPaperName() const { return documentUserSelectedPaperName_; }
    void setDocumentUserSelectedPaperName(std::optional<std::string> name) { documentUserSelectedPaperName_ = std::move(name); }
    const std::optional<kit::Color>& documentUserSelectedColor() const { return documentUserSelectedColor_; }
    void setDocumentUserSelectedColor(std::optional<kit::Color> color) { documentUserSelectedColor_ = color; }

    bool isDuplicatingDocument() const { return isDuplicatingDocument_; }
    kit::Document* previousCurrentDocument() const { return previousCurrentDocument_.Get(); }
    kit::WindowController* splashScreenWindowController() const { return splashScreenWindowController_.Get(); }
    kit::Window* penolithNewDocumentSheet() const { return penolithNewDocumentSheet_.Get(); }

private:
    PenolithDocumentController();
    void askCurrentDocumentToClose(kit::Document* current, std::unique_ptr<PenolithCloseRequest> request);
    void openInPlaceOf(kit::Document* current, std::unique_ptr<PenolithCloseRequest> request);
    void endSplashScreen();

    PenolithDocumentControllerServices services_;
    bool isDuplicatingDocument_ = false;
    kit::Size documentUserSelectedSize_{0, 0};
    std::optional<std::string> documentUserSelectedPaperName_;
    std::optional<kit::Color> documentUserSelectedColor_;
    foundation::Ref<kit::Document> previousCurrentDocument_;
    foundation::Ref<kit::WindowController> splashScreenWindowController_;
    foundation::Ref<kit::Window> penolithNewDocumentSheet_;
};

// Makes the application's document controller and makes it the shared one,
// registers the splash window's storyboard, and gives the canvas the
// selected size (PenolithViewEnvironment's documentUserSelectedSize). Answers
// the controller (null when memory runs out).
PenolithDocumentController* PenolithDocumentController_SetUp(PenolithDocumentControllerServices services);
// The shared controller's documentUserSelectedSize; zero when the shared
// controller is not a PenolithDocumentController.
kit::Size PenolithDocumentController_UserSelectedSize();
// Fills the document controller's group of the document window controller's
// hooks (documentUserSelectedSize, documentUserSelectedPaperName) from the
// shared controller, read at each call. Null does nothing.
void PenolithDocumentController_FillViewControllerHooks(PenolithViewControllerHooks* hooks);
// What the application does at launch: opens each path given (a failure is
// logged), or, with none, an untitled document through the sheet.
void PenolithDocumentController_OpenAtLaunch(const std::vector<std::string>& paths);
