// PopUpButton: a button that shows its selected item and, when clicked,
// pops up the list of its items (the platform's pop-up button).
//
// The items are the menu items of the button's menu (Menu.h), so that
// whatever walks menus (localisation) reaches them too; an application's
// item subclass may carry data of its own. At most one item is selected; -1
// stands for none. Selecting through the API runs no action; a pick by the
// user (on screen, or PickItemAtIndex) selects the item and then runs the
// button's action with the button. An index out of range selects nothing.
// Adding the first item selects it, as the platform does. An item removed
// from the menu is no longer selected.
//
// On screen the peer (PopUpButtonPeer.h) is the toolkit's combo box, which
// reads the item titles again before it shows them. It is drawn in the
// toolkit's look unless the button has a cell (PopUpButtonCell.h), which
// then draws it; the list, picks and actions are the same either way.
//
// Ownership: the button retains its menu and its cell, the menu its items.
// Whoever sets the action keeps what it captures alive while the button
// lives. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/PopUpButtonCell.h"
#include "kit/View.h"

#include <functional>
#include <string_view>

namespace kit {

class PopUpButton : public View {
    FOUNDATION_CLASS(PopUpButton)

    // Null when memory runs out.
    static foundation::Ref<PopUpButton> Make(Rect frame = Rect{});
    ~PopUpButton() override;

    // Never null once made.
    Menu* GetMenu() const { return menu.Get(); }
    long NumberOfItems() const { return menu->NumberOfItems(); }
    // Takes a reference; false when the item is already in a menu.
    bool AddItem(MenuItem* item);
    // A plain item with that title; null when refused.
    MenuItem* AddItemWithTitle(std::string_view title);
    void RemoveAllItems();
    // The item at `index`; null out of range.
    MenuItem* ItemAtIndex(long index) const { return menu->ItemAtIndex(index); }

    long IndexOfSelectedItem() const;
    // Null when none is selected.
    MenuItem* SelectedItem() const { return ItemAtIndex(IndexOfSelectedItem()); }
    void SelectItemAtIndex(long index);
    // As the user's pick: selects, then runs the action (not for an index
    // out of range).
    void PickItemAtIndex(long index);

    void SetAction(std::function<void(PopUpButton* sender)> value) { action = std::move(value); }

    // Null (the start): the toolkit's look.
    PopUpButtonCell* Cell() const { return cell.Get(); }
    void SetCell(PopUpButtonCell* value);

    std::unique_ptr<ViewPeer> MakePeer() override;
    // For the peer: the user picked the item at `index`.
    void PeerDidPickItem(long index) { PickItemAtIndex(index); }

protected:
    explicit PopUpButton(Rect frame) : View(frame) {}

private:
    void Sync();

    foundation::Ref<Menu> menu;
    foundation::Ref<MenuItem> selected;
    foundation::Ref<PopUpButtonCell> cell;
    std::function<void(PopUpButton*)> action;
};

} // namespace kit
