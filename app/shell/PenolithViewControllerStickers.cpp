// PenolithViewController: the Edit commands on the drawing (copy and cut of
// the floating sticker or the selection), the image import, and the relay
// of colour choices to the colour mixer and the canvas.
#include "shell/PenolithViewController.h"

#include "panels/color-layers/PenolithMixColorView.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"
#include "kit/PasteboardImage.h"

using foundation::Ref;

namespace {

// The tools that do not paint with the colour: a colour picked while one of
// them is current brings the last drawing tool back.
bool ToolPaintsNoColor(const std::string& tool) { return tool == "cutter" || tool == "eraser" || tool == "smudge"; }

void WriteToGeneralPasteboard(kit::PasteboardItem* item)
{
    kit::Pasteboard* pasteboard = kit::Pasteboard::General();
    pasteboard->ClearContents();
    pasteboard->WriteItems({foundation::RetainRef(item)});
}

} // namespace

bool PenolithViewController::canCopy() const
{
    if (PEStickerExists())
        return true;
    return penolithView_ && penolithView_->selection();
}

// A lasso's sticker has no selection picture of its own (only a lifted
// layer gets one), yet cutting it is what the lasso is for.
bool PenolithViewController::canCut() const { return canCopy(); }

void PenolithViewController::copy()
{
    if (PEStickerExists()) {
        if (penolithView_) {
            penolithView_->PerformWithContext([this] { PEGetStickerPNG(this); });
            penolithView_->SetNeedsDisplay(true);
        } else {
            PEGetStickerPNG(this);
        }
        return;
    }
    kit::Image* selection = penolithView_ ? penolithView_->selection() : nullptr;
    if (!selection)
        return;
    Ref<kit::PasteboardItem> item = kit::PasteboardItem_MakeWithImage(selection);
    if (!item) {
        // The pasteboard keeps what it had rather than being emptied for
        // nothing.
        foundation::ConsoleLog("%s : the selection could not be encoded", "-[PenolithViewController copy]");
        return;
    }
    WriteToGeneralPasteboard(item.Get());
}

void PenolithViewController::onStickerPNGReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    auto* png = list ? foundation::As<foundation::Data>(list->FirstObject()) : nullptr;
    if (!png)
        return;
    Ref<kit::PasteboardItem> item = kit::PasteboardItem_MakeWithPNG(png);
    if (!item) {
        foundation::ConsoleLog("%s : the sticker's picture (%zu bytes) is no PNG", "-[PenolithViewController onStickerPNGReady:]",
                               png->Length());
        return;
    }
    WriteToGeneralPasteboard(item.Get());
}

void PenolithViewController::cut()
{
    copy();
    if (penolithView_)
        penolithView_->PerformWithContext([] { PERemoveSticker(); });
    else
        PERemoveSticker();
    if (penolithView_) {
        penolithView_->SetNeedsDisplay(true);
        // The forced draw runs the queued PNG request before the removal.
        penolithView_->markDocumentDirty();
    }
}

void PenolithViewController::startImportWithImage(kit::Image* image)
{
    if (penolithView_)
        penolithView_->startImportWithImage(image);
}

void PenolithViewController::setColor(kit::Color color)
{
    if (PenolithMixColorView* mix = hooks_.mixColorView ? hooks_.mixColorView() : nullptr) {
        if (mix->position() > PenolithMixColorView::positionMinimum()) {
            if (mix->position() < PenolithMixColorView::positionMaximum())
                mix->setPosition(PenolithMixColorView::positionMaximum());
            mix->setColor1(color);
        } else {
            mix->setColor0(color);
        }
    }
    if (penolithView_)
        penolithView_->setColor(color);
}

void PenolithViewController::paletteColorPicked(foundation::Object*, kit::Color color)
{
    if (ToolPaintsNoColor(store_->currentToolName())) {
        if (PEStickerExists()) {
            if (penolithView_)
                penolithView_->PerformWithContext([] { PEApplySticker(); });
            else
                PEApplySticker();
        }
        if (lastSelectedTool_)
            selectToolFromPalette(lastSelectedTool_);
    }
    setColor(color);
    wrapper_->setSelectedColor(color);
}

void PenolithViewController::colorPickerWillDismiss(PenolithColorPickerViewController*) {}

void PenolithViewController::colorPickerUpdatedWithColor(PenolithColorPickerViewController*, kit::Color color)
{
    setColor(color);
}

void PenolithViewController::colorPickerAcceptedWithColor(PenolithColorPickerViewController*, kit::Color) {}

void PenolithViewController::notifyColorChange()
{
    if (hooks_.setFillPatternPickerNeedsRefresh)
        hooks_.setFillPatternPickerNeedsRefresh();
    if (textEditorPresenter_ && textEditorPresenter_->isEditorOpen())
        textEditorPresenter_->editor()->setTextColor(textEditorColor());
}

void PenolithViewController::resetColors()
{
    if (hooks_.resetColorPalette)
        hooks_.resetColorPalette();
}

void PenolithViewController::swapLastColor(foundation::Object*)
{
    if (hooks_.swapLastColor)
        hooks_.swapLastColor();
}

foundation::Object* PenolithViewController::makeTouchBar() { return hooks_.touchBar ? hooks_.touchBar() : nullptr; }
