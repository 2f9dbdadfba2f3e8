/*
 * Keeps the list of open documents and the table of document types, and turns a path or a type
 * name into a live document. Opening a path that is not open yet goes through TypeForPath, the
 * type's factory and ReadFromPath; a document joins the list and gets its windows only after all
 * of these succeed. New and duplicated documents are made through the same factory step. Types
 * have to be registered first, because lookups in an empty table find nothing. The list retains
 * its documents, so each one lives at least until RemoveDocument drops it.
 */
#include "kit/DocumentController.h"

#include "kit/Alert.h"
#include "kit/Application.h"
#include "kit/KitLog.h"
#include "kit/OpenPanel.h"

#include <algorithm>
#include <cctype>

namespace kit {

const foundation::Class* DocumentController::StaticClass()
{
    static const foundation::Class type("DocumentController", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

// One slot serves both Shared and SetShared. Being a function-local static, it is built on first
// use, whatever the order in which other statics are initialised.
foundation::Ref<DocumentController>& SharedSlot()
{
    static foundation::Ref<DocumentController> shared;
    return shared;
}

std::string Lowered(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Lets a folder compare equal with or without its closing slash: "/a/b//" becomes "/a/b", while a
// lone "/" stays as it is.
std::string Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// Makes a plain DocumentController only while the slot is empty, so a subclass instance has to be
// given to SetShared before the first call here. A later SetShared does not carry over the
// documents or types of the earlier controller.
DocumentController* DocumentController::Shared()
{
    foundation::Ref<DocumentController>& shared = SharedSlot();
    if (!shared)
        shared = foundation::MakeRef<DocumentController>();
    return shared.Get();
}

void DocumentController::SetShared(DocumentController* controller) { SharedSlot() = foundation::RetainRef(controller); }

DocumentController::DocumentController() = default;
DocumentController::~DocumentController() = default;

// A type with a known name is replaced where it stands. Order counts: the first entry is the
// DefaultType, and earlier entries win in TypeForPath.
void DocumentController::RegisterDocumentType(DocumentType type)
{
    for (DocumentType& existing : types) {
        if (existing.name == type.name) {
            existing = std::move(type);
            return;
        }
    }
    types.push_back(std::move(type));
}

std::string DocumentController::DefaultType() const { return types.empty() ? std::string() : types.front().name; }

// Matches the last extension without regard to case: "/a/Report.TXT/" looks up "txt", and
// "x.tar.gz" looks up "gz". When two types share an extension, the one registered first is chosen;
// an empty result means no type.
std::string DocumentController::TypeForPath(const std::string& path) const
{
    std::string trimmed = Trimmed(path);
    size_t slash = trimmed.rfind('/');
    size_t dot = trimmed.rfind('.');
    // A dot before the last slash belongs to a folder, so "/My.Folder/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = Lowered(trimmed.substr(dot + 1));
    for (const DocumentType& type : types) {
        for (const std::string& candidate : type.extensions) {
            if (Lowered(candidate) == extension)
                return type.name;
        }
    }
    return std::string();
}

std::string DocumentController::FileExtensionForType(const std::string& name) const
{
    for (const DocumentType& type : types) {
        if (type.name == name)
            return type.extensions.empty() ? std::string() : type.extensions.front();
    }
    return std::string();
}

// Falls back to the most recently added document, which need not be the one used last.
Document* DocumentController::CurrentDocument() const
{
    if (Document* keyDocument = DocumentForWindow(Application_KeyWindow()))
        return keyDocument;
    return documents.empty() ? nullptr : documents.back().Get();
}

// Compares paths as text, apart from closing slashes, and does not consult the disk. Documents
// without a path are skipped, so untitled ones and duplicates never match.
Document* DocumentController::DocumentForPath(const std::string& path) const
{
    std::string wanted = Trimmed(path);
    for (const foundation::Ref<Document>& document : documents) {
        if (!document->FilePath().empty() && Trimmed(document->FilePath()) == wanted)
            return document.Get();
    }
    return nullptr;
}

Document* DocumentController::DocumentForWindow(const Window* window) const
{
    if (!window)
        return nullptr;
    for (const foundation::Ref<Document>& document : documents) {
        for (const foundation::Ref<WindowController>& controller : document->WindowControllers()) {
            if (controller->IsWindowLoaded() && controller->GetWindow() == window)
                return document.Get();
        }
    }
    return nullptr;
}

void DocumentController::AddDocument(Document* document)
{
    if (!document)
        return;
    if (std::none_of(documents.begin(), documents.end(),
                     [document](const foundation::Ref<Document>& d) { return d.Get() == document; }))
        documents.push_back(foundation::RetainRef(document));
}

void DocumentController::RemoveDocument(Document* document)
{
    // Erasing drops the list's reference, so a caller that still needs the document must hold its
    // own. The callback comes after the erase and finds the list already empty.
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                                   [document](const foundation::Ref<Document>& d) { return d.Get() == document; }),
                    documents.end());
    if (documents.empty() && lastDocumentRemoved)
        lastDocumentRemoved();
}

// Fails with an error when no type has the name, when the type has no factory, or when the factory
// returns null.
foundation::Ref<Document> DocumentController::MakeDocumentOfType(const std::string& name, Error* error)
{
    for (const DocumentType& type : types) {
        if (type.name != name || !type.factory)
            continue;
        foundation::Ref<Document> document = type.factory();
        if (!document)
            break;
        document->SetFileType(name);
        return document;
    }
    Error_Set(error, Error_Make(CocoaErrorDomain, FileReadUnknownErrorCode,
                                "No document can be made of the type \"" + name + "\"."));
    return nullptr;
}

foundation::Ref<Document> DocumentController::MakeUntitledDocumentOfType(const std::string& type, Error* error)
{
    return MakeDocumentOfType(type, error);
}

foundation::Ref<Document> DocumentController::MakeDocumentWithContentsOfURL(const std::string& path,
                                                                            const std::string& type, Error* error)
{
    foundation::Ref<Document> document = MakeDocumentOfType(type, error);
    // A failed read releases the document here, before it could reach the list.
    if (!document || !document->ReadFromPath(path, type, error))
        return nullptr;
    return document;
}

void DocumentController::NewDocument()
{
    Error error;
    if (!OpenUntitledDocumentAndDisplay(true, &error) && error.IsSet())
        KitLog("DocumentController: %s", error.localizedDescription.c_str());
}

foundation::Ref<Document> DocumentController::OpenUntitledDocumentAndDisplay(bool display, Error* error)
{
    foundation::Ref<Document> document = MakeUntitledDocumentOfType(DefaultType(), error);
    if (!document)
        return nullptr;
    // Added before its windows are made, so DocumentForWindow can already find it while they are
    // being set up.
    AddDocument(document.Get());
    if (display && !document->IsClosed()) {
        document->MakeWindowControllers();
        document->ShowWindows();
    }
    return document;
}

void DocumentController::OpenDocument()
{
    foundation::Ref<OpenPanel> panel = OpenPanel::Make();
    if (!panel)
        return;
    std::vector<std::string> extensions;
    for (const DocumentType& type : types)
        extensions.insert(extensions.end(), type.extensions.begin(), type.extensions.end());
    panel->SetAllowedFileTypes(extensions);
    panel->SetAllowsMultipleSelection(true);
    if (panel->RunModal() != ModalResponseOK)
        return;
    for (const std::string& path : panel->Paths()) {
        // The controller and the path are captured by value, so the completion does not depend on
        // this loop iteration. A path that fails does not stop the remaining ones.
        foundation::Ref<DocumentController> keep = foundation::RetainRef(this);
        OpenDocumentWithContentsOfURL(path, true, [keep, path](Document* document, bool, const Error& error) {
            // A cancelled open is not reported to the person as a failure.
            if (document || error.code == UserCancelledErrorCode)
                return;
            KitLog("DocumentController: could not open %s: %s", path.c_str(), error.localizedDescription.c_str());
            keep->PresentOpenError(path, error);
        });
    }
}

void DocumentController::PresentOpenError(const std::string& path, const Error& error)
{
    foundation::Ref<Alert> alert = Alert::Make();
    if (!alert)
        return;
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    alert->SetMessageText("The document \u201c" + name + "\u201d could not be opened.");
    alert->SetInformativeText(error.localizedDescription);
    alert->SetAlertStyle(AlertStyle::Critical);
    alert->AddButtonWithTitle("OK");
    Document* current = CurrentDocument();
    alert->BeginSheetModalForWindow(current ? current->WindowForSheet() : nullptr, [](long) {});
}

// The completion is called once, before this returns: with (document, true) if the path was
// already open, (document, false) if it was opened now, or (null, false, error) on failure.
void DocumentController::OpenDocumentWithContentsOfURL(const std::string& path, bool display, OpenCompletion completion)
{
    foundation::Ref<DocumentController> keep = foundation::RetainRef(this);
    if (Document* open = DocumentForPath(path)) {
        // Retained because showing windows or running the completion may close the document and
        // drop the list's reference.
        foundation::Ref<Document> shown = foundation::RetainRef(open);
        if (display)
            shown->ShowWindows();
        if (completion)
            completion(shown.Get(), true, Error{});
        return;
    }
    Error error;
    std::string type = TypeForPath(path);
    foundation::Ref<Document> document;
    if (type.empty())
        error = Error_Make(CocoaErrorDomain, FileReadUnknownErrorCode,
                           "The file \"" + path + "\" is of no type this application opens.");
    else
        document = MakeDocumentWithContentsOfURL(path, type, &error);
    if (!document) {
        // A read can fail without filling in the error; this gives the completion one to show in
        // every failure.
        if (!error.IsSet())
            error = Error_Make(CocoaErrorDomain, FileReadUnknownErrorCode, "The file \"" + path + "\" could not be opened.");
        if (completion)
            completion(nullptr, false, error);
        return;
    }
    AddDocument(document.Get());
    if (display && !document->IsClosed()) {
        document->MakeWindowControllers();
        document->ShowWindows();
    }
    if (completion)
        completion(document.Get(), false, Error{});
}

foundation::Ref<Document> DocumentController::DuplicateDocumentWithContentsOfURL(const std::string& path, bool,
                                                                                 const std::string&, Error* error)
{
    std::string type = TypeForPath(path);
    foundation::Ref<Document> document = type.empty() ? nullptr : MakeDocumentWithContentsOfURL(path, type, error);
    if (!document) {
        if (type.empty())
            Error_Set(error, Error_Make(CocoaErrorDomain, FileReadUnknownErrorCode,
                                        "The file \"" + path + "\" is of no type this application opens."));
        return nullptr;
    }
    // ReadFromPath has set the source's path, so it is cleared here, after the read. With no path
    // and the draft flag set, SaveNeedsPanel answers yes by default and saving asks for a place
    // instead of writing over the source.
    document->SetFilePath(std::string());
    document->SetDraft(true);
    AddDocument(document.Get());
    document->MakeWindowControllers();
    document->ShowWindows();
    return document;
}

void DocumentController::CloseAllDocuments(std::function<void(bool didCloseAll)> completion)
{
    // Passes a copy of the list, since closing documents removes them from the original. Documents
    // opened meanwhile are not asked.
    CloseNext(documents, std::move(completion));
}

// Asks one document at a time and goes on only after its answer. With A, B and C open and B
// refused, A is already closed, B and C stay open, and the completion gets false. An empty list
// gives true.
void DocumentController::CloseNext(std::vector<foundation::Ref<Document>> remaining, std::function<void(bool)> completion)
{
    if (remaining.empty()) {
        if (completion)
            completion(true);
        return;
    }
    foundation::Ref<Document> next = remaining.front();
    remaining.erase(remaining.begin());
    foundation::Ref<DocumentController> keep = foundation::RetainRef(this);
    // The answer may come later from a sheet, so the lambda owns all it needs: the controller, the
    // documents still to ask and the completion. A document without changes answers inside the
    // call, and the next step then runs nested in this one.
    next->CanCloseDocument([keep, remaining, completion](Document* document, bool shouldClose) {
        if (!shouldClose) {
            if (completion)
                completion(false);
            return;
        }
        if (document)
            document->Close();
        keep->CloseNext(remaining, completion);
    });
}

} // namespace kit
