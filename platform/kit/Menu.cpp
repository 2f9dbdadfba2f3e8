/*
 * Keeps an ordered list of retained items and the unretained links that lead back up from item to
 * menu and from submenu to supermenu. Edits go through insertion and removal, which set or clear
 * those links before NoteChanged tells the handler. Showing a menu or performing an item first
 * runs Update, which settles the enabled flags, and then sends the action through the application.
 * Validation and actions run outside code that may edit the menu, so these paths hold references
 * and walk copies. The handler and the presenter are single, process-wide functions.
 */
#include "kit/Menu.h"

#include "kit/Application.h"
#include "kit/Event.h"

#include <algorithm>

namespace kit {

namespace {

// A function-local static is built on first use, so installing a handler during static
// initialization works too.
std::function<void(Menu*)>& ChangeHandler()
{
    static std::function<void(Menu*)> handler;
    return handler;
}

std::function<void(Menu*, Point)>& PopUpPresenter()
{
    static std::function<void(Menu*, Point)> presenter;
    return presenter;
}

} // namespace

const foundation::Class* Menu::StaticClass()
{
    static const foundation::Class type("Menu", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Menu> Menu::Make(std::string_view title)
{
    return foundation::Ref<Menu>::Adopt(new (std::nothrow) Menu(title));
}

Menu::~Menu()
{
    // The back links are not retained, so an item held elsewhere would otherwise point at a
    // destroyed menu.
    for (const foundation::Ref<MenuItem>& item : items)
        item->menu = nullptr;
    // The items may outlive this menu: their submenus lose their supermenu.
    for (const foundation::Ref<MenuItem>& item : items)
        if (item->submenu)
            item->submenu->supermenu = nullptr;
}

void Menu::SetChangeHandler(std::function<void(Menu*)> handler) { ChangeHandler() = std::move(handler); }

void Menu::SetPopUpPresenter(std::function<void(Menu*, Point)> presenter) { PopUpPresenter() = std::move(presenter); }

void Menu::PopUpAtScreenLocation(Point location)
{
    // Validation or the presenter may drop the last outside reference to this menu while it is
    // still in use.
    foundation::Ref<Menu> keep = foundation::RetainRef(this);
    Update();
    if (PopUpPresenter())
        PopUpPresenter()(this, location);
}

// Both links are tested because a submenu can hang from an item that is in no menu yet: superitem
// is then set while supermenu is null, and the change must still stay silent.
void Menu::NoteChanged()
{
    if (supermenu || superitem)
        return;
    if (ChangeHandler())
        ChangeHandler()(this);
}

void Menu::ItemDidChange(MenuItem*) { NoteChanged(); }

void Menu::SetTitle(std::string_view value)
{
    title = value;
    if (superitem)
        return;
    NoteChanged();
}

MenuItem* Menu::ItemAtIndex(long index) const
{
    if (index < 0 || index >= NumberOfItems())
        return nullptr;
    return items[static_cast<size_t>(index)].Get();
}

// Compares identity, not content; a null item yields -1, since null items are refused on
// insertion.
long Menu::IndexOfItem(const MenuItem* item) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == item)
            return static_cast<long>(i);
    return -1;
}

MenuItem* Menu::ItemWithTag(long tag) const
{
    for (const foundation::Ref<MenuItem>& item : items)
        if (item->Tag() == tag)
            return item.Get();
    return nullptr;
}

MenuItem* Menu::ItemWithTitle(std::string_view wanted) const
{
    for (const foundation::Ref<MenuItem>& item : items)
        if (item->Title() == wanted)
            return item.Get();
    return nullptr;
}

MenuItem* Menu::ItemWithActionInTree(std::string_view wanted) const
{
    // An item is tested before its own submenu, and that whole subtree before the next item, so of
    // several items with the same action the first in reading order wins.
    for (const foundation::Ref<MenuItem>& item : items) {
        if (item->Action() == wanted)
            return item.Get();
        if (Menu* submenu = item->Submenu())
            if (MenuItem* found = submenu->ItemWithActionInTree(wanted))
                return found;
    }
    return nullptr;
}

bool Menu::AddItem(MenuItem* item) { return InsertItemAtIndex(item, NumberOfItems()); }

bool Menu::InsertItemAtIndex(MenuItem* item, long index)
{
    // An index equal to the count appends: with three items, 3 is accepted and 4 refused. An item
    // has one menu at most, so it must be removed from its old menu before it is added here.
    if (!item || item->menu || index < 0 || index > NumberOfItems())
        return false;
    items.insert(items.begin() + index, foundation::RetainRef(item));
    item->menu = this;
    // The submenu may have been attached while the item was free, when there was no supermenu to
    // record.
    if (item->submenu)
        item->submenu->supermenu = this;
    NoteChanged();
    return true;
}

MenuItem* Menu::AddItemWithTitle(std::string_view itemTitle, std::string_view action, std::string_view keyEquivalent)
{
    foundation::Ref<MenuItem> item = MenuItem::Make(itemTitle, action, keyEquivalent);
    if (!item || !AddItem(item.Get()))
        return nullptr;
    // The pointer is borrowed: the menu's reference keeps the item alive after the local one goes.
    return item.Get();
}

void Menu::RemoveItemAtIndex(long index)
{
    MenuItem* item = ItemAtIndex(index);
    if (!item)
        return;
    // Holds the item until the links are cleared, the entry erased and the change announced, even
    // when the menu had the last reference.
    foundation::Ref<MenuItem> keep = foundation::RetainRef(item);
    item->menu = nullptr;
    if (item->submenu)
        item->submenu->supermenu = nullptr;
    items.erase(items.begin() + index);
    NoteChanged();
}

// An item that is not here gives index -1, for which the removal does nothing.
void Menu::RemoveItem(MenuItem* item) { RemoveItemAtIndex(IndexOfItem(item)); }

void Menu::RemoveAllItems()
{
    // Going from the end avoids shifting the remaining items; the change is noted once per item
    // removed.
    while (!items.empty())
        RemoveItemAtIndex(NumberOfItems() - 1);
}

void Menu::Update()
{
    if (!autoenablesItems)
        return;
    // A copy: a validation may change the menu.
    std::vector<foundation::Ref<MenuItem>> snapshot = items;
    for (const foundation::Ref<MenuItem>& item : snapshot) {
        if (item->IsSeparatorItem())
            continue;
        if (item->Action().empty()) {
            item->SetEnabled(item->HasSubmenu());
            continue;
        }
        foundation::Object* target = Application_TargetForAction(item->Action(), item->Target(), item.Get());
        // Without a target the cast below also gives null, so the item stays disabled. A target
        // that does not implement the validation interface enables the item by merely being found.
        bool enabled = target != nullptr;
        if (auto* validation = dynamic_cast<MenuItemValidation*>(target))
            enabled = validation->ValidateMenuItem(item.Get());
        item->SetEnabled(enabled);
    }
}

bool Menu::PerformKeyEquivalent(Event* event)
{
    if (!event || event->Type() != EventType::KeyDown)
        return false;
    foundation::Ref<Menu> keep = foundation::RetainRef(this);
    // The copy and the references keep the walk valid when an update or an action edits or
    // releases menus.
    std::vector<foundation::Ref<MenuItem>> snapshot = items;
    for (const foundation::Ref<MenuItem>& item : snapshot) {
        if (item->IsHidden())
            continue;
        if (item->MatchesKeyEquivalent(event)) {
            // Only the menu holding the match is updated, not each menu passed on the way.
            // Validation may have moved or removed the item, hence the membership test that
            // follows.
            Update();
            if (item->GetMenu() != this || !item->IsEnabled())
                return false;
            return Application_SendAction(item->Action(), item->Target(), item.Get());
        }
        if (foundation::Ref<Menu> submenu = foundation::RetainRef(item->Submenu()))
            if (submenu->PerformKeyEquivalent(event))
                return true;
    }
    return false;
}

bool Menu::PerformActionForItemAtIndex(long index)
{
    // Index errors come out as null and return false. The reference keeps the item alive through
    // Update and the action, either of which may remove it.
    foundation::Ref<MenuItem> item = foundation::RetainRef(ItemAtIndex(index));
    if (!item || item->IsSeparatorItem())
        return false;
    Update();
    if (!item->IsEnabled() || item->Action().empty())
        return false;
    return Application_SendAction(item->Action(), item->Target(), item.Get());
}

} // namespace kit
