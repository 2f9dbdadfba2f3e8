/*
 * Builds a two-item toolbar from a small table and translates between its items and tool names.
 * Building runs MakeItem once for each table row; ToolOfItem later reads the same table to turn an
 * item back into its tool. ShowTool goes the other way and is many to one: nine tool names lead to
 * the pen/brush item, so the selected item does not tell which of them is current.
 */
#include "shell/PenolithDocumentToolbar.h"

#include "shell/PenolithLocalization.h"

#include "panels/tools/PenolithImageResource.h"
#include "panels/tools/PenolithToolTitle.h"

#include "canvas/PenolithAssetLookup.h"

#include "kit/Image.h"

#include <array>
#include <string_view>

const char* const PenolithDocumentToolbarIdentifier = "PenolithDocumentToolbar";
const char* const PenolithToolbarPenbrushIdentifier = "penbrush";
const char* const PenolithToolbarEraserIdentifier = "eraser";
const char* const PenolithToolbarSelectToolAction = "selectToolFromToolbar:";

namespace {

struct ItemLayout {
    const char* identifier;
    const char* tool;
};

// Row order matters: the make function takes row 0 as the pen/brush item and row 1 as the eraser.
// The identifiers repeat the text of the constants above, so the two must change together.
constexpr std::array<ItemLayout, 2> Items = {{
    {"penbrush", "pencil"},
    {"eraser", "eraser"},
}};

foundation::Ref<ToolbarItem> MakeItem(const ItemLayout& layout, foundation::Object* target)
{
    foundation::Ref<ToolbarItem> item = ToolbarItem::make(layout.identifier);
    if (!item)
        return nullptr;
    // The path must be set before the lookup, which reads it back from the item. For the first row
    // the name passed is "pencil.off.flat".
    item->setPath(PenolithImageResource_AssetPath(std::string(layout.tool) + ".off.flat"));
    const std::string file = PenolithAssetLookup_Locate(item->path());
    // A picture that is not found leaves the item without an image but does not fail the toolbar.
    item->SetImage(file.empty() ? nullptr : kit::Image::MakeFromFile(file).Get());
    item->SetLabel(Localize(PenolithToolTitle(layout.tool)));
    item->SetTarget(target);
    item->SetAction(PenolithToolbarSelectToolAction);
    return item;
}

} // namespace

foundation::Ref<Toolbar> PenolithDocumentToolbar_Make(foundation::Object* target)
{
    foundation::Ref<Toolbar> toolbar = Toolbar::make(PenolithDocumentToolbarIdentifier);
    foundation::Ref<ToolbarItem> penbrush = MakeItem(Items[0], target);
    foundation::Ref<ToolbarItem> eraser = MakeItem(Items[1], target);
    // One missing piece gives up the whole toolbar; the references release whatever was made.
    if (!toolbar || !penbrush || !eraser)
        return nullptr;
    toolbar->InsertItem(penbrush.Get(), 0);
    toolbar->InsertItem(eraser.Get(), 1);
    toolbar->SetSelectableItemIdentifiers({PenolithToolbarPenbrushIdentifier, PenolithToolbarEraserIdentifier});
    toolbar->setPenbrushItem(penbrush.Get());
    toolbar->setEraserItem(eraser.Get());
    return toolbar;
}

std::string PenolithDocumentToolbar_ToolOfItem(const foundation::Object* object)
{
    const kit::ToolbarItem* item = foundation::As<kit::ToolbarItem>(object);
    const kit::Toolbar* toolbar = item ? item->GetToolbar() : nullptr;
    // The toolbar is checked before the item, since an item of another toolbar could also be
    // called "eraser".
    if (!toolbar || toolbar->Identifier() != PenolithDocumentToolbarIdentifier)
        return {};
    for (const ItemLayout& layout : Items)
        if (item->ItemIdentifier() == layout.identifier)
            return layout.tool;
    return {};
}

bool PenolithDocumentToolbar_IsDrawingTool(const std::string& tool)
{
    static constexpr std::array<std::string_view, 9> Drawing = {
        "pencil", "technicalpen", "inkpen", "ink", "marker", "crayon", "pastel", "watercolor", "airbrush",
    };
    for (std::string_view name : Drawing)
        if (name == tool)
            return true;
    return false;
}

void PenolithDocumentToolbar_ShowTool(Toolbar* toolbar, const std::string& tool)
{
    if (!toolbar)
        return;
    if (PenolithDocumentToolbar_IsDrawingTool(tool))
        toolbar->selectPenbrush();
    else if (tool == "eraser")
        toolbar->selectEraser();
    else
        toolbar->SetSelectedItemIdentifier("");
}
