// PenolithBrushPickerStackView: the brush picker's row of tip buttons (a
// horizontal stack, 1 point between the buttons) and the drop target for
// tips dragged over it.
//
// It takes drags carrying a factory or development tip path
// (PenolithPaletteBrushTipButton.h's types, and the index type). While one
// moves over the row a separator (a black layer-backed view 1 point wide,
// 0.8 of the row's height) stands at the drop position: the pointer's x in
// the row divided by 50 (one slot per button), rounded half away from zero;
// none before the first or after the last button. `separatorIndex` is that
// position + 1 as of the last move. The path type is the factory path's when
// the drag has one, else the development path's; a drag with neither, or
// whose index (the integer value of the index text) is 0, is refused. The
// drop delegate answers the operation for a drag (draggingUpdatedInStackView)
// and takes the drop (brushTipDidDropWithPath).
//
// Ownership: the drop delegate is borrowed (the picker). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/StackView.h"

#include <optional>
#include <string>
#include <vector>

class PenolithBrushPickerStackView;

class PenolithBrushPickerStackViewDragDropDelegate {
public:
    virtual void brushTipDidDropWithPath(const std::string& path, const std::string& pathType, long index) = 0;
    virtual int draggingUpdatedInStackView(PenolithBrushPickerStackView* stackView, const std::string& path,
                                           const std::string& pathType, long index) = 0;

protected:
    ~PenolithBrushPickerStackViewDragDropDelegate() = default;
};

// The integer value of a text as the platform reads it: leading blanks, an
// optional sign and the digits that follow; 0 when there are none; clamped
// to the long range.
long PenolithBrushPickerStackView_IntegerValue(const std::string& text);

class PenolithBrushPickerStackView final : public kit::StackView {
    FOUNDATION_CLASS(PenolithBrushPickerStackView)

    static constexpr double SlotWidth = 50.0;

    // As loaded from the interface file: separator made, spacing 1,
    // registered for the three types. Null when memory runs out.
    static foundation::Ref<PenolithBrushPickerStackView> make(kit::Rect frame);

    kit::View* separatorView() const { return separator_.Get(); }
    long lastSeparatorIndex() const { return lastSeparatorIndex_; }
    long separatorIndex() const { return lastSeparatorIndex_; }
    bool receivingDrag() const { return receivingDrag_; }
    void setReceivingDrag(bool value);
    PenolithBrushPickerStackViewDragDropDelegate* dropDelegate() const { return dropDelegate_; }
    void setDropDelegate(PenolithBrushPickerStackViewDragDropDelegate* delegate) { dropDelegate_ = delegate; }
    std::vector<std::string> acceptableDraggedTypes() const;

    void showSeparator(bool show);
    // Moves the separator for a pointer at `pointInStack` (the row's
    // coordinates).
    void moveSeparatorTo(kit::Point pointInStack);

    int DraggingEntered(kit::DraggingInfo* info) override;
    int DraggingUpdated(kit::DraggingInfo* info) override;
    void DraggingExited(kit::DraggingInfo* info) override;
    void DraggingEnded(kit::DraggingInfo* info) override;
    bool PrepareForDragOperation(kit::DraggingInfo* info) override;
    bool PerformDragOperation(kit::DraggingInfo* info) override;

private:
    explicit PenolithBrushPickerStackView(kit::Rect frame) : kit::StackView(frame) {}
    void removeSeparator();
    // The drag's path type, path and index; nothing without a path type.
    struct DraggedTip {
        std::string pathType;
        std::optional<std::string> path;
        long index = 0;
    };
    std::optional<DraggedTip> draggedTip(kit::DraggingInfo* info) const;

    foundation::Ref<kit::View> separator_;
    long lastSeparatorIndex_ = 0;
    bool receivingDrag_ = false;
    PenolithBrushPickerStackViewDragDropDelegate* dropDelegate_ = nullptr;
};
