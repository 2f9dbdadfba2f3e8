/*
 * Builds the application's menu bar in one pass, top-level menu by top-level menu, and returns it.
 * A small builder appends the items and decides who receives their actions: the delegate directly,
 * or whoever answers in the responder chain. Along the way the bar, some of the menus and some
 * single items are stored in the delegate's outlets, so other code can reach them without
 * searching by title. A top-level menu that cannot be made is left out and the remaining ones are
 * still built.
 */
#include "shell/PenolithMainMenu.h"

#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithDataMenuItem.h"

#include "panels/tools/PenolithFixedModifierShortcutMenuItem.h"
#include "panels/tools/PenolithToolTitle.h"

#include "kit/Event.h"

#include <string_view>

using foundation::Ref;

namespace {

// The default mask of the builder's items. It is set on items without a key as well, so passing a
// key is enough to get a Command shortcut.
constexpr uint32_t Command = kit::EventModifierFlagCommand;

// Lives only for one call of PenolithMainMenu_Make and holds the delegate as a plain pointer,
// without owning it. The methods that return an item give null when it could not be added, so
// callers test the result before setting a tag on it.
struct Builder {
    PenolithAppDelegate* delegate;

    // An item of the delegate's.
    kit::MenuItem* Own(kit::Menu* menu, std::string_view title, std::string_view action, std::string_view key = {},
                       uint32_t mask = Command)
    {
        // Builds the item exactly as Chain does; the explicit target is the only difference, and
        // it is what keeps the action from being searched for in the responder chain.
        kit::MenuItem* item = Chain(menu, title, action, key, mask);
        if (item)
            item->SetTarget(delegate);
        return item;
    }

    // An item for the responder chain.
    kit::MenuItem* Chain(kit::Menu* menu, std::string_view title, std::string_view action, std::string_view key = {},
                         uint32_t mask = Command)
    {
        // No target is set, which is what leaves the action to the responder chain.
        kit::MenuItem* item = menu->AddItemWithTitle(title, action, key);
        if (item)
            item->SetKeyEquivalentModifierMask(mask);
        return item;
    }

    // An item for the responder chain whose key always takes Command+Shift.
    kit::MenuItem* ChainShiftCommand(kit::Menu* menu, std::string_view title, std::string_view action,
                                     std::string_view key)
    {
        Ref<PenolithFixedModifierShortcutMenuItem> item =
            PenolithFixedModifierShortcutMenuItem::make(title, action, key);
        if (!item || !menu->AddItem(item.Get()))
            return nullptr;
        // The local reference ends here; the pointer stays valid because the menu's item list
        // holds its own reference.
        return item.Get();
    }

    void Separator(kit::Menu* menu)
    {
        if (Ref<kit::MenuItem> separator = kit::MenuItem::SeparatorItem())
            menu->AddItem(separator.Get());
    }

    // Makes a top-level menu: a menu and a holder item with the same title, joined and appended to
    // the bar. Both are created before the bar is touched, so a failure returns null and leaves no
    // empty entry behind.
    Ref<kit::Menu> Submenu(kit::Menu* main, std::string_view title)
    {
        Ref<kit::Menu> menu = kit::Menu::Make(title);
        Ref<kit::MenuItem> item = kit::MenuItem::Make(title);
        if (!menu || !item)
            return nullptr;
        item->SetSubmenu(menu.Get());
        main->AddItem(item.Get());
        return menu;
    }
};

// One entry of the Blend Mode submenu: `name` becomes the item's title and `number` its tag.
struct BlendMode {
    long number;
    const char* name;
};

// The numbers are not positions in this list: 5 and 6 are absent, so "ColorBurn" at index 5
// carries 7. Adding or reordering rows must keep each number with its name.
const BlendMode blendModes[] = {
    {0, "Normal"},      {1, "Multiply"},    {2, "Screen"},     {3, "Lighten"},    {4, "Darken"},
    {7, "ColorBurn"},   {8, "LinearBurn"},  {9, "ColorDodge"}, {10, "LinearDodge"}, {11, "Overlay"},
    {12, "SoftLight"},  {13, "HardLight"},  {14, "VividLight"}, {15, "LinearLight"}, {16, "PinLight"},
    {17, "Hardmix"},    {18, "Difference"}, {19, "Exclusion"}, {20, "Hue"},        {21, "Saturation"},
    {22, "Color"},      {23, "Luminosity"},
};

// The tools of the Tools menu, in order; their titles are the palette's.
const char* const tools[] = {"pencil", "ink", "marker", "watercolor", "pastel", "smudge", "eraser", "fill", "cutter"};

} // namespace

// Returns null without a delegate or when the bar cannot be made, and in both cases before any
// outlet is written. Otherwise the order of the blocks below is the order of the menus in the bar.
Ref<kit::Menu> PenolithMainMenu_Make(PenolithAppDelegate* delegate)
{
    Ref<kit::Menu> main = kit::Menu::Make("Main Menu");
    if (!main || !delegate)
        return nullptr;
    Builder b{delegate};
    // A reference, so the assignments below write straight into the delegate's own outlets.
    PenolithAppDelegateOutlets& outlets = delegate->outlets();
    outlets.mainMenu = main;

    Ref<kit::Menu> file = b.Submenu(main.Get(), "File");
    if (file) {
        outlets.fileMenu = file;
        b.Chain(file.Get(), "New", "newDocument:", "n");
        b.Chain(file.Get(), "Open...", "openDocument:", "o");
        b.Separator(file.Get());
        b.Chain(file.Get(), "Close", "performClose:", "w");
        b.Chain(file.Get(), "Save...", "saveDocument:", "s");
        b.Chain(file.Get(), "Save As...", "saveDocumentAs:", "s");
        b.Chain(file.Get(), "Duplicate", "duplicateDocument:");
        b.Chain(file.Get(), "Revert to Saved", "revertDocumentToSaved:");
        b.Separator(file.Get());
        b.Chain(file.Get(), "Export...", "exportDocument:", "e");
        // One format at a time, straight to its save panel; the document
        // answers these through the responder chain.
        if (Ref<kit::Menu> exports = kit::Menu::Make("Export As")) {
            b.Chain(exports.Get(), "JPEG Image...", "exportToJPG:");
            b.Chain(exports.Get(), "PNG Image...", "exportToPNG:");
            b.Chain(exports.Get(), "Photoshop Document...", "exportToPSD:");
            b.Chain(exports.Get(), "Layers as Images...", "exportLayers:");
            // The holder gets no action of its own and only opens the submenu. If it cannot be
            // added, the export items built above are dropped with `exports`.
            if (kit::MenuItem* holder = file->AddItemWithTitle("Export As"))
                holder->SetSubmenu(exports.Get());
        }
        // The only item of the File menu aimed at the delegate; the others go through the
        // responder chain.
        b.Own(file.Get(), "Import Photo...", "importPhoto:", "i");
        b.Separator(file.Get());
        // Shares the "p" key with Print below; the fixed Shift keeps the two shortcuts apart.
        b.ChainShiftCommand(file.Get(), "Page Setup...", "runPageLayout:", "p");
        b.Chain(file.Get(), "Print...", "printDocument:", "p");
        b.Separator(file.Get());
        b.Chain(file.Get(), "Quit Penolith", "terminate:", "q");
    }

    Ref<kit::Menu> edit = b.Submenu(main.Get(), "Edit");
    if (edit) {
        outlets.editMenu = edit;
        b.Chain(edit.Get(), "Undo", "undo:", "z");
        // Same key as Undo, told apart by Shift.
        b.ChainShiftCommand(edit.Get(), "Redo", "redo:", "z");
        b.Separator(edit.Get());
        // Unlike Undo and Redo, these three go straight to the delegate.
        b.Own(edit.Get(), "Cut", "cut:", "x");
        b.Own(edit.Get(), "Copy", "copy:", "c");
        b.Own(edit.Get(), "Paste", "paste:", "v");
    }

    Ref<kit::Menu> layer = b.Submenu(main.Get(), "Layer");
    if (layer) {
        b.Own(layer.Get(), "Duplicate Layer", "duplicateLayer:", "d");
        b.Own(layer.Get(), "Delete Layer", "deleteLayer:");
        b.Own(layer.Get(), "Hide", "hideLayer:");
        b.Own(layer.Get(), "Erase Layer", "eraseLayer:");
        b.Own(layer.Get(), "Transform Layer", "transformLayer:", "t");
        b.Own(layer.Get(), "Merge Down", "mergeDownLayer:");
        b.Own(layer.Get(), "Lock transparency", "toggleLayerAlphaLocked:");
        b.Own(layer.Get(), "Flip Horizontal", "flipLayerHorizontal:");
        b.Own(layer.Get(), "Flip Vertical", "flipLayerVertical:");
        if (Ref<kit::Menu> modes = kit::Menu::Make("Blend Mode")) {
            // All modes send the same action, so the tag is what tells the receiver which one was
            // picked: "Multiply" arrives with tag 1, "Luminosity" with 23.
            for (const BlendMode& mode : blendModes)
                if (kit::MenuItem* item = b.Own(modes.Get(), mode.name, "setLayerBlendingMode:"))
                    item->SetTag(mode.number);
            if (kit::MenuItem* holder = layer->AddItemWithTitle("Blend Mode"))
                holder->SetSubmenu(modes.Get());
        }
        b.Separator(layer.Get());
        b.Own(layer.Get(), "Dry Layer", "dryLayer:");
        b.Own(layer.Get(), "Cut Selection to New Layer", "cutSelectionToNewLayer:");
        b.Own(layer.Get(), "Copy Selection to New Layer", "copySelectionToNewLayer:");
        b.Own(layer.Get(), "Fill Layer with Color", "fillLayerWithColor:");
    }

    Ref<kit::Menu> toolsMenu = b.Submenu(main.Get(), "Tools");
    if (toolsMenu) {
        outlets.paletteToolsMenu = toolsMenu;
        for (const char* tool : tools) {
            // Every tool item sends the same action; the identifier passed last is what tells them
            // apart, while the title comes from PenolithToolTitle. An item that cannot be made is
            // skipped and the next tools still follow.
            if (Ref<PenolithDataMenuItem> item = PenolithDataMenuItem::make(PenolithToolTitle(tool), "selectToolFromMenu:", tool))
                toolsMenu->AddItem(item.Get());
        }
        b.Separator(toolsMenu.Get());
        b.Chain(toolsMenu.Get(), "Previous Tool", "selectPreviousTool:");
    }

    Ref<kit::Menu> brush = b.Submenu(main.Get(), "Brush");
    if (brush) {
        // The tag is the size itself, the outlet slot one less: "Size 3" has tag 3 and sits in
        // slot 2. The outlet array therefore needs at least five slots, and raising the limit here
        // means enlarging it too.
        for (long size = 1; size <= 5; ++size) {
            std::string title = "Size " + std::to_string(size);
            kit::MenuItem* item = b.Chain(brush.Get(), title, "selectBrushSizeFromMenu:");
            if (item) {
                item->SetTag(size);
                outlets.toolSizeMenuItem[static_cast<size_t>(size - 1)] = foundation::RetainRef(item);
            }
        }
        b.Separator(brush.Get());
        // From here on the items target the delegate, whereas the size items above use the
        // responder chain.
        b.Own(brush.Get(), "Reset Tools", "resetTools:");
        b.Own(brush.Get(), "Enable Color Mix", "enableColorMix:");
        b.Own(brush.Get(), "Disable Stroke Pressure", "enablePressure:");
        b.Own(brush.Get(), "Stylus Preferences...", "stylusPreferences:");
    }

    Ref<kit::Menu> color = b.Submenu(main.Get(), "Color");
    if (color) {
        // These three act through the delegate; the palette items after the separator are left to
        // the responder chain.
        b.Own(color.Get(), "Color Picker", "colorPicker:", "k");
        b.Own(color.Get(), "Mix Color Up", "colorMixerUp:", "[");
        b.Own(color.Get(), "Mix Color Down", "colorMixerDown:", "]");
        // The document's colour palette and its swatch files.
        b.Separator(color.Get());
        b.Chain(color.Get(), "New Palette", "newPalette:");
        b.Chain(color.Get(), "Load Palette...", "loadPalette:");
        b.Chain(color.Get(), "Save Palette...", "savePalette:");
        b.Chain(color.Get(), "Reset Palette", "resetPalette:");
    }

    Ref<kit::Menu> view = b.Submenu(main.Get(), "View");
    if (view) {
        b.Own(view.Get(), "Zoom In", "zoomIn:", "=");
        b.Own(view.Get(), "Zoom Out", "zoomOut:", "-");
        b.Own(view.Get(), "Zoom to Fit", "zoomToFit:", "0");
        b.Own(view.Get(), "Actual Size", "zoom100Percent:", "1");
        b.Own(view.Get(), "Reset Position", "resetZoomPosition:");
        b.Own(view.Get(), "Zoom to Rectangle", "zoomMarquee:");
        b.Own(view.Get(), "Move Mode", "moveMode:");
    }

    Ref<kit::Menu> window = b.Submenu(main.Get(), "Window");
    if (window) {
        // Tab alone: the canvas takes the key itself; the menu shows it.
        outlets.togglePalettesMenuItem = foundation::RetainRef(b.Own(window.Get(), "Hide palettes", "togglePalettes:", {}, 0));
        b.Separator(window.Get());
        // The outlets in this block hold references of their own to single items, shared with the
        // menu. The Window menu itself is not stored.
        outlets.toggleTouchBarMenuItem = foundation::RetainRef(b.Own(window.Get(), "HSL Palette", "hsl:"));
        outlets.toggleBrushTipsMenuItem = foundation::RetainRef(b.Own(window.Get(), "Brush Tips", "toolSizes:"));
        outlets.toggleColorPaletteMenuItem = foundation::RetainRef(b.Own(window.Get(), "Color Palette", "colorPalette:"));
        outlets.toggleColorMixerMenuItem = foundation::RetainRef(b.Own(window.Get(), "Color Mixer", "colorMixer:"));
        outlets.toggleLayerPanelMenuItem = foundation::RetainRef(b.Own(window.Get(), "Layers", "layers:"));
        outlets.toggleBrushOrientationMenuItem =
            foundation::RetainRef(b.Own(window.Get(), "Brush Orientation", "brushOrientation:"));
        outlets.toggleBrushDebugSettingsMenuItem =
            foundation::RetainRef(b.Own(window.Get(), "Brush Debug Settings", "brushDebugSettings:"));
        outlets.toggleTextureDebugMenuItem = foundation::RetainRef(b.Own(window.Get(), "Texture Debug", "textureDebug:"));
        b.Separator(window.Get());
        b.Own(window.Get(), "Reset Palettes", "resetPalettes:");
    }

    Ref<kit::Menu> help = b.Submenu(main.Get(), "Help");
    if (help) {
        b.Own(help.Get(), "Penolith Help", "showHelp:", "?");
        b.Own(help.Get(), "Online Help", "helpOnline:");
        b.Own(help.Get(), "About the Tools", "toolsInfo:");
        b.Own(help.Get(), "Contact Us", "contactUs:");
    }
    // The caller shares ownership of the bar with `outlets.mainMenu`, set at the start, so
    // dropping the result does not destroy it while that outlet stands.
    return main;
}
