// Save, close, page layout and print: the save-as rule for drawings read
// from flat images and PSD files, the palettes hidden around every sheet,
// and the print operation of the flattened drawing.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentType.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PreviewExporter.h"
#include "documents/PenolithPackage.h"

#include "kit/Alert.h"
#include "kit/ImageView.h"

#include <vector>

namespace {

const char* const NativeDocumentType = "com.morvane.penolith";

// The forms that hold the whole drawing: saved in place.
bool IsNativeType(const std::string& type)
{
    return PenolithDocumentType_Equal(type, PenolithPackageType) ||
           PenolithDocumentType_Equal(type, PenolithPackageGlyphantaType) ||
           PenolithDocumentType_Equal(type, PenolithPackageZipType);
}

// The flat pictures: every layer is flattened into one.
bool IsFlatImageType(const std::string& type)
{
    // PSD is excluded by name because the image table behind PenolithDocumentType_ConformsToImage
    // lists it too.
    return !IsNativeType(type) && !PenolithDocumentType_Equal(type, PenolithDocumentPSDType) &&
           PenolithDocumentType_ConformsToImage(type);
}

// The words for the warning in ConfirmSaveToType; an image type without a name here reads "Saving
// as an image".
std::string ImageTypeName(const std::string& type)
{
    if (PenolithDocumentType_Equal(type, PenolithDocumentPNGType))
        return "PNG";
    if (PenolithDocumentType_Equal(type, PenolithDocumentJPEGType))
        return "JPEG";
    if (PenolithDocumentType_Equal(type, PenolithDocumentTIFFType))
        return "TIFF";
    return "an image";
}

} // namespace

// True once the drawing has more layers than its source format gave it. Format 1 allows two, so 2
// layers answer false and 3 true; format 2 allows one, so 2 layers already answer true. Without an
// engine the count is 0 and the answer false.
bool PenolithDocument::outgrewLoadedFormat() const
{
    uint64_t layers = wrapper_ ? wrapper_->numberOfLayers() : 0;
    return (loadedFormat_ == 1 && layers > 2) || (loadedFormat_ == 2 && layers > 1);
}

// A drawing read from, or last saved as, a flat image or a PSD file is saved
// as a native package unless the person chooses otherwise in the save panel:
// saving it in place would flatten its layers over the source.
std::string PenolithDocument::FileType() const
{
    std::string type = kit::Document::FileType();
    // A base type of "public.png" becomes the native type, while the zipped type is kept as long
    // as loadedFormat_ is 0. An empty type, as for a drawing never saved, is also passed through
    // unless loadedFormat_ is set.
    if (loadedFormat_ != 0 || (!type.empty() && !IsNativeType(type)))
        return NativeDocumentType;
    return type;
}

bool PenolithDocument::SaveNeedsPanel() const
{
    // Also for the save that the question before closing starts.
    std::string type = kit::Document::FileType();
    // Uses the platform's type, not this class's FileType, which would already have turned
    // "public.png" into the native type and hidden the need for a panel.
    return kit::Document::SaveNeedsPanel() || loadedFormat_ != 0 || (!type.empty() && !IsNativeType(type));
}

// The Glyphanta package counts as native when a drawing already has that type, but it is not
// offered here as a type to save to.
std::vector<std::string> PenolithDocument::WritableTypes() const
{
    return {PenolithPackageType,     PenolithPackageZipType,  PenolithDocumentPSDType,
            PenolithDocumentPNGType, PenolithDocumentJPEGType, PenolithDocumentTIFFType};
}

// Only a save that makes the picture the drawing's own file is warned of:
// an exported copy leaves the drawing as it is.
void PenolithDocument::ConfirmSaveToType(const std::string& typeName, const std::string&,
                                         kit::SaveOperation operation, std::function<void(bool proceed)> continuation)
{
    uint64_t layers = wrapper_ ? wrapper_->numberOfLayers() : 0;
    // With one layer or none there is nothing to flatten, so no question is asked. Each path
    // through this method calls the continuation once or hands it to the alert.
    if (operation == kit::SaveOperation::SaveTo || !IsFlatImageType(typeName) || layers <= 1) {
        continuation(true);
        return;
    }
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    // If the question cannot be asked the save is declined, so layers are not flattened without
    // consent.
    if (!alert) {
        continuation(false);
        return;
    }
    std::string kind = ImageTypeName(typeName);
    alert->SetMessageText("Saving as " + kind + " flattens the drawing's layers into one picture.");
    alert->SetInformativeText("The layers cannot be read back from the picture. Save as a Penolith drawing to keep "
                              "them.");
    // Added first on purpose: the completion below takes the first button's response as consent,
    // so swapping the two buttons would reverse the answer.
    alert->AddButtonWithTitle("Flatten and Save");
    alert->AddButtonWithTitle("Cancel");
    alert->BeginSheetModalForWindow(WindowForSheet(), [continuation](long response) {
        continuation(response == kit::AlertFirstButtonReturn);
    });
}

// Opens the bracket around one modal run: remembers whether the palettes were visible, hides them
// and keeps the caller's completion for endModalBracket. The visibility must be read before
// hiding, or it would always be recorded as false.
void PenolithDocument::beginModalBracket(Completion completion)
{
    modalPalettesWereVisible_ = palettesVisible_;
    if (modalPalettesWereVisible_)
        showPalettes(false);
    modalCompletion_ = std::move(completion);
    modalPending_ = true;
}

// Closes the bracket: passes the outcome to the caller, then shows the palettes again if they were
// visible. A close that goes ahead (isClose and flag both true) leaves them hidden, since the
// document is going away; a cancelled close brings them back.
void PenolithDocument::endModalBracket(kit::Document* document, bool flag, bool isClose)
{
    // The caller's completion may release the document, and members are still used after it.
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    // Run from a local copy, so the callable stays whole even if the member changes during the
    // call.
    Completion caller = modalCompletion_;
    if (modalPending_ && caller)
        caller(document, flag);
    if (modalPalettesWereVisible_ && (!isClose || !flag))
        showPalettes(true);
    modalPending_ = false;
    modalCompletion_ = nullptr;
}

void PenolithDocument::RunModalSavePanelForSaveOperation(kit::SaveOperation operation, Completion completion)
{
    // A panel opened inside a running bracket goes straight to the platform. A second bracket
    // would overwrite the outer completion and, finding the palettes already hidden, record them
    // as not visible, so they would not come back.
    if (modalPending_) {
        kit::Document::RunModalSavePanelForSaveOperation(operation, std::move(completion));
        return;
    }
    beginModalBracket(std::move(completion));
    // Held by the completion, so the document lives until the sheet has ended.
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    kit::Document::RunModalSavePanelForSaveOperation(
        operation, [keep](kit::Document* document, bool saved) { keep->endModalBracket(document, saved, false); });
}

// The flag that comes back says whether to close. Passing true for isClose lets endModalBracket
// tell an agreed close from a finished save, after which the palettes return.
void PenolithDocument::CanCloseDocument(Completion completion)
{
    if (modalPending_) {
        kit::Document::CanCloseDocument(std::move(completion));
        return;
    }
    beginModalBracket(std::move(completion));
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    kit::Document::CanCloseDocument(
        [keep](kit::Document* document, bool shouldClose) { keep->endModalBracket(document, shouldClose, true); });
}

void PenolithDocument::RunModalPageLayoutWithPrintInfo(kit::PrintInfo* info, Completion completion)
{
    if (modalPending_) {
        kit::Document::RunModalPageLayoutWithPrintInfo(info, std::move(completion));
        return;
    }
    beginModalBracket(std::move(completion));
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    kit::Document::RunModalPageLayoutWithPrintInfo(
        info, [keep](kit::Document* document, bool accepted) { keep->endModalBracket(document, accepted, false); });
}

void PenolithDocument::RunModalPrintOperation(kit::PrintOperation* operation, Completion completion)
{
    if (modalPending_) {
        kit::Document::RunModalPrintOperation(operation, std::move(completion));
        return;
    }
    beginModalBracket(std::move(completion));
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    kit::Document::RunModalPrintOperation(
        operation, [keep](kit::Document* document, bool printed) { keep->endModalBracket(document, printed, false); });
}

// Flattens the drawing into an image view of the document's size and prints that view. The
// exporter takes whole numbers, so any fraction in the size is dropped for it. Null when there is
// no view or no print info.
foundation::Ref<kit::PrintOperation> PenolithDocument::PrintOperationWithSettings(const foundation::Dictionary* settings,
                                                                                  kit::Error*)
{
    kit::Size size = documentSize();
    foundation::Ref<PreviewExporter> exporter = PreviewExporter::exporterWithPenolithView(
        penolithView_, static_cast<int64_t>(size.width), static_cast<int64_t>(size.height));
    foundation::Ref<kit::ImageView> imageView =
        foundation::MakeRef<kit::ImageView>(kit::RectMake(0, 0, size.width, size.height));
    if (imageView && exporter)
        imageView->SetImage(exporter->resultImage());

    kit::PrintInfo* info = GetPrintInfo();
    if (!imageView || !info)
        return nullptr;
    // The given settings go in first, so the zero margins, centring and fitting set below win over
    // any values they carry.
    info->AddSettings(settings);
    info->SetLeftMargin(0);
    info->SetRightMargin(0);
    info->SetTopMargin(0);
    info->SetBottomMargin(0);
    info->SetHorizontallyCentered(true);
    info->SetVerticallyCentered(true);
    info->SetHorizontalPagination(kit::PrintingPagination::Fit);
    info->SetVerticalPagination(kit::PrintingPagination::Fit);

    foundation::Ref<kit::PrintOperation> operation = kit::PrintOperation::Make(imageView.Get(), info);
    // Combined with the options already set, so the panel's defaults are kept and these are added.
    if (operation)
        operation->SetPanelOptions(operation->PanelOptions() | kit::PrintPanelShowsCopies |
                                   kit::PrintPanelShowsPageRange | kit::PrintPanelShowsPaperSize |
                                   kit::PrintPanelShowsOrientation | kit::PrintPanelShowsScaling);
    return operation;
}
