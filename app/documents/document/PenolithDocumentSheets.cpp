// Save, close, page layout and print: the save-as rule for drawings read
// from flat images and PSD files, the palettes hidden around every sheet,
// and the print operation of the flattened drawing.
#include "documents/document/PenolithDocument.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PreviewExporter.h"

#include "kit/ImageView.h"

namespace {

const char* const NativeDocumentType = "com.morvane.penolith";

} // namespace

bool PenolithDocument::outgrewLoadedFormat() const
{
    uint64_t layers = wrapper_ ? wrapper_->numberOfLayers() : 0;
    return (loadedFormat_ == 1 && layers > 2) || (loadedFormat_ == 2 && layers > 1);
}

std::string PenolithDocument::FileType() const
{
    if (outgrewLoadedFormat())
        return NativeDocumentType;
    return kit::Document::FileType();
}

bool PenolithDocument::SaveNeedsPanel() const
{
    // Also for the save that the question before closing starts: an image
    // file may not be overwritten by a package of the same name.
    return kit::Document::SaveNeedsPanel() || outgrewLoadedFormat() || loadedFormat_ == 3;
}

void PenolithDocument::beginModalBracket(Completion completion)
{
    modalPalettesWereVisible_ = palettesVisible_;
    if (modalPalettesWereVisible_)
        showPalettes(false);
    modalCompletion_ = std::move(completion);
    modalPending_ = true;
}

void PenolithDocument::endModalBracket(kit::Document* document, bool flag, bool isClose)
{
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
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
    if (modalPending_) {
        kit::Document::RunModalSavePanelForSaveOperation(operation, std::move(completion));
        return;
    }
    beginModalBracket(std::move(completion));
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    kit::Document::RunModalSavePanelForSaveOperation(
        operation, [keep](kit::Document* document, bool saved) { keep->endModalBracket(document, saved, false); });
}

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
    if (operation)
        operation->SetPanelOptions(operation->PanelOptions() | kit::PrintPanelShowsCopies |
                                   kit::PrintPanelShowsPageRange | kit::PrintPanelShowsPaperSize |
                                   kit::PrintPanelShowsOrientation | kit::PrintPanelShowsScaling);
    return operation;
}
