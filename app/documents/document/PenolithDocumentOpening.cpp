// PenolithDocument: a file opened as a document, by its type
// (PenolithDocumentReader.h holds the ways). Reading runs behind the
// activity indicator and leaves the engine alone; loading comes when the
// document's window appears (PenolithDocumentLoading.cpp).
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentReader.h"
#include "documents/document/PenolithDocumentType.h"
#include "documents/document/PenolithDocumentController.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/PenolithPackage.h"


namespace {

// The shared document controller's user-selected size, when there is one.
void SetUserSelectedSize(kit::Size size)
{
    if (PenolithDocumentController* controller = PenolithDocumentController::shared())
        controller->setDocumentUserSelectedSize(size);
}

} // namespace

void PenolithDocument::takeReadOutcome(const PenolithDocumentReadOutcome& outcome)
{
    loadedFormat_ = outcome.loadedFormat;
    setDocumentSize(outcome.documentSize);
    SetUserSelectedSize(outcome.documentSize);
    if (outcome.documentFileWrapper)
        setDocumentFileWrapper(outcome.documentFileWrapper.Get());
    if (outcome.draft)
        SetDraft(true);
}

bool PenolithDocument::ReadFromPath(const std::string& path, const std::string& typeName, kit::Error* error)
{
    bool result = false;
    wrapper_->displayActivityIndicatorAndRun([&] { result = runReadFromURL(path, typeName, error); });
    return result;
}

bool PenolithDocument::runReadFromURL(const std::string& path, const std::string& typeName, kit::Error* error)
{
    PenolithDocumentReadOutcome outcome;
    switch (PenolithDocumentType_ReadWay(typeName)) {
    case PenolithDocumentReadWay::FileWrapper:
        // The platform reads the folder and hands it to ReadFromFileWrapper.
        return kit::Document::ReadFromPath(path, typeName, error);
    case PenolithDocumentReadWay::PSDImport:
        outcome = PenolithDocumentReader_ImportPSD(path, documentFiles(), wrapper_, PenolithDocumentImporters_Standard(), error);
        break;
    case PenolithDocumentReadWay::ZippedPackage:
        outcome = PenolithDocumentReader_ImportZipped(path, documentFiles(), wrapper_, PenolithDocumentImporters_Standard(), error);
        break;
    case PenolithDocumentReadWay::ImageImport:
        outcome = PenolithDocumentReader_ImportImage(path, typeName, documentFiles(), wrapper_, error);
        break;
    }
    takeReadOutcome(outcome);
    if (outcome.success) {
        SetFilePath(path);
        SetFileType(typeName);
        UpdateChangeCount(kit::DocumentChangeType::Cleared);
    }
    return outcome.success;
}

bool PenolithDocument::ReadFromFileWrapper(kit::FileWrapper* wrapper, const std::string& typeName, kit::Error* error)
{
    bool result = false;
    wrapper_->displayActivityIndicatorAndRun([&] { result = runReadFromFileWrapper(wrapper, typeName, error); });
    return result;
}

bool PenolithDocument::runReadFromFileWrapper(kit::FileWrapper* wrapper, const std::string&, kit::Error* error)
{
    // The package is read without looking at its type: the glyphanta type,
    // the temporary packages of PSD import and of the zipped form all come
    // this way.
    SetUserSelectedSize(kit::Size{0, 0});
    PenolithDocumentReadOutcome outcome = PenolithDocumentReader_ReadFileWrapper(wrapper, documentFiles(), wrapper_, error);
    outcome.loadedFormat = 0;
    takeReadOutcome(outcome);
    return outcome.success;
}
