// Document: the base of a document of the application, the platform's
// document: where it lives on disk and as which type, whether it has
// unsaved changes, its window controllers, reading and writing through file
// wrappers, and the save, save-as and close flows with their panels.
//
// Subclasses implement ReadFromFileWrapper and FileWrapperOfType (or the
// single-file forms ReadFromData and DataOfType, which the defaults of the
// first two call), and MakeWindowControllers.
//
// Saving (SaveToPath) writes FileWrapperOfType's wrapper atomically
// (FileWrapper::WriteAtomicallyToPath: a sibling temporary renamed into
// place), so a failed save leaves the old file as it was. A save or save-as
// that succeeds takes the new path and type, clears the change count and
// the draft flag; a save-to only writes. SaveDocument saves in place, or
// runs the save panel when the document has no path yet or is a draft.
// RunModalSavePanelForSaveOperation runs the save panel as a sheet of the
// document's window (WindowForSheet), proposing the display name without
// extension plus the save type's extension (DocumentController's registered
// types) and offering every writable type as a choice; OK saves there as the
// chosen path's type (after ConfirmSaveToType), and the completion tells
// whether it saved. Errors are shown with PresentError (an alert).
//
// Closing: CanCloseDocument answers at once (yes) when the document has no
// unsaved changes; otherwise it asks in an alert sheet "Save", "Cancel",
// "Don't Save": Save saves (through the save panel when needed) and answers
// whether it saved, Cancel answers no, Don't Save answers yes. Close closes
// every window of the document (their controllers let go of the document
// first), drops the window controllers and leaves the shared document
// controller; a second Close does nothing.
//
// Page layout and printing: RunPageLayout runs the page layout panel as a
// sheet on the document's print info; PrintDocument asks
// PrintOperationWithSettings for the operation (none by default: nothing to
// print, logged) and runs it as a sheet (RunModalPrintOperation).
//
// Completions are called exactly once. Those of sheets run later from the
// main run loop; CanCloseDocument without changes answers inside the call.
//
// Ownership: the document retains its window controllers (they point back
// without a reference); the document controller retains its documents. Main
// thread only.
#pragma once

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Error.h"
#include "kit/FileWrapper.h"
#include "kit/PrintInfo.h"
#include "kit/PrintOperation.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {

enum class DocumentChangeType { Done, Undone, Redone, Cleared };
enum class SaveOperation { Save, SaveAs, SaveTo };

class Document : public foundation::Object {
    FOUNDATION_CLASS(Document)

    // (document, flag): saved, should close, accepted... as each caller says.
    using Completion = std::function<void(Document* document, bool flag)>;

    Document();
    ~Document() override;

    // Where and as what: empty for an untitled document.
    const std::string& FilePath() const { return filePath; }
    virtual void SetFilePath(const std::string& path)
    {
        filePath = path;
        SynchronizeWindowTitles();
    }
    virtual std::string FileType() const { return fileType; }
    void SetFileType(const std::string& type) { fileType = type; }
    // The path's last component, or "Untitled".
    std::string DisplayName() const;
    bool IsDraft() const { return draft; }
    void SetDraft(bool value) { draft = value; }

    // Changes: Done and Redone count up, Undone down, Cleared resets.
    void UpdateChangeCount(DocumentChangeType change);
    bool IsDocumentEdited() const { return changeCount != 0; }
    long ChangeCount() const { return changeCount; }

    // Windows. Adding retains the controller and makes this its document.
    void AddWindowController(WindowController* controller);
    void RemoveWindowController(WindowController* controller);
    const std::vector<foundation::Ref<WindowController>>& WindowControllers() const { return windowControllers; }
    virtual void MakeWindowControllers() {}
    // ShowWindow on each window controller, in order.
    virtual void ShowWindows();
    // The document's windows show its name and whether it has unsaved
    // changes; kept so as the name and the change count change.
    void SynchronizeWindowTitles();
    // The window sheets run on: the first window controller's; null without.
    virtual Window* WindowForSheet() const;

    // Reading and writing (see the manual). `error` may be null.
    virtual bool ReadFromFileWrapper(FileWrapper* wrapper, const std::string& typeName, Error* error);
    virtual foundation::Ref<FileWrapper> FileWrapperOfType(const std::string& typeName, Error* error);
    virtual bool ReadFromData(foundation::Data* data, const std::string& typeName, Error* error);
    virtual foundation::Ref<foundation::Data> DataOfType(const std::string& typeName, Error* error);

    // Reads the file or folder at `path` and hands it to ReadFromFileWrapper;
    // on success the document takes the path and type, unedited. A subclass
    // that imports some types by path (converting them first) overrides it
    // and calls this one for the others.
    virtual bool ReadFromPath(const std::string& path, const std::string& typeName, Error* error);
    // Writes atomically; see the manual for what a success changes.
    virtual bool SaveToPath(const std::string& path, const std::string& typeName, SaveOperation operation,
                            Error* error);

    // Whether saving must ask where (the save panel): no path yet, or a
    // draft.
    virtual bool SaveNeedsPanel() const { return filePath.empty() || draft; }
    // The types the save panel offers, in order (the registered types by
    // default); the proposed one is FileType().
    virtual std::vector<std::string> WritableTypes() const;
    // Asked after the save panel's OK, before writing `typeName` at `path`:
    // the continuation is called once, with whether to go on (yes at once
    // by default).
    virtual void ConfirmSaveToType(const std::string& typeName, const std::string& path, SaveOperation operation,
                                   std::function<void(bool proceed)> continuation);

    // Commands (menu actions sent to the document).
    virtual void SaveDocument();
    virtual void SaveDocumentAs();
    virtual void SaveDocumentTo();
    // Saves in place, or through the save panel; the completion says whether
    // it saved.
    void SaveDocumentWithCompletion(Completion completion);
    virtual void RunModalSavePanelForSaveOperation(SaveOperation operation, Completion completion);
    virtual void CanCloseDocument(Completion completion);
    virtual void Close();
    bool IsClosed() const { return closed; }

    // The document's print info (made on first use; null only when memory
    // runs out).
    PrintInfo* GetPrintInfo();
    void SetPrintInfo(PrintInfo* info) { printInfo = foundation::RetainRef(info); }
    virtual void RunPageLayout();
    virtual void PrintDocument();
    // The completion says whether the person accepted / it printed.
    virtual void RunModalPageLayoutWithPrintInfo(PrintInfo* info, Completion completion);
    virtual void RunModalPrintOperation(PrintOperation* operation, Completion completion);
    // `settings` may be null; none when there is nothing to print.
    virtual foundation::Ref<PrintOperation> PrintOperationWithSettings(const foundation::Dictionary* settings,
                                                                      Error* error);

    // Shows the error's description in a modal alert.
    virtual void PresentError(const Error& error);

private:
    std::string filePath;
    std::string fileType;
    bool draft = false;
    long changeCount = 0;
    bool closed = false;
    std::vector<foundation::Ref<WindowController>> windowControllers;
    foundation::Ref<PrintInfo> printInfo;
};

} // namespace kit
