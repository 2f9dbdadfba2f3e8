// PopUpButton: a button that shows its selected item and, when clicked,
// pops up the list of its items (the platform's pop-up button).
//
// Items have a title, a tag and, for data items, a string of data (what a
// data menu item carries: a key, a name); plain items have no data. At most
// one item is selected; -1 stands for none. Selecting through the API runs
// no action; a pick by the user (on screen, or PickItemAtIndex) selects the
// item and then runs the action with the button. An index out of range
// selects nothing. Adding the first item selects it, as the platform does.
//
// On screen the peer (PopUpButtonPeer.h) is the toolkit's combo box.
//
// Ownership: whoever sets the action keeps what it captures alive while
// the button lives. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct PopUpButtonItem {
    std::string title;
    long tag = 0;
    std::optional<std::string> data; // none: a plain item
};

class PopUpButton : public View {
    FOUNDATION_CLASS(PopUpButton)

    // Null when memory runs out.
    static foundation::Ref<PopUpButton> Make(Rect frame = Rect{});
    ~PopUpButton() override;

    const std::vector<PopUpButtonItem>& Items() const { return items; }
    size_t NumberOfItems() const { return items.size(); }
    void AddItem(PopUpButtonItem item);
    void RemoveAllItems();
    // The item at `index`; null out of range.
    const PopUpButtonItem* ItemAtIndex(long index) const;
    // The first item with that data; -1 when none has it.
    long IndexOfItemWithData(const std::string& data) const;

    long IndexOfSelectedItem() const { return selected; }
    // Null when none is selected.
    const PopUpButtonItem* SelectedItem() const { return ItemAtIndex(selected); }
    void SelectItemAtIndex(long index);
    // As the user's pick: selects, then runs the action (not for an index
    // out of range).
    void PickItemAtIndex(long index);

    void SetAction(std::function<void(PopUpButton* sender)> value) { action = std::move(value); }

    std::unique_ptr<ViewPeer> MakePeer() override;
    // For the peer: the user picked the item at `index`.
    void PeerDidPickItem(long index) { PickItemAtIndex(index); }

protected:
    explicit PopUpButton(Rect frame) : View(frame) {}

private:
    void Sync();

    std::vector<PopUpButtonItem> items;
    long selected = -1;
    std::function<void(PopUpButton*)> action;
};

} // namespace kit
