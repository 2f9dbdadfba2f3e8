/*
 * Keeps a menu of items and the one selected, and tells the on-screen peer when either changes.
 * The selection is held as a reference to the item, not as an index, so it follows the item when
 * others move. Changes to items or selection end in Sync; a user's pick takes the same path and
 * then runs the action.
 */
#include "kit/PopUpButton.h"

#include "kit/PopUpButtonPeer.h"

#include <new>

namespace kit {

const foundation::Class* PopUpButton::StaticClass()
{
    static const foundation::Class type("PopUpButton", View::StaticClass(), {});
    return &type;
}

foundation::Ref<PopUpButton> PopUpButton::Make(Rect frame)
{
    foundation::Ref<PopUpButton> button = foundation::Ref<PopUpButton>::Adopt(new (std::nothrow) PopUpButton(frame));
    if (!button)
        return button;
    button->menu = Menu::Make();
    // Failing here lets the other methods use the menu without a null check.
    if (!button->menu)
        return nullptr;
    // A pop-up's items are chosen, not validated against a responder chain.
    button->menu->SetAutoenablesItems(false);
    return button;
}

PopUpButton::~PopUpButton() = default;

void PopUpButton::Sync()
{
    // There may be no peer yet; the redraw is requested regardless.
    if (PopUpButtonPeer* peer = static_cast<PopUpButtonPeer*>(Peer()))
        peer->Sync();
    SetNeedsDisplay(true);
}

bool PopUpButton::AddItem(MenuItem* item)
{
    if (!item || !menu->AddItem(item))
        return false;
    // Tests the selection, not the item count: after SelectItemAtIndex(-1) the next item added
    // becomes selected too.
    if (IndexOfSelectedItem() < 0)
        selected = foundation::RetainRef(item);
    Sync();
    return true;
}

MenuItem* PopUpButton::AddItemWithTitle(std::string_view title)
{
    foundation::Ref<MenuItem> item = MenuItem::Make(title);
    if (!item || !AddItem(item.Get()))
        return nullptr;
    // Borrowed: the menu's reference keeps the item alive after the local one ends.
    return item.Get();
}

void PopUpButton::RemoveAllItems()
{
    menu->RemoveAllItems();
    selected = nullptr;
    Sync();
}

// Looked up on each call: with B selected in A, B, C the index is 1, and 0 once A is removed.
long PopUpButton::IndexOfSelectedItem() const { return selected ? menu->IndexOfItem(selected.Get()) : -1; }

void PopUpButton::SelectItemAtIndex(long index)
{
    selected = foundation::RetainRef(ItemAtIndex(index));
    Sync();
}

void PopUpButton::PickItemAtIndex(long index)
{
    // Unlike SelectItemAtIndex, an index out of range leaves the present selection alone.
    if (!ItemAtIndex(index))
        return;
    SelectItemAtIndex(index);
    // Kept for the call: the action may drop the last other reference.
    foundation::Ref<PopUpButton> keep = foundation::RetainRef(this);
    if (action)
        action(this);
}

void PopUpButton::SetCell(PopUpButtonCell* value)
{
    cell = foundation::RetainRef(value);
    SetNeedsDisplay(true);
}

std::unique_ptr<ViewPeer> PopUpButton::MakePeer() { return std::make_unique<PopUpButtonPeer>(this); }

} // namespace kit
