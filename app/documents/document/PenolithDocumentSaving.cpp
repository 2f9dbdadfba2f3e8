// PenolithDocument: saving as a package. The save prepares the package's
// parts in memory (PenolithPackageSave.h), then the platform's save asks for
// the file wrapper and writes it atomically.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithDocumentData.h"
#include "documents/document/PenolithDocumentError.h"
#include "documents/document/PenolithDocumentViewCanvas.h"
#include "documents/document/PenolithPackageSave.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/PenolithPackage.h"

#include "foundation/ConsoleLog.h"

#include <memory>

namespace {

// runDataOfType compares against this to give a PSD its own writer instead of the flat image one.
constexpr const char* PSDType = "com.adobe.photoshop-image";

// Matches the two package folder identifiers exactly. The zipped form is not among them and has
// its own branch in runDataOfType.
bool IsPackageType(const std::string& type)
{
    return type == PenolithPackageType || type == PenolithPackageGlyphantaType;
}

// Null when no wrapper could be made, so callers test the result before storing it. The preferred
// filename is the name the part takes inside the package directory.
foundation::Ref<kit::FileWrapper> FileNamed(const PenolithPackageFile& file)
{
    foundation::Ref<kit::FileWrapper> wrapper = kit::FileWrapper::MakeRegularFile(file.bytes.Get());
    if (wrapper)
        wrapper->SetPreferredFilename(file.name);
    return wrapper;
}

} // namespace

// The parts are prepared before the platform's save starts, because that save later asks for the
// file wrapper or the data and finds the parts in members. This runs for flat types as well, and a
// failed preparation returns before the platform's save is called.
bool PenolithDocument::SaveToPath(const std::string& path, const std::string& typeName, kit::SaveOperation operation,
                                  kit::Error* error)
{
    if (!prepareSave(error))
        return false;
    return kit::Document::SaveToPath(path, typeName, operation, error);
}

// Fills imageFileWrappers_ and quickLookFileWrapper_, from which runFileWrapperOfType later builds
// the package. It needs a canvas: without penolithView_ it sets an error and answers false.
bool PenolithDocument::prepareSave(kit::Error* error)
{
    std::unique_ptr<PenolithDocumentViewCanvas> canvas;
    if (penolithView_)
        canvas = std::make_unique<PenolithDocumentViewCanvas>(penolithView_);
    PenolithPackageSaveSources sources;
    sources.wrapper = wrapper_;
    // Borrowed from the local unique_ptr, so the sources are good only until this function
    // returns.
    sources.canvas = canvas.get();
    sources.documentSize = documentSize();
    sources.colors = colors_.Get();
    sources.color0 = color0_;
    sources.color1 = color1_;
    sources.paperName = paperName_;
    sources.paperColor = paperColor_;
    PenolithPackageParts parts;
    // Both clears come before the failure returns, so a failed save leaves no parts of an earlier
    // save to be packed.
    clearImageFileWrappers();
    clearQuickLookFileWrapper();
    if (!canvas) {
        foundation::ConsoleLog("-[PenolithDocument writeToURL:ofType:error:] : no canvas to read the drawing from");
        PenolithDocumentError_Set(error, 1, PenolithErrorLayerMissingText);
        return false;
    }
    if (!PenolithPackageSave_Prepare(documentFiles(), sources, &parts, error))
        return false;
    for (const PenolithPackageFile& file : parts.imageFiles)
        if (foundation::Ref<kit::FileWrapper> wrapper = FileNamed(file))
            imageFileWrappers_.push_back(wrapper);
    // Without a preview the member stays null, and runFileWrapperOfType then adds no preview
    // folder.
    if (parts.hasQuickLook) {
        quickLookFileWrapper_ = kit::FileWrapper::MakeDirectory();
        if (quickLookFileWrapper_) {
            quickLookFileWrapper_->SetPreferredFilename(PenolithPackageQuickLookFolderName);
            for (const PenolithPackageFile& file : parts.quickLookFiles)
                quickLookFileWrapper_->AddRegularFile(file.bytes.Get(), file.name);
        }
    }
    return true;
}

// The result is filled in by the lambda, so this counts on the activity call having run it by the
// time it returns.
foundation::Ref<kit::FileWrapper> PenolithDocument::FileWrapperOfType(const std::string& typeName, kit::Error* error)
{
    foundation::Ref<kit::FileWrapper> result;
    wrapper_->displayActivityIndicatorAndRun([&] { result = runFileWrapperOfType(typeName, error); });
    return result;
}

// Rebuilds the package in one directory wrapper kept across saves: empty it, add the prepared
// images, the preview folder if there is one, then the properties. Types other than the package
// folders go to the platform's own version.
foundation::Ref<kit::FileWrapper> PenolithDocument::runFileWrapperOfType(const std::string& typeName,
                                                                         kit::Error* error)
{
    if (!IsPackageType(typeName))
        return kit::Document::FileWrapperOfType(typeName, error);
    // Zero marks the drawing as no longer tied to a flat source, which FileType and SaveNeedsPanel
    // test for.
    loadedFormat_ = 0;
    if (!documentFileWrapper_)
        documentFileWrapper_ = kit::FileWrapper::MakeDirectory();
    if (!documentFileWrapper_)
        return nullptr;
    // From a snapshot: removing changes the children.
    std::vector<foundation::Ref<kit::FileWrapper>> children;
    for (const auto& [name, child] : documentFileWrapper_->FileWrappers())
        children.push_back(child);
    // Without this, the image of a layer deleted since the last save would stay in the package.
    for (const auto& child : children)
        documentFileWrapper_->RemoveFileWrapper(child.Get());

    for (const auto& file : imageFileWrappers_)
        documentFileWrapper_->AddFileWrapper(file.Get());
    if (quickLookFileWrapper_) {
        quickLookFileWrapper_->SetPreferredFilename(PenolithPackageQuickLookFolderName);
        documentFileWrapper_->AddFileWrapper(quickLookFileWrapper_.Get());
    }
    // When the properties cannot be made the result is null; what was already added stays in the
    // member until the next call empties it.
    foundation::Ref<foundation::Data> properties = PenolithPackageSave_Properties(metaDataDict_.Get(), error);
    if (!properties)
        return nullptr;
    documentFileWrapper_->AddRegularFile(properties.Get(), PenolithPackagePropertiesFileName);
    // The member itself is handed out, not a copy, so the next save changes the same wrapper.
    return documentFileWrapper_;
}

void PenolithDocument::clearImageFileWrappers()
{
    imageFileWrappers_.clear();
}

void PenolithDocument::clearQuickLookFileWrapper()
{
    quickLookFileWrapper_ = nullptr;
}

foundation::Ref<foundation::Data> PenolithDocument::DataOfType(const std::string& typeName, kit::Error* error)
{
    foundation::Ref<foundation::Data> result;
    if (!wrapper_)
        return runDataOfType(typeName, error);
    wrapper_->displayActivityIndicatorAndRun([&] { result = runDataOfType(typeName, error); });
    return result;
}

// Package folders go to the platform, the zipped type writes a package and packs it, PSD and flat
// images read the engine.
foundation::Ref<foundation::Data> PenolithDocument::runDataOfType(const std::string& typeName, kit::Error* error)
{
    if (IsPackageType(typeName))
        return kit::Document::DataOfType(typeName, error);
    if (typeName == PenolithPackageZipType) {
        foundation::Data* thumbnail = foundation::As<foundation::Data>(
            imageNamesDict_ ? imageNamesDict_->ObjectForKey(PenolithPackageThumbnailFileName) : nullptr);
        // Calls runFileWrapperOfType directly, because DataOfType has already put the activity
        // indicator around this work.
        auto writePackage = [this](const std::string& path, kit::Error* writeError) {
            foundation::Ref<kit::FileWrapper> package = runFileWrapperOfType(PenolithPackageType, writeError);
            if (!package)
                return false;
            std::string reason;
            if (!package->WriteToPath(path, &reason)) {
                foundation::ConsoleLog("PenolithDocument: could not write the package to zip: %s", reason.c_str());
                kit::Error_Set(writeError, kit::Error_Make(kit::CocoaErrorDomain, kit::FileWriteUnknownErrorCode, reason));
                return false;
            }
            return true;
        };
        return PenolithDocumentData_Zipped(thumbnail, writePackage, error);
    }

    // The engine is read through forced frames of the canvas, when there is one.
    std::unique_ptr<PenolithDocumentViewCanvas> canvas;
    if (penolithView_)
        canvas = std::make_unique<PenolithDocumentViewCanvas>(penolithView_);
    // The source holds a plain pointer into the canvas adapter, so the adapter is declared first
    // and outlives it.
    PenolithDocumentDataSource source{canvas ? canvas->engineCanvas() : nullptr, wrapper_, documentSize()};
    if (typeName == PSDType)
        return PenolithDocumentData_PSD(source);
    // Gets the address of loadedFormat_, so a flat save can change which format the drawing counts
    // as.
    return PenolithDocumentData_FlatImage(source, typeName, &loadedFormat_, error);
}
