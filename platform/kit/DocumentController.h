// DocumentController: the application's list of open documents and the
// flows that make, open and close them, the platform's document controller.
//
// The shared instance is the one set with SetShared (the application's
// subclass, set at start-up), else a plain DocumentController made on first
// use. Document types are registered with their file-name extensions and a
// factory making an empty document of the type; the first registered type is
// the default type of untitled documents.
//
// Flows, each overridable:
//   NewDocument                      OpenUntitledDocumentAndDisplay(true)
//   OpenUntitledDocumentAndDisplay   MakeUntitledDocumentOfType(default type),
//                                    AddDocument, and with display
//                                    MakeWindowControllers and ShowWindows
//   OpenDocument                     the open panel (allowed: every registered
//                                    extension), then each chosen path through
//                                    OpenDocumentWithContentsOfURL; one that
//                                    does not open (not cancelled) gets an
//                                    alert naming the file and the reason
//   OpenDocumentWithContentsOfURL    a document already open at the path is
//                                    shown (already open: yes); otherwise
//                                    MakeDocumentWithContentsOfURL, AddDocument
//                                    and, with display, its windows; the
//                                    completion gets the document or none with
//                                    the error
//   DuplicateDocumentWithContentsOfURL
//                                    a new untitled draft read from the path,
//                                    added and shown
//   CloseAllDocuments                asks each document in turn
//                                    (CanCloseDocument) and closes it; stops at
//                                    the first refusal
// The type of a path is the registered type whose extension it ends in
// (without case); a path of no registered type is refused with an error.
//
// CurrentDocument: the document owning the key window; else the most
// recently added open document (the application keeps one at a time).
//
// Ownership: the controller retains its documents until RemoveDocument
// (Document::Close calls it). The shared instance is retained for the
// process. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Document.h"
#include "kit/Error.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {

struct DocumentType {
    std::string name;                    // "com.morvane.penolith"
    std::vector<std::string> extensions; // the first is proposed when saving
    std::function<foundation::Ref<Document>()> factory;
    std::string description;             // "PNG image": the save panel's choice
};

class DocumentController : public foundation::Object {
    FOUNDATION_CLASS(DocumentController)

    static DocumentController* Shared();
    // Retained for the process; null goes back to a fresh plain controller
    // on next use (tests).
    static void SetShared(DocumentController* controller);

    DocumentController();
    ~DocumentController() override;

    // Registering a type again replaces it (its place in the order stays).
    void RegisterDocumentType(DocumentType type);
    const std::vector<DocumentType>& DocumentTypes() const { return types; }
    std::string DefaultType() const;
    // Empty when no registered type has the path's extension.
    std::string TypeForPath(const std::string& path) const;
    // The type's first extension; empty for an unknown type.
    std::string FileExtensionForType(const std::string& type) const;

    const std::vector<foundation::Ref<Document>>& Documents() const { return documents; }
    virtual Document* CurrentDocument() const;
    Document* DocumentForPath(const std::string& path) const;
    Document* DocumentForWindow(const Window* window) const;
    virtual void AddDocument(Document* document);
    virtual void RemoveDocument(Document* document);
    // Called when RemoveDocument leaves no document (the program decides
    // whether that ends it); null by default.
    void SetLastDocumentRemovedHandler(std::function<void()> handler) { lastDocumentRemoved = std::move(handler); }

    // An empty document of the type; none (with an error) for an unknown
    // type or a factory that makes none.
    virtual foundation::Ref<Document> MakeDocumentOfType(const std::string& type, Error* error);
    virtual foundation::Ref<Document> MakeUntitledDocumentOfType(const std::string& type, Error* error);
    virtual foundation::Ref<Document> MakeDocumentWithContentsOfURL(const std::string& path, const std::string& type,
                                                                     Error* error);

    virtual void NewDocument();
    virtual foundation::Ref<Document> OpenUntitledDocumentAndDisplay(bool display, Error* error);
    virtual void OpenDocument();
    // The alert of a chosen file that did not open: its name and the reason.
    void PresentOpenError(const std::string& path, const Error& error);
    // (document or none, already open, error when none)
    using OpenCompletion = std::function<void(Document* document, bool alreadyOpen, const Error& error)>;
    virtual void OpenDocumentWithContentsOfURL(const std::string& path, bool display, OpenCompletion completion);
    virtual foundation::Ref<Document> DuplicateDocumentWithContentsOfURL(const std::string& path, bool copying,
                                                                         const std::string& displayName, Error* error);
    // The completion says whether every document closed.
    virtual void CloseAllDocuments(std::function<void(bool didCloseAll)> completion);

private:
    std::function<void()> lastDocumentRemoved;
    void CloseNext(std::vector<foundation::Ref<Document>> remaining, std::function<void(bool)> completion);
    std::vector<DocumentType> types;
    std::vector<foundation::Ref<Document>> documents;
};

} // namespace kit
