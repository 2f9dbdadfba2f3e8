/*
 * Moves a palette and its tool rows by writing constants into layout constraints. The outlets are
 * set first, then setup copies them into a table that runs parallel to the tag table, and a
 * button's tag finds its row by position. toggleTool keeps one button selected by clearing the
 * last one before it marks the new one.
 */
#include "panels/tools/PenolithToolPaletteController.h"

#include "foundation/ConsoleLog.h"

#include <new>

const foundation::Class* PenolithToolPaletteController::StaticClass()
{
    static const foundation::Class type("PenolithToolPaletteController", foundation::Object::StaticClass(), {});
    return &type;
}

const std::array<long, PenolithToolPaletteController::RowCount>& PenolithToolPaletteController::RowTags()
{
    // The position is the row number, so this order must match the row numbers given to
    // setRowConstraint.
    static const std::array<long, RowCount> tags = {7, 43, 35, 37, 4, 27, 24, 1, -1, 14, 51, 23, 25, 26};
    return tags;
}

foundation::Ref<PenolithToolPaletteController> PenolithToolPaletteController::make()
{
    return foundation::Ref<PenolithToolPaletteController>::Adopt(new (std::nothrow) PenolithToolPaletteController());
}

void PenolithToolPaletteController::setPaletteHConstraint(PenolithLayoutConstraint* constraint)
{
    paletteHConstraint_ = foundation::RetainRef(constraint);
}

void PenolithToolPaletteController::setRowConstraint(size_t row, PenolithLayoutConstraint* constraint)
{
    if (row < RowCount)
        rowOutlets[row] = foundation::RetainRef(constraint);
}

void PenolithToolPaletteController::setup()
{
    // The references are copied, so an outlet changed later takes effect only after another setup,
    // which replaces both tables.
    toolsHConstraints_.assign(rowOutlets.begin(), rowOutlets.end());
    tagTable.assign(RowTags().begin(), RowTags().end());
}

void PenolithToolPaletteController::setVisible(bool value)
{
    if (value != visible)
        togglePalette(false);
}

void PenolithToolPaletteController::togglePalette() { togglePalette(true); }

void PenolithToolPaletteController::togglePalette(bool animated)
{
    // The platform would animate the slide; the change is applied at once.
    (void)animated;
    visible = !visible;
    if (paletteHConstraint_)
        paletteHConstraint_->setConstant(visible ? VisibleConstant : HiddenConstant);
}

void PenolithToolPaletteController::toggleTool(PenolithPaletteToolButton* button)
{
    // Choosing the selected button again applies its state once more; it does not deselect it.
    if (button == lastSelected) {
        togglePaletteButton(button, true);
        return;
    }
    if (lastSelected)
        togglePaletteButton(lastSelected, false);
    togglePaletteButton(button, true);
    // A null button ends with nothing selected, since togglePaletteButton ignores null.
    lastSelected = button;
}

void PenolithToolPaletteController::togglePaletteButton(PenolithPaletteToolButton* button, bool selected)
{
    if (!button)
        return;
    button->setSelected(selected);
    for (size_t row = 0; row < tagTable.size(); ++row) {
        if (tagTable[row] != button->Tag())
            continue;
        // A known tag whose row has no constraint ends here without a warning. Before setup the
        // tag table is empty, so every button reaches the warning.
        if (row < toolsHConstraints_.size() && toolsHConstraints_[row])
            toolsHConstraints_[row]->setConstant(selected ? SelectedRowConstant : 0.0);
        return;
    }
    foundation::ConsoleLog("%s : WARNING : button tag out of bounds : %ld (max : %lu)",
                           "-[PenolithToolPaletteController togglePaletteButton:selected:]", button->Tag(),
                           static_cast<unsigned long>(RowCount));
}
