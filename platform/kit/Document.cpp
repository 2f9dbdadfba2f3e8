/*
 * Carries a document between its file and its windows: reading, saving, closing, printing and the
 * count of changes since the last save. Reading and saving pass through a FileWrapper, and by
 * default through plain data, whose two methods refuse until overridden. Steps that ask the person
 * something take a completion and may finish after the method returns, so their callbacks hold a
 * reference to the document and report through Once. CanCloseDocument only asks; Close does the
 * closing, cutting the links to the window controllers before the document leaves the shared
 * DocumentController.
 */
#include "kit/Document.h"

#include "kit/Alert.h"
#include "kit/DocumentController.h"
#include "kit/KitLog.h"
#include "kit/PageLayout.h"
#include "kit/SavePanel.h"
#include "kit/ViewController.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace kit {

const foundation::Class* Document::StaticClass()
{
    static const foundation::Class type("Document", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

std::string LastComponent(const std::string& path)
{
    std::string trimmed = path;
    // Package folders may come with a closing slash: "/docs/My.pkg/" gives "My.pkg". A lone "/" is
    // kept by the size test and gives an empty name.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name)
{
    size_t dot = name.rfind('.');
    // A leading dot is part of the name: ".notes" stays whole, while "a.tar.gz" becomes "a.tar".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Error UnsupportedError(const char* what, const std::string& type)
{
    return Error_Make(CocoaErrorDomain, what[0] == 'r' ? FileReadUnknownErrorCode : FileWriteUnknownErrorCode,
                      std::string("The document cannot be ") + what + " as \"" + type + "\".");
}

// Calls a completion once, even if the flows around it hand it on twice.
Document::Completion Once(Document::Completion completion)
{
    // Shared, because copies of the returned function must use up the same completion.
    auto pending = std::make_shared<Document::Completion>(std::move(completion));
    return [pending](Document* document, bool flag) {
        // Emptied before the call, so a completion that comes back here while running finds
        // nothing left to call.
        Document::Completion call = std::move(*pending);
        *pending = nullptr;
        if (call)
            call(document, flag);
    };
}

} // namespace

Document::Document() = default;

Document::~Document()
{
    for (const foundation::Ref<WindowController>& controller : windowControllers) {
        // A controller may outlive the document, but one that has since joined another document
        // keeps that link.
        if (controller->GetDocument() == this)
            controller->SetDocument(nullptr);
    }
}

std::string Document::DisplayName() const { return filePath.empty() ? std::string("Untitled") : LastComponent(filePath); }

void Document::UpdateChangeCount(DocumentChangeType change)
{
    switch (change) {
    case DocumentChangeType::Done:
    case DocumentChangeType::Redone:
        ++changeCount;
        break;
    case DocumentChangeType::Undone:
        // The count may go below zero: undoing a change made before the last save gives -1, which
        // also differs from the saved state.
        --changeCount;
        break;
    case DocumentChangeType::Cleared:
        changeCount = 0;
        break;
    }
    SynchronizeWindowTitles();
}

void Document::SynchronizeWindowTitles()
{
    for (const foundation::Ref<WindowController>& controller : windowControllers) {
        // Panels (palettes) keep their own titles.
        if (!controller->IsWindowLoaded() || controller->GetWindow()->IsPanel())
            continue;
        Window* window = controller->GetWindow();
        window->SetTitle(DisplayName());
        window->SetDocumentEdited(IsDocumentEdited());
    }
}

void Document::AddWindowController(WindowController* controller)
{
    if (!controller)
        return;
    // This list takes its reference before the previous document gives up its own, which may be
    // the last one. The back link is set at the end, since the removal clears it.
    if (std::none_of(windowControllers.begin(), windowControllers.end(),
                     [controller](const foundation::Ref<WindowController>& c) { return c.Get() == controller; }))
        windowControllers.push_back(foundation::RetainRef(controller));
    if (Document* previous = controller->GetDocument(); previous && previous != this)
        previous->RemoveWindowController(controller);
    controller->SetDocument(this);
}

void Document::RemoveWindowController(WindowController* controller)
{
    auto found = std::find_if(windowControllers.begin(), windowControllers.end(),
                              [controller](const foundation::Ref<WindowController>& c) { return c.Get() == controller; });
    if (found == windowControllers.end())
        return;
    // Holds the controller past the erase, which may drop the last other reference.
    foundation::Ref<WindowController> keep = *found;
    windowControllers.erase(found);
    if (keep->GetDocument() == this)
        keep->SetDocument(nullptr);
}

void Document::ShowWindows()
{
    // Goes over a copy, since showing a window may run code that changes the list.
    for (const foundation::Ref<WindowController>& controller : std::vector(windowControllers))
        controller->ShowWindow();
}

Window* Document::WindowForSheet() const
{
    return windowControllers.empty() ? nullptr : windowControllers.front()->GetWindow();
}

bool Document::ReadFromFileWrapper(FileWrapper* wrapper, const std::string& typeName, Error* error)
{
    // Folders are refused here; a document stored as a package has to override this method.
    if (!wrapper || !wrapper->IsRegularFile()) {
        Error_Set(error, UnsupportedError("read", typeName));
        return false;
    }
    return ReadFromData(wrapper->RegularFileContents(), typeName, error);
}

foundation::Ref<FileWrapper> Document::FileWrapperOfType(const std::string& typeName, Error* error)
{
    foundation::Ref<foundation::Data> data = DataOfType(typeName, error);
    if (!data)
        return nullptr;
    return FileWrapper::MakeRegularFile(data.Get());
}

bool Document::ReadFromData(foundation::Data*, const std::string& typeName, Error* error)
{
    Error_Set(error, UnsupportedError("read", typeName));
    return false;
}

foundation::Ref<foundation::Data> Document::DataOfType(const std::string& typeName, Error* error)
{
    Error_Set(error, UnsupportedError("written", typeName));
    return nullptr;
}

bool Document::ReadFromPath(const std::string& path, const std::string& typeName, Error* error)
{
    std::string reason;
    foundation::Ref<FileWrapper> wrapper = FileWrapper::ReadFromPath(path, &reason);
    if (!wrapper) {
        KitLog("Document: could not read %s", reason.c_str());
        Error_Set(error, Error_Make(CocoaErrorDomain, FileReadUnknownErrorCode,
                                    "The document \"" + LastComponent(path) + "\" could not be opened."));
        return false;
    }
    if (!ReadFromFileWrapper(wrapper.Get(), typeName, error))
        return false;
    // Set only after the contents are accepted, so a failed read leaves path, type and change
    // count as they were.
    filePath = path;
    fileType = typeName;
    changeCount = 0;
    return true;
}

bool Document::SaveToPath(const std::string& path, const std::string& typeName, SaveOperation operation, Error* error)
{
    foundation::Ref<FileWrapper> wrapper = FileWrapperOfType(typeName, error);
    if (!wrapper)
        return false;
    std::string reason;
    if (!wrapper->WriteAtomicallyToPath(path, &reason)) {
        KitLog("Document: could not save %s", reason.c_str());
        Error_Set(error, Error_Make(CocoaErrorDomain, FileWriteUnknownErrorCode,
                                    "The document \"" + LastComponent(path) + "\" could not be saved."));
        return false;
    }
    // SaveTo writes a copy elsewhere: the document stays tied to its old file and keeps its count
    // of unsaved changes.
    if (operation != SaveOperation::SaveTo) {
        SetFilePath(path);
        fileType = typeName;
        draft = false;
        changeCount = 0;
    }
    return true;
}

void Document::SaveDocumentWithCompletion(Completion completion)
{
    // The completion may drop the last other reference while this method still runs.
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    if (SaveNeedsPanel()) {
        RunModalSavePanelForSaveOperation(SaveOperation::SaveAs, std::move(completion));
        return;
    }
    Error error;
    bool saved = SaveToPath(filePath, FileType(), SaveOperation::Save, &error);
    // The person sees the error before the completion hears false.
    if (!saved)
        PresentError(error);
    if (completion)
        completion(this, saved);
}

std::vector<std::string> Document::WritableTypes() const
{
    std::vector<std::string> names;
    for (const DocumentType& registered : DocumentController::Shared()->DocumentTypes())
        names.push_back(registered.name);
    return names;
}

void Document::ConfirmSaveToType(const std::string&, const std::string&, SaveOperation,
                                 std::function<void(bool proceed)> continuation)
{
    // An override has to call the continuation with true or false, even if later; otherwise the
    // save stops midway and its completion is never called.
    if (continuation)
        continuation(true);
}

void Document::SaveDocument() { SaveDocumentWithCompletion(nullptr); }

void Document::SaveDocumentAs() { RunModalSavePanelForSaveOperation(SaveOperation::SaveAs, nullptr); }

void Document::SaveDocumentTo() { RunModalSavePanelForSaveOperation(SaveOperation::SaveTo, nullptr); }

void Document::RunModalSavePanelForSaveOperation(SaveOperation operation, Completion completion)
{
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    Completion done = Once(std::move(completion));
    foundation::Ref<SavePanel> panel = SavePanel::Make();
    if (!panel) {
        done(this, false);
        return;
    }
    std::string type = FileType();
    DocumentController* controller = DocumentController::Shared();
    std::string extension = controller->FileExtensionForType(type);
    std::string name = WithoutExtension(DisplayName());
    // The type's extension replaces the old one: "Report.old" with extension "txt" is offered as
    // "Report.txt".
    panel->SetNameFieldStringValue(extension.empty() ? name : name + "." + extension);
    // Next to the saved document (a package's folder is its parent's).
    if (!filePath.empty()) {
        std::filesystem::path saved = std::filesystem::path(filePath).lexically_normal();
        // With a closing slash there is no file name, so one more step up is needed:
        // "/docs/My.pkg/" becomes "/docs/My.pkg" and then "/docs".
        if (!saved.has_filename())
            saved = saved.parent_path();
        panel->SetDirectoryPath(saved.parent_path().string());
    }
    // Kept in the order of WritableTypes; names that are not registered or have no extension are
    // left out.
    std::vector<SavePanelFileType> choices;
    for (const std::string& writable : WritableTypes())
        for (const DocumentType& registered : controller->DocumentTypes())
            if (registered.name == writable && !registered.extensions.empty())
                choices.push_back({registered.name, registered.description, registered.extensions});
    if (!choices.empty()) {
        panel->SetFileTypes(std::move(choices));
        panel->SetSelectedFileType(type);
    } else if (!extension.empty()) {
        panel->SetAllowedFileTypes({extension});
    }
    panel->SetCanSelectHiddenExtension(true);
    // The block holds the document and the panel, because this method may return before the sheet
    // ends.
    panel->BeginSheetModalForWindow(WindowForSheet(), [keep, panel, operation, type, done](long response) {
        if (response != ModalResponseOK || panel->Path().empty()) {
            done(keep.Get(), false);
            return;
        }
        // The panel's choice wins; without one the document keeps its type.
        std::string chosen = panel->SelectedFileType().empty() ? type : panel->SelectedFileType();
        std::string path = panel->Path();
        keep->ConfirmSaveToType(chosen, path, operation, [keep, chosen, path, operation, done](bool proceed) {
            if (!proceed) {
                done(keep.Get(), false);
                return;
            }
            Error error;
            bool saved = keep->SaveToPath(path, chosen, operation, &error);
            if (!saved)
                keep->PresentError(error);
            done(keep.Get(), saved);
        });
    });
}

void Document::CanCloseDocument(Completion completion)
{
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    Completion done = Once(std::move(completion));
    // For the completion, true means that closing may go on.
    if (!IsDocumentEdited()) {
        done(this, true);
        return;
    }
    foundation::Ref<Alert> alert = Alert::Make();
    if (!alert) {
        // Without a way to ask, closing is refused, so that no change is lost.
        done(this, false);
        return;
    }
    alert->SetMessageText("Do you want to save the changes made to the document \"" + DisplayName() + "\"?");
    alert->SetInformativeText("Your changes will be lost if you don't save them.");
    // The answer is told by position, so the order matters: Save is the first button, Don't Save
    // the third.
    alert->AddButtonWithTitle("Save");
    alert->AddButtonWithTitle("Cancel");
    alert->AddButtonWithTitle("Don't Save");
    alert->BeginSheetModalForWindow(WindowForSheet(), [keep, done](long response) {
        // Closing then depends on the save: a failed save or a cancelled panel reports false.
        if (response == AlertFirstButtonReturn)
            keep->SaveDocumentWithCompletion(done);
        else
            done(keep.Get(), response == AlertThirdButtonReturn);
    });
}

void Document::Close()
{
    if (closed)
        return;
    // Raised first, because closing the window controllers below may lead back to Close.
    closed = true;
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    std::vector<foundation::Ref<WindowController>> controllers;
    // Emptied up front, so a RemoveWindowController call made while closing finds nothing and
    // leaves the list being walked alone.
    controllers.swap(windowControllers);
    for (const foundation::Ref<WindowController>& controller : controllers) {
        if (controller->GetDocument() == this)
            controller->SetDocument(nullptr);
        if (ViewController* content = controller->ContentViewController();
            content && content->RepresentedObject() == this)
            content->SetRepresentedObject(nullptr);
    }
    // A second pass, so that every link is cut before the first window closes and no controller
    // can reach the document through a sibling.
    for (const foundation::Ref<WindowController>& controller : controllers)
        controller->Close();
    // Last, as the shared controller may hold the final reference besides the one kept above.
    DocumentController::Shared()->RemoveDocument(this);
}

PrintInfo* Document::GetPrintInfo()
{
    // Made on first use. If that fails the result is null, which RunModalPageLayoutWithPrintInfo
    // reports as false.
    if (!printInfo)
        printInfo = PrintInfo::Make();
    return printInfo.Get();
}

void Document::RunPageLayout() { RunModalPageLayoutWithPrintInfo(GetPrintInfo(), nullptr); }

void Document::PrintDocument()
{
    Error error;
    foundation::Ref<PrintOperation> operation = PrintOperationWithSettings(nullptr, &error);
    if (!operation) {
        // Null without an error means there is nothing to print, as in the default
        // PrintOperationWithSettings, so it is only logged.
        if (error.IsSet())
            PresentError(error);
        else
            KitLog("Document: nothing to print");
        return;
    }
    RunModalPrintOperation(operation.Get(), nullptr);
}

void Document::RunModalPageLayoutWithPrintInfo(PrintInfo* info, Completion completion)
{
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    Completion done = Once(std::move(completion));
    if (!info) {
        done(this, false);
        return;
    }
    PageLayout_BeginSheetWithPrintInfo(info, WindowForSheet(), [keep, done](bool accepted) { done(keep.Get(), accepted); });
}

void Document::RunModalPrintOperation(PrintOperation* operation, Completion completion)
{
    foundation::Ref<Document> keep = foundation::RetainRef(this);
    Completion done = Once(std::move(completion));
    if (!operation) {
        done(this, false);
        return;
    }
    operation->RunOperationModalForWindow(WindowForSheet(), [keep, done](bool printed) { done(keep.Get(), printed); });
}

foundation::Ref<PrintOperation> Document::PrintOperationWithSettings(const foundation::Dictionary*, Error*)
{
    return nullptr;
}

void Document::PresentError(const Error& error)
{
    // Logged first, so the message is kept even when no alert can be made.
    KitLog("Document: %s", error.localizedDescription.c_str());
    foundation::Ref<Alert> alert = Alert::Make();
    if (!alert)
        return;
    alert->SetMessageText(error.localizedDescription);
    alert->AddButtonWithTitle("OK");
    alert->RunModal();
}

} // namespace kit
