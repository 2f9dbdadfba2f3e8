/*
 * Keeps an ordered list of items, a selection held as an identifier, and a visible flag, and
 * reports changes to the carrying window through ShowChange. Each held item points back to the
 * toolbar, which lets an item's own changes travel the same route; that pointer must be set and
 * cleared in step with the list.
 */
#include "kit/Toolbar.h"

#include "kit/Application.h"
#include "kit/KitLog.h"
#include "kit/Window.h"

#include <algorithm>
#include <new>

namespace kit {

const foundation::Class* Toolbar::StaticClass()
{
    static const foundation::Class type("Toolbar", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Toolbar> Toolbar::Make(const std::string& identifier)
{
    return foundation::Ref<Toolbar>::Adopt(new (std::nothrow) Toolbar(identifier));
}

Toolbar::~Toolbar()
{
    // Items may outlive the toolbar through references held elsewhere, so their back pointers are
    // cleared before it goes.
    for (const foundation::Ref<ToolbarItem>& item : items)
        item->SetToolbar(nullptr);
}

void Toolbar::InsertItem(ToolbarItem* item, size_t index)
{
    if (!item || item->GetToolbar()) {
        KitLog("Toolbar::InsertItem: refused an item that is null or already in a toolbar");
        return;
    }
    item->SetToolbar(this);
    // The index is clamped because an iterator past the end would be invalid: with 3 items, index
    // 10 inserts at position 3.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(index, items.size())), foundation::RetainRef(item));
    ShowChange(true);
}

void Toolbar::RemoveItemAtIndex(size_t index)
{
    if (index >= items.size())
        return;
    // Must come before the erase, which may release the last reference to the item.
    items[index]->SetToolbar(nullptr);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    ShowChange(true);
}

ToolbarItem* Toolbar::ItemWithIdentifier(const std::string& itemIdentifier) const
{
    for (const foundation::Ref<ToolbarItem>& item : items)
        if (item->ItemIdentifier() == itemIdentifier)
            return item.Get();
    return nullptr;
}

void Toolbar::SetSelectableItemIdentifiers(std::vector<std::string> identifiers)
{
    selectable = std::move(identifiers);
}

void Toolbar::SetSelectedItemIdentifier(const std::string& itemIdentifier)
{
    if (itemIdentifier == selected)
        return;
    selected = itemIdentifier;
    // The selection alters only how items are painted, not the strip's size.
    ShowChange(false);
}

void Toolbar::SetVisible(bool value)
{
    if (value == visible)
        return;
    visible = value;
    ShowChange(true);
}

void Toolbar::ClickItem(ToolbarItem* item)
{
    if (!item || item->GetToolbar() != this || (window && !window->TakesUserInput()))
        return;
    // The action may remove the item or drop the toolbar; both references last until the action
    // has been sent. The name below refers into the item, so it depends on this too.
    foundation::Ref<Toolbar> keep = foundation::RetainRef(this);
    foundation::Ref<ToolbarItem> keepItem = foundation::RetainRef(item);
    const std::string& name = item->ItemIdentifier();
    // Selecting comes first so that the action's receiver already finds the new selection.
    if (std::find(selectable.begin(), selectable.end(), name) != selectable.end())
        SetSelectedItemIdentifier(name);
    if (!item->Action().empty())
        Application_SendAction(item->Action(), item->Target(), item);
}

// A new label can change the item's width, so this counts as a resize.
void Toolbar::ItemDidChange(ToolbarItem*) { ShowChange(true); }

void Toolbar::ShowChange(bool resized)
{
    if (window)
        window->ToolbarDidChange(resized);
}

} // namespace kit
