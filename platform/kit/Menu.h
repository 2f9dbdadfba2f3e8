// Menu: an ordered list of menu items (MenuItem.h), the application's main
// menu and its submenus, or a context menu popped up at a point.
//
// Update (the platform's auto-enabling, done before a menu shows and before
// a key equivalent is performed): with autoenablesItems on, each item with
// an action is enabled exactly when Application_TargetForAction finds a
// target for it and that target, when it derives from MenuItemValidation,
// validates it; an item without an action is enabled when it has a submenu.
// With autoenablesItems off the items keep the enabled flag set on them.
//
// PerformKeyEquivalent walks the items in order, submenus depth first; the
// first enabled, visible item (after its menu's update) whose key equivalent
// matches performs its action and the menu answers true.
//
// PopUpAtScreenLocation updates the menu first, then hands it to the
// presenter (the toolkit's context menu, or a test's).
//
// Changes of the items of a menu without a supermenu (the main menu's
// top-level entries) are announced to the change handler, so that the
// toolkit's menu bars follow; submenus are read afresh each time they open.
// Ownership: as MenuItem.h says. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/MenuItem.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Event;

class Menu : public foundation::Object {
    FOUNDATION_CLASS(Menu)

    // Null when memory runs out.
    static foundation::Ref<Menu> Make(std::string_view title = {});

    const std::string& Title() const { return title; }
    void SetTitle(std::string_view value);
    bool AutoenablesItems() const { return autoenablesItems; }
    void SetAutoenablesItems(bool value) { autoenablesItems = value; }

    const std::vector<foundation::Ref<MenuItem>>& Items() const { return items; }
    long NumberOfItems() const { return static_cast<long>(items.size()); }
    // Null outside 0 ..< NumberOfItems.
    MenuItem* ItemAtIndex(long index) const;
    // -1 when not in this menu.
    long IndexOfItem(const MenuItem* item) const;
    MenuItem* ItemWithTag(long tag) const;
    MenuItem* ItemWithTitle(std::string_view title) const;
    // The first item whose action is `action`, depth first (an item, then
    // its submenu, then the next item); null when none.
    MenuItem* ItemWithActionInTree(std::string_view action) const;
    MenuItem* LastItem() const { return items.empty() ? nullptr : items.back().Get(); }
    // The item whose submenu this is; null for a top menu.
    Menu* Supermenu() const { return supermenu; }

    // Each takes a reference; an item already in a menu is refused (false).
    bool AddItem(MenuItem* item);
    bool InsertItemAtIndex(MenuItem* item, long index);
    // Convenience: a new item added at the end; null when refused.
    MenuItem* AddItemWithTitle(std::string_view title, std::string_view action = {},
                               std::string_view keyEquivalent = {});
    void RemoveItem(MenuItem* item);
    void RemoveItemAtIndex(long index);
    void RemoveAllItems();

    void Update();
    bool PerformKeyEquivalent(Event* event);
    // Sends the item's action as a click does; false when the item is not
    // in this menu, disabled or nobody takes the action.
    bool PerformActionForItemAtIndex(long index);

    // Pops the menu up at a screen location (points, y up) with no item
    // under the pointer and no view, and returns once it has closed (an
    // action chosen has been sent). Without a presenter (no display, no
    // test hook) nothing opens.
    void PopUpAtScreenLocation(Point location);
    // The toolkit's side installs one; tests install their own.
    static void SetPopUpPresenter(std::function<void(Menu* menu, Point location)> presenter);

    // Called (with the top menu) after the top-level entries of a menu
    // without a supermenu changed. The kit's toolkit side installs one.
    static void SetChangeHandler(std::function<void(Menu* menu)> handler);

    ~Menu() override;

    // Used by MenuItem: a top-level item changed its title or submenu.
    void ItemDidChange(MenuItem* item);

protected:
    explicit Menu(std::string_view title) : title(title) {}

private:
    friend class MenuItem;
    void NoteChanged();

    std::string title;
    bool autoenablesItems = true;
    std::vector<foundation::Ref<MenuItem>> items;
    Menu* supermenu = nullptr; // the menu of the item holding this one
    MenuItem* superitem = nullptr;
};

} // namespace kit
