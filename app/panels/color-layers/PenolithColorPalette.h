// PenolithColorPalette: the scrolling column of the colour palette window:
// one 40-point swatch (PenolithPaletteColorButton) per entry of the colour
// list, in list order from the top, and the eraser swatch below them.
//
// setup rebuilds the column from the list: the list is first written back
// (the writeBack hook: the document's colours and the user defaults), then
// the strip's swatches are replaced (other subviews stay). Swatch i (tag i)
// is 40 x 41 points with its top 40 x i - 1 points below the content's top
// (on the top for i = 0), so neighbours overlap by a point; the eraser
// swatch (tag n, the pattern "color.eraser", never in remove mode, the
// eraser action, no long press) follows at 40 x n - 1 (on the top when the
// list is empty). The content is 40 x 40 x (n + 1) points. Swatches keep
// their distance from the content's top when it is resized.
//
// Remove mode: a change is told to the delegate before it takes effect and
// reaches every colour swatch (not the eraser). It survives rebuilds.
//
// Colour drops: with a drop handler set the strip takes dragged colours
// (kit::DraggedTypeColor); the handler hears which swatch is under the
// pointer (its tag, the eraser's included; -1 for the empty part) and
// whether the drop is being offered (false) or performed (true).
//
// The list operations (the order, matching, adding, removing, the choice
// of the list) are not this view's: the list is given with setColors.
// Ownership: the strip owns its swatches; the delegate is borrowed; the
// actions are blocks standing for the target's methods. Main thread only.
#pragma once

#include "panels/color-layers/PenolithColorPaletteDelegate.h"
#include "panels/color-layers/PenolithPaletteColorButton.h"
#include "panels/tools/PenolithScrollView.h"

#include "documents/PaletteColor.h"

#include "foundation/Ref.h"

#include <functional>
#include <vector>

struct PenolithColorPaletteHooks {
    // The first step of every rebuild: the list goes back to the document
    // and the user defaults. Empty: nothing is written.
    std::function<void(const std::vector<PaletteColor>& colors)> writeBack;
};

class PenolithColorPalette : public PenolithScrollView {
    FOUNDATION_CLASS(PenolithColorPalette)

    static constexpr double SwatchPitch = 40.0;
    static constexpr double SwatchHeight = 41.0;

    // With awakeFromNib done. Null when memory runs out.
    static foundation::Ref<PenolithColorPalette> make(kit::Rect frame = kit::Rect{},
                                                      PenolithColorPaletteHooks hooks = {});

    void awakeFromNib() {}

    const std::vector<PaletteColor>& colors() const { return colors_; }
    // Keeps the list; setup shows it.
    void setColors(std::vector<PaletteColor> colors) { colors_ = std::move(colors); }

    void setAction(PenolithPaletteColorButton::Action block) { action = std::move(block); }
    void setEraserAction(PenolithPaletteColorButton::Action block) { eraserAction = std::move(block); }
    void setLongPressAction(PenolithPaletteColorButton::Action block) { longPressAction = std::move(block); }

    PenolithColorPaletteDelegate* paletteDelegate() const { return paletteDelegate_; }
    // Also the scroll view's delegate.
    void setPaletteDelegate(PenolithColorPaletteDelegate* delegate);

    void setup();
    bool removeMode() const { return removeMode_; }
    void setRemoveMode(bool on);
    // The swatch with that tag (0 to n, n the eraser); null otherwise.
    PenolithPaletteColorButton* buttonWithTag(long tag) const;
    // The strip never scrolls sideways.
    kit::Rect adjustScroll(kit::Rect proposed) const;

    using DropHandler = std::function<bool(kit::DraggingInfo* info, long tag, bool perform)>;
    // Empty: the strip takes no drops.
    void setDropHandler(DropHandler handler);
    // The tag of the swatch at `point` (the strip's coordinates); -1 none.
    long tagAtPoint(kit::Point point) const;
    int DraggingEntered(kit::DraggingInfo* info) override;
    bool PerformDragOperation(kit::DraggingInfo* info) override;

private:
    PenolithColorPalette(kit::Rect frame, PenolithColorPaletteHooks hooks)
        : PenolithScrollView(frame), hooks(std::move(hooks))
    {
    }
    void addSwatch(PenolithPaletteColorButton* swatch, long index);
    std::vector<PenolithPaletteColorButton*> swatches() const;

    PenolithColorPaletteHooks hooks;
    std::vector<PaletteColor> colors_;
    PenolithPaletteColorButton::Action action;
    PenolithPaletteColorButton::Action eraserAction;
    PenolithPaletteColorButton::Action longPressAction;
    PenolithColorPaletteDelegate* paletteDelegate_ = nullptr;
    bool removeMode_ = false;
    DropHandler dropHandler;
};
