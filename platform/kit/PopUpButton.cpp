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
    return foundation::Ref<PopUpButton>::Adopt(new (std::nothrow) PopUpButton(frame));
}

PopUpButton::~PopUpButton() = default;

void PopUpButton::Sync()
{
    if (PopUpButtonPeer* peer = static_cast<PopUpButtonPeer*>(Peer()))
        peer->Sync();
    SetNeedsDisplay(true);
}

void PopUpButton::AddItem(PopUpButtonItem item)
{
    items.push_back(std::move(item));
    if (selected < 0)
        selected = 0;
    Sync();
}

void PopUpButton::RemoveAllItems()
{
    items.clear();
    selected = -1;
    Sync();
}

const PopUpButtonItem* PopUpButton::ItemAtIndex(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    return &items[static_cast<size_t>(index)];
}

long PopUpButton::IndexOfItemWithData(const std::string& data) const
{
    for (size_t index = 0; index < items.size(); ++index) {
        if (items[index].data && *items[index].data == data)
            return static_cast<long>(index);
    }
    return -1;
}

void PopUpButton::SelectItemAtIndex(long index)
{
    selected = ItemAtIndex(index) ? index : -1;
    Sync();
}

void PopUpButton::PickItemAtIndex(long index)
{
    if (!ItemAtIndex(index))
        return;
    SelectItemAtIndex(index);
    // Kept for the call: the action may drop the last other reference.
    foundation::Ref<PopUpButton> keep = foundation::RetainRef(this);
    if (action)
        action(this);
}

std::unique_ptr<ViewPeer> PopUpButton::MakePeer() { return std::make_unique<PopUpButtonPeer>(this); }

} // namespace kit
