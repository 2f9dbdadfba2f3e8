#include "acceptance/MenuTable.h"

#include <cstring>

namespace acceptance {

// Every item the menu bar shows over a new document, in the menu's order.
// An item whose title changes with the state lists its titles as "A|B".
// To add a scenario, put its "Suite.Test" name in place of "pending: ...".
const std::vector<MenuTableEntry>& MenuTable()
{
    static const std::vector<MenuTableEntry> table = {
        {"File/New", "Prompt/EveryAnswer.NewOverAnEditedDocument/DontSave"},
        {"File/Open...", "pending: lifecycle"},
        {"File/Close", "pending: lifecycle"},
        {"File/Save...", "pending: docsave"},
        {"File/Save As...", "pending: docsave"},
        {"File/Revert to Saved", "pending: docsave"},
        {"File/Export...", "pending: docsave"},
        {"File/Export As/JPEG Image...", "pending: docsave"},
        {"File/Export As/PNG Image...", "pending: docsave"},
        {"File/Export As/Photoshop Document...", "pending: docsave"},
        {"File/Export As/Layers as Images...", "pending: docsave"},
        {"File/Import Photo...", "pending: docsave"},
        {"File/Page Setup...", "pending: docsave"},
        {"File/Print...", "pending: docsave"},
        {"File/Quit Penolith", "pending: lifecycle"},

        {"Edit/Undo", "Through/UndoAndRedo.RestoreTheExactPixelsOfEachStroke/Menu"},
        {"Edit/Redo", "Through/UndoAndRedo.RestoreTheExactPixelsOfEachStroke/Menu"},
        {"Edit/Cut", "pending: toolwiring"},
        {"Edit/Copy", "pending: toolwiring"},
        {"Edit/Paste", "pending: toolwiring"},

        {"Layer/Duplicate Layer", "pending: panels"},
        {"Layer/Delete Layer", "pending: panels"},
        {"Layer/Hide|Show", "pending: panels"},
        {"Layer/Erase Layer", "pending: panels"},
        {"Layer/Transform Layer", "pending: panels"},
        {"Layer/Merge Down", "pending: panels"},
        {"Layer/Lock transparency", "pending: panels"},
        {"Layer/Flip Horizontal", "pending: panels"},
        {"Layer/Flip Vertical", "pending: panels"},
        {"Layer/Blend Mode/Normal", "pending: panels"},
        {"Layer/Blend Mode/Multiply", "pending: panels"},
        {"Layer/Blend Mode/Screen", "pending: panels"},
        {"Layer/Blend Mode/Lighten", "pending: panels"},
        {"Layer/Blend Mode/Darken", "pending: panels"},
        {"Layer/Blend Mode/ColorBurn", "pending: panels"},
        {"Layer/Blend Mode/LinearBurn", "pending: panels"},
        {"Layer/Blend Mode/ColorDodge", "pending: panels"},
        {"Layer/Blend Mode/LinearDodge", "pending: panels"},
        {"Layer/Blend Mode/Overlay", "pending: panels"},
        {"Layer/Blend Mode/SoftLight", "pending: panels"},
        {"Layer/Blend Mode/HardLight", "pending: panels"},
        {"Layer/Blend Mode/VividLight", "pending: panels"},
        {"Layer/Blend Mode/LinearLight", "pending: panels"},
        {"Layer/Blend Mode/PinLight", "pending: panels"},
        {"Layer/Blend Mode/Hardmix", "pending: panels"},
        {"Layer/Blend Mode/Difference", "pending: panels"},
        {"Layer/Blend Mode/Exclusion", "pending: panels"},
        {"Layer/Blend Mode/Hue", "pending: panels"},
        {"Layer/Blend Mode/Saturation", "pending: panels"},
        {"Layer/Blend Mode/Color", "pending: panels"},
        {"Layer/Blend Mode/Luminosity", "pending: panels"},
        {"Layer/Dry Layer", "pending: panels"},
        {"Layer/Cut Selection to New Layer", "pending: panels"},
        {"Layer/Copy Selection to New Layer", "pending: panels"},
        {"Layer/Fill Layer with Color", "pending: panels"},

        {"Tools/Pencil", "pending: toolwiring"},
        {"Tools/Ink Pen", "pending: toolwiring"},
        {"Tools/Marker", "pending: toolwiring"},
        {"Tools/Watercolor", "pending: toolwiring"},
        {"Tools/Pastel", "pending: toolwiring"},
        {"Tools/Smudge", "pending: toolwiring"},
        {"Tools/Eraser", "pending: toolwiring"},
        {"Tools/Fill", "pending: toolwiring"},
        {"Tools/Cutter", "pending: toolwiring"},
        {"Tools/Previous Tool", "pending: toolwiring"},

        {"Brush/Size 1", "pending: toolwiring"},
        {"Brush/Size 2", "pending: toolwiring"},
        {"Brush/Size 3", "pending: toolwiring"},
        {"Brush/Size 4", "pending: toolwiring"},
        {"Brush/Size 5", "pending: toolwiring"},
        {"Brush/Reset Tools", "pending: toolwiring"},
        {"Brush/Enable Color Mix|Disable Color Mix", "pending: toolwiring"},
        {"Brush/Disable Stroke Pressure|Enable Stroke Pressure", "pending: toolwiring"},
        {"Brush/Stylus Preferences...", "pending: toolwiring"},

        {"Color/Color Picker", "pending: panels"},
        {"Color/Mix Color Up", "pending: panels"},
        {"Color/Mix Color Down", "pending: panels"},
        {"Color/New Palette", "pending: panels"},
        {"Color/Load Palette...", "pending: panels"},
        {"Color/Save Palette...", "pending: panels"},
        {"Color/Reset Palette", "pending: panels"},

        {"View/Zoom In", "pending: toolwiring"},
        {"View/Zoom Out", "pending: toolwiring"},
        {"View/Zoom to Fit", "pending: toolwiring"},
        {"View/Actual Size", "pending: toolwiring"},
        {"View/Reset Position", "pending: toolwiring"},
        {"View/Zoom to Rectangle", "pending: toolwiring"},
        {"View/Move Mode", "pending: toolwiring"},

        {"Window/Hide palettes|Show palettes", "pending: panels"},
        {"Window/HSL Palette", "pending: panels"},
        {"Window/Brush Tips", "pending: panels"},
        {"Window/Color Palette", "pending: panels"},
        {"Window/Color Mixer", "pending: panels"},
        {"Window/Layers", "pending: panels"},
        {"Window/Reset Palettes", "pending: panels"},

        {"Help/Penolith Help", "pending: panels"},
        {"Help/Online Help", "pending: panels"},
        {"Help/About the Tools", "pending: panels"},
        {"Help/Contact Us", "pending: panels"},
    };
    return table;
}

bool MenuTable_IsPending(const MenuTableEntry& entry) { return std::strncmp(entry.scenario, "pending:", 8) == 0; }

} // namespace acceptance
