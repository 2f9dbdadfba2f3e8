/*
 * Implements a toggle button that is at once a click target, a drag source and a drop target.
 * Mouse events drive the highlight and the click; beginDraggingSession packs the path and index
 * into a pasteboard item together with a picture of the button. On the receiving side, the
 * dragging callbacks switch the border and the pointer, and a drop hands its path to the delegate.
 * The accepted type has to be set before drops can deliver anything.
 */
#include "panels/tools/PenolithPaletteBrushTipButton.h"

#include "kit/BitmapContext.h"
#include "kit/DraggingInfo.h"
#include "kit/GraphicsContext.h"

#include <QPainter>

#include <cmath>
#include <new>

using foundation::Ref;

const char* const PenolithBrushTipFactoryPathType = "com.penolith.brushtip.factory.path";
const char* const PenolithBrushTipDevelopPathType = "com.penolith.brushtip.develop.path";
const char* const PenolithBrushTipIndexType = "com.penolith.brushtip.index";

const foundation::Class* PenolithPaletteBrushTipButton::StaticClass()
{
    static const foundation::Class type("PenolithPaletteBrushTipButton", kit::Button::StaticClass(), {});
    return &type;
}

PenolithPaletteBrushTipButton::PenolithPaletteBrushTipButton(kit::Rect frame) : kit::Button(frame)
{
    SetBordered(false);
    SetButtonType(kit::ButtonType::Toggle);
}

Ref<PenolithPaletteBrushTipButton> PenolithPaletteBrushTipButton::make(kit::Rect frame)
{
    return Ref<PenolithPaletteBrushTipButton>::Adopt(new (std::nothrow) PenolithPaletteBrushTipButton(frame));
}

void PenolithPaletteBrushTipButton::setAcceptedFilePathType(std::optional<std::string> value)
{
    acceptedFilePathType_ = std::move(value);
    // Registers again on each change; an unset type gives an empty list.
    RegisterForDraggedTypeNames(acceptableDraggedTypes());
}

std::vector<std::string> PenolithPaletteBrushTipButton::acceptableDraggedTypes() const
{
    if (!acceptedFilePathType_)
        return {};
    return {*acceptedFilePathType_};
}

void PenolithPaletteBrushTipButton::setReceivingDrag(bool value)
{
    receivingDrag_ = value;
    // The constructor turns the border off, so showing it marks the button as the current drop
    // target.
    SetBordered(value);
    SetNeedsDisplay(true);
}

void PenolithPaletteBrushTipButton::setHighlighted(bool value)
{
    if (highlighted_ == value)
        return;
    highlighted_ = value;
    SetNeedsDisplay(true);
}

// --- Clicks ----------------------------------------------------------------------

void PenolithPaletteBrushTipButton::MouseDown(kit::Event*)
{
    deltaX_ = 0.0;
    deltaY_ = 0.0;
    setHighlighted(true);
}

void PenolithPaletteBrushTipButton::MouseUp(kit::Event*)
{
    deltaX_ = 0.0;
    deltaY_ = 0.0;
    setHighlighted(false);
    // The highlight is cleared first, so the action already finds the button unpressed.
    PerformClick();
}

void PenolithPaletteBrushTipButton::DrawRect(kit::Rect dirtyRect)
{
    kit::Button::DrawRect(dirtyRect);
    if (!highlighted_)
        return;
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    // The pressed look: the tip darkened a little.
    kit::Rect bounds = Bounds();
    // Black at alpha 40 of 255, about 16 %, so the tip stays visible underneath.
    painter->fillRect(QRectF(0, 0, bounds.size.width, bounds.size.height), QColor(0, 0, 0, 40));
}

// --- Drag source -------------------------------------------------------------------

void PenolithPaletteBrushTipButton::provideDataForType(kit::PasteboardItem* item, const std::string& type)
{
    if (!item)
        return;
    // Both path types carry the same stored path; the type alone tells the receiver which kind of
    // palette it came from. Without a path nothing is written, and neither is it for an unknown
    // type.
    if (type == PenolithBrushTipFactoryPathType || type == PenolithBrushTipDevelopPathType) {
        if (brushTipFilePath_)
            item->SetStringForType(*brushTipFilePath_, type);
    } else if (type == PenolithBrushTipIndexType) {
        item->SetStringForType(std::to_string(brushTipIndex_), type);
    }
}

Ref<kit::Image> PenolithPaletteBrushTipButton::imageRepresentation()
{
    kit::Rect bounds = Bounds();
    // Rounded up so that fractional bounds still fit: a width of 49.5 needs a bitmap 50 wide,
    // while the finished image is given the exact bounds size.
    int width = static_cast<int>(std::ceil(bounds.size.width));
    int height = static_cast<int>(std::ceil(bounds.size.height));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    if (!bitmap)
        return nullptr;
    // Makes the bitmap the current context, which is where DrawRect looks for its target. The pop
    // below must match this push, or later drawing would still go to the bitmap.
    kit::GraphicsContext_Push(bitmap->Context());
    DrawForPeer(bounds);
    kit::GraphicsContext_Pop();
    return bitmap->MakeImage(bounds.size);
}

bool PenolithPaletteBrushTipButton::beginDraggingSession(kit::Event* event)
{
    // Cleared before the picture is made, so the dragged image lacks the pressed darkening.
    setHighlighted(false);
    Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    if (!item)
        return false;
    // filePathType_ selects the path type to write; if it is neither of the two known ones, the
    // item carries the index alone.
    provideDataForType(item.Get(), filePathType_);
    provideDataForType(item.Get(), PenolithBrushTipIndexType);
    kit::DraggingItem dragged;
    dragged.item = item;
    // A press or release zeroes both offsets, so the frame starts at the origin unless setDeltaX
    // or setDeltaY was called since.
    dragged.draggingFrame = kit::RectMake(deltaX_, deltaY_, Bounds().size.width, Bounds().size.height);
    dragged.contents = imageRepresentation();
    return kit::DraggingSession_Begin(this, event, {dragged}, this);
}

int PenolithPaletteBrushTipButton::SourceOperationMaskForContext(kit::DraggingContext)
{
    return kit::DragOperationMaskCopy;
}

void PenolithPaletteBrushTipButton::DraggingSessionWillBegin() { kit::Cursor_SetHidden(true); }

void PenolithPaletteBrushTipButton::DraggingSessionEnded(int) { kit::Cursor_SetHidden(false); }

// --- Drop target -------------------------------------------------------------------

int PenolithPaletteBrushTipButton::DraggingEntered(kit::DraggingInfo*)
{
    setReceivingDrag(true);
    // The source hides the pointer for the length of the drag; it is shown while over this button
    // and hidden again on exit.
    kit::Cursor_SetHidden(false);
    return kit::DragOperationMaskCopy;
}

int PenolithPaletteBrushTipButton::DraggingUpdated(kit::DraggingInfo*) { return kit::DragOperationMaskCopy; }

void PenolithPaletteBrushTipButton::DraggingExited(kit::DraggingInfo*)
{
    setReceivingDrag(false);
    kit::Cursor_SetHidden(true);
}

void PenolithPaletteBrushTipButton::DraggingEnded(kit::DraggingInfo*)
{
    // The drag is over, so the pointer is shown here, unlike in DraggingExited, where the drag
    // goes on.
    kit::Cursor_SetHidden(false);
    setReceivingDrag(false);
}

bool PenolithPaletteBrushTipButton::PrepareForDragOperation(kit::DraggingInfo*) { return true; }

bool PenolithPaletteBrushTipButton::PerformDragOperation(kit::DraggingInfo* info)
{
    std::string path;
    // The accepted type is tested before it is dereferenced, and the delegate is called when the
    // pasteboard really yields a string of that type.
    if (info && acceptedFilePathType_ && info->StringForType(*acceptedFilePathType_, &path) && dropDelegate_)
        dropDelegate_->brushTipDidDropInButton(this, path);
    return true;
}
