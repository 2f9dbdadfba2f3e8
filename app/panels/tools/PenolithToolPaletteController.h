// PenolithToolPaletteController: slides the document window's tool palette
// in and out and sets the selected tool's row 20 points out.
//
// The interface file gives it the constraint that places the whole palette
// (`paletteHConstraint`: -31 visible, -185 hidden) and the 14 row
// constraints (0 for a row, 20 for the selected one). `setup` puts the rows
// in their fixed order, each with the tag of the button in that row:
//   row  0 criterium 7    1 rotring 43     2 penInk 35    3 penPaint 37
//        4 crayon 4       5 paintLarge 27  6 paintFine 24 7 airbrush 1
//        8 lettraset -1   9 eraser 14     10 smudge 51   11 ink 23
//       12 cutter 25     13 ruler 26
// `toggleTool:` shows one button selected and the last one not; a button
// whose tag is in no row keeps its place, logs a warning and still changes
// its state. `visible` is YES when made; `setVisible` with the current value
// does nothing.
//
// The platform animates these changes; here they are applied at once.
// Ownership: the constraints and the row tables are owned; the buttons and
// the palette's parent view are borrowed (the window's views own them).
// Main thread only.
#pragma once

#include "panels/tools/PenolithLayoutConstraint.h"
#include "panels/tools/PenolithPaletteToolButton.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <array>
#include <cstddef>
#include <vector>

class PenolithToolPaletteController : public foundation::Object {
    FOUNDATION_CLASS(PenolithToolPaletteController)

    static constexpr size_t RowCount = 14;
    static constexpr double VisibleConstant = -31.0;
    static constexpr double HiddenConstant = -185.0;
    static constexpr double SelectedRowConstant = 20.0;
    // The button tag of each row, in row order.
    static const std::array<long, RowCount>& RowTags();

    // Null when memory runs out. `visible` starts YES.
    static foundation::Ref<PenolithToolPaletteController> make();

    // Outlets (set by the interface file before `setup`).
    PenolithLayoutConstraint* paletteHConstraint() const { return paletteHConstraint_.Get(); }
    void setPaletteHConstraint(PenolithLayoutConstraint* constraint);
    // Row `row`'s constraint (row < RowCount).
    void setRowConstraint(size_t row, PenolithLayoutConstraint* constraint);

    // Fills the row tables from the outlets.
    void setup();
    const std::vector<foundation::Ref<PenolithLayoutConstraint>>& toolsHConstraints() const { return toolsHConstraints_; }
    const std::vector<long>& toolsHConstraintsTagToIndexTable() const { return tagTable; }

    bool isVisible() const { return visible; }
    void setVisible(bool value);
    void togglePalette();
    void togglePalette(bool animated);

    void toggleTool(PenolithPaletteToolButton* button);
    void togglePaletteButton(PenolithPaletteToolButton* button, bool selected);
    PenolithPaletteToolButton* lastSelectedPaletteToolButton() const { return lastSelected; }

protected:
    PenolithToolPaletteController() = default;
    ~PenolithToolPaletteController() override = default;

private:
    bool visible = true;
    foundation::Ref<PenolithLayoutConstraint> paletteHConstraint_;
    std::array<foundation::Ref<PenolithLayoutConstraint>, RowCount> rowOutlets;
    std::vector<foundation::Ref<PenolithLayoutConstraint>> toolsHConstraints_;
    std::vector<long> tagTable;
    PenolithPaletteToolButton* lastSelected = nullptr; // borrowed
};
