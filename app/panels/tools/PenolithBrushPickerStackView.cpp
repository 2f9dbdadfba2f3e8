/*
 * Shows brush tips as a row of slots and marks the place of a drop with a thin separator between
 * them. Each drag update moves the separator and then asks the drop delegate which operation it
 * allows. A drop hands the tip's path, type and index to the delegate; the row itself does not
 * rearrange its tips. Leaving or ending the drag takes the separator out and resets the highlight.
 */
#include "panels/tools/PenolithBrushPickerStackView.h"

#include "panels/tools/PenolithPaletteBrushTipButton.h"

#include "kit/Color.h"
#include "kit/DraggingInfo.h"
#include "kit/DraggingSession.h"
#include "kit/Layer.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <new>

using foundation::Ref;

// Reads leading spaces, one sign and digits up to the first other character: " -12ab" gives -12
// and "abc" gives 0.
long PenolithBrushPickerStackView_IntegerValue(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. With a 64-bit long,
        // 922337203685477580 followed by 7 still fits, while a following 8 returns the limit.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

const foundation::Class* PenolithBrushPickerStackView::StaticClass()
{
    static const foundation::Class type("PenolithBrushPickerStackView", kit::StackView::StaticClass(), {});
    return &type;
}

Ref<PenolithBrushPickerStackView> PenolithBrushPickerStackView::make(kit::Rect frame)
{
    Ref<PenolithBrushPickerStackView> stack =
        Ref<PenolithBrushPickerStackView>::Adopt(new (std::nothrow) PenolithBrushPickerStackView(frame));
    if (!stack)
        return nullptr;
    stack->separator_ = foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, 1, frame.size.height)));
    if (!stack->separator_)
        return nullptr;
    // The layer has to exist before showSeparator, which colours it and does nothing without one.
    stack->separator_->SetWantsLayer(true);
    stack->showSeparator(true);
    stack->SetSpacing(1.0);
    stack->RegisterForDraggedTypeNames(stack->acceptableDraggedTypes());
    return stack;
}

std::vector<std::string> PenolithBrushPickerStackView::acceptableDraggedTypes() const
{
    return {PenolithBrushTipFactoryPathType, PenolithBrushTipDevelopPathType, PenolithBrushTipIndexType};
}

void PenolithBrushPickerStackView::setReceivingDrag(bool value)
{
    receivingDrag_ = value;
    SetNeedsDisplay(true);
}

void PenolithBrushPickerStackView::showSeparator(bool show)
{
    if (kit::Layer* layer = separator_ ? separator_->GetLayer() : nullptr)
        layer->SetBackgroundColor(show ? kit::Color_MakeWhite(0.0) : kit::Color_Clear());
}

void PenolithBrushPickerStackView::removeSeparator()
{
    long at = IndexOfArrangedSubview(separator_.Get());
    if (at < 0)
        return;
    // Gives the left neighbour back the normal gap that moveSeparatorTo set to 0. Done before the
    // removal, while the index is still valid.
    if (at > 0)
        SetCustomSpacing(1.0, ArrangedSubviews()[static_cast<size_t>(at - 1)].Get());
    RemoveArrangedSubview(separator_.Get());
}

void PenolithBrushPickerStackView::moveSeparatorTo(kit::Point pointInStack)
{
    const double nearest = std::round(pointInStack.x / SlotWidth); // halves away from zero
    // Casting a non-finite or huge number to long would be undefined, so these become -1, a place
    // outside the row.
    const long position = std::isfinite(nearest) && std::fabs(nearest) < 1e9 ? static_cast<long>(nearest) : -1;
    // A separator out of the row has no position (a drop at -1 still moves).
    const long current = IndexOfArrangedSubview(separator_.Get());
    if (current >= 0 && position == current)
        return;
    // Counted from one and recorded even when no separator is shown: position 3 is kept as 4.
    lastSeparatorIndex_ = position + 1;
    removeSeparator();
    // Counted after the removal, so the separator is not taken for a tip. With five tips,
    // positions 1 to 4 show it and both ends do not.
    const long count = static_cast<long>(ArrangedSubviews().size());
    if (position <= 0 || position >= count)
        return;
    InsertArrangedSubview(separator_.Get(), static_cast<size_t>(position));
    SetHeightFraction(separator_.Get(), 0.8);
    // The line is 1 wide and replaces the usual gap of 1, so the tips beside it need no extra
    // room.
    SetCustomSpacing(0.0, separator_.Get());
    SetCustomSpacing(0.0, ArrangedSubviews()[static_cast<size_t>(position - 1)].Get());
}

std::optional<PenolithBrushPickerStackView::DraggedTip> PenolithBrushPickerStackView::draggedTip(
    kit::DraggingInfo* info) const
{
    if (!info)
        return std::nullopt;
    DraggedTip tip;
    std::string text;
    // The factory type wins when both path types are present. Without either there is no tip, even
    // if an index was sent.
    if (info->StringForType(PenolithBrushTipFactoryPathType, &text))
        tip.pathType = PenolithBrushTipFactoryPathType;
    else if (info->StringForType(PenolithBrushTipDevelopPathType, &text))
        tip.pathType = PenolithBrushTipDevelopPathType;
    else
        return std::nullopt;
    tip.path = text;
    std::string index;
    if (info->StringForType(PenolithBrushTipIndexType, &index))
        tip.index = PenolithBrushPickerStackView_IntegerValue(index);
    return tip;
}

int PenolithBrushPickerStackView::DraggingEntered(kit::DraggingInfo*)
{
    setReceivingDrag(true);
    kit::Cursor_SetHidden(false);
    return kit::DragOperationMaskCopy;
}

int PenolithBrushPickerStackView::DraggingUpdated(kit::DraggingInfo* info)
{
    if (!info)
        return kit::DragOperationMaskNone;
    moveSeparatorTo(ConvertPointFromView(info->DraggingLocation(), nullptr));
    std::optional<DraggedTip> tip = draggedTip(info);
    // An index of 0, which text without digits also gives, is refused, though the separator has
    // already moved.
    if (!tip || !tip->path || !dropDelegate_ || tip->index == 0)
        return kit::DragOperationMaskNone;
    return dropDelegate_->draggingUpdatedInStackView(this, *tip->path, tip->pathType, tip->index);
}

void PenolithBrushPickerStackView::DraggingExited(kit::DraggingInfo*)
{
    removeSeparator();
    kit::Cursor_SetHidden(true);
    setReceivingDrag(false);
}

void PenolithBrushPickerStackView::DraggingEnded(kit::DraggingInfo*)
{
    // Does nothing if the separator is already out of the row. Unlike DraggingExited, the end of a
    // drag shows the cursor again.
    removeSeparator();
    kit::Cursor_SetHidden(false);
    setReceivingDrag(false);
}

bool PenolithBrushPickerStackView::PrepareForDragOperation(kit::DraggingInfo*) { return true; }

bool PenolithBrushPickerStackView::PerformDragOperation(kit::DraggingInfo* info)
{
    std::optional<DraggedTip> tip = draggedTip(info);
    if (!tip)
        return false;
    // Without a delegate the drop still counts as accepted, but nothing is done with the tip.
    if (dropDelegate_)
        dropDelegate_->brushTipDidDropWithPath(tip->path.value_or(std::string()), tip->pathType, tip->index);
    return true;
}
