// PenolithPaletteBrushTipButton: the brush picker's button of one brush
// size: a borderless 50 x 50 toggle button (the alternate picture while on)
// that also carries its tip in drags between palettes.
//
// Pasteboard types (text values): PenolithBrushTipFactoryPathType and
// PenolithBrushTipDevelopPathType hold a tip's preset file path dragged from
// a factory or a development palette, PenolithBrushTipIndexType the tip's
// index (its size, from 1) in decimal.
//
// Clicks: a press highlights the button, the release (wherever it is) ends
// the highlight and clicks it (the state flips, the action runs; the
// picker's action sets the final state). Drags of the mouse do nothing:
// nothing starts a tip drag by gesture; beginDraggingSession starts one.
//
// As a drag source the button writes `filePathType` (its path, when it has
// one) and the index type, allows a copy in every context, and hides the
// pointer while the drag runs. As a drop target it takes exactly one type,
// `acceptedFilePathType` (setting it registers the button): while a drag
// hovers it shows its border (`receivingDrag`); a drop of a path of that
// type goes to the drop delegate (brushTipDidDropInButton); a drop always
// reports success.
//
// Ownership: the drop delegate is borrowed (the picker, which owns the
// buttons through its views). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/DraggingSession.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"

#include <optional>
#include <string>
#include <vector>

extern const char* const PenolithBrushTipFactoryPathType; // "com.penolith.brushtip.factory.path"
extern const char* const PenolithBrushTipDevelopPathType; // "com.penolith.brushtip.develop.path"
extern const char* const PenolithBrushTipIndexType;       // "com.penolith.brushtip.index"

class PenolithPaletteBrushTipButton;

class PenolithPaletteBrushTipButtonDragDropDelegate {
public:
    virtual void brushTipDidDropInButton(PenolithPaletteBrushTipButton* button, const std::string& path) = 0;

protected:
    ~PenolithPaletteBrushTipButtonDragDropDelegate() = default;
};

class PenolithPaletteBrushTipButton final : public kit::Button, public kit::DraggingSource {
    FOUNDATION_CLASS(PenolithPaletteBrushTipButton)

    static constexpr double Side = 50.0;

    // Null when memory runs out.
    static foundation::Ref<PenolithPaletteBrushTipButton> make(kit::Rect frame = kit::RectMake(0, 0, Side, Side));

    kit::Size intrinsicContentSize() const { return kit::SizeMake(Side, Side); }

    long brushTipSize() const { return brushTipSize_; }
    void setBrushTipSize(long value) { brushTipSize_ = value; }
    long brushTipIndex() const { return brushTipIndex_; }
    void setBrushTipIndex(long value) { brushTipIndex_ = value; }
    const std::optional<std::string>& brushTipFilePath() const { return brushTipFilePath_; }
    void setBrushTipFilePath(std::optional<std::string> value) { brushTipFilePath_ = std::move(value); }
    const std::string& filePathType() const { return filePathType_; }
    void setFilePathType(std::string value) { filePathType_ = std::move(value); }
    const std::optional<std::string>& acceptedFilePathType() const { return acceptedFilePathType_; }
    void setAcceptedFilePathType(std::optional<std::string> value);
    std::vector<std::string> acceptableDraggedTypes() const;
    bool receivingDrag() const { return receivingDrag_; }
    void setReceivingDrag(bool value);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool value);
    PenolithPaletteBrushTipButtonDragDropDelegate* dropDelegate() const { return dropDelegate_; }
    void setDropDelegate(PenolithPaletteBrushTipButtonDragDropDelegate* delegate) { dropDelegate_ = delegate; }
    double deltaX() const { return deltaX_; }
    double deltaY() const { return deltaY_; }
    void setDeltaX(double value) { deltaX_ = value; }
    void setDeltaY(double value) { deltaY_ = value; }

    // Starts a drag of this tip (kit::DraggingSession_Begin); false when it
    // cannot start.
    bool beginDraggingSession(kit::Event* event);
    // The button as it shows now, drawn into a picture of its bounds size.
    foundation::Ref<kit::Image> imageRepresentation();
    // The pasteboard's data provider: writes the value of `type` into `item`.
    void provideDataForType(kit::PasteboardItem* item, const std::string& type);

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override {}
    void MouseUp(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

    // Drag source.
    int SourceOperationMaskForContext(kit::DraggingContext context) override;
    void DraggingSessionWillBegin() override;
    void DraggingSessionEnded(int operation) override;

    // Drop target.
    int DraggingEntered(kit::DraggingInfo* info) override;
    int DraggingUpdated(kit::DraggingInfo* info) override;
    void DraggingExited(kit::DraggingInfo* info) override;
    void DraggingEnded(kit::DraggingInfo* info) override;
    bool PrepareForDragOperation(kit::DraggingInfo* info) override;
    bool PerformDragOperation(kit::DraggingInfo* info) override;

private:
    explicit PenolithPaletteBrushTipButton(kit::Rect frame);

    long brushTipSize_ = 0;
    long brushTipIndex_ = 0;
    std::optional<std::string> brushTipFilePath_;
    std::string filePathType_;
    std::optional<std::string> acceptedFilePathType_;
    bool receivingDrag_ = false;
    bool highlighted_ = false;
    PenolithPaletteBrushTipButtonDragDropDelegate* dropDelegate_ = nullptr;
    double deltaX_ = 0.0;
    double deltaY_ = 0.0;
};
