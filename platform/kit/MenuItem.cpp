/*
 * Keeps an item's side of the menu tree and decides whether a key event matches it. An item
 * retains its submenu, while the links back from that submenu are plain pointers that SetSubmenu
 * and the destructor must maintain. Title and submenu changes are reported to the holding menu, if
 * there is one.
 */
#include "kit/MenuItem.h"

#include "kit/Menu.h"

#include <cctype>

namespace kit {

const foundation::Class* MenuItem::StaticClass()
{
    static const foundation::Class type("MenuItem", foundation::Object::StaticClass(), {});
    return &type;
}

MenuItem::MenuItem(std::string_view title, std::string_view action, std::string_view keyEquivalent)
    : title(title), action(action), keyEquivalent(keyEquivalent)
{
}

MenuItem::~MenuItem()
{
    // The submenu may be held elsewhere and outlive this item, so its links must not dangle.
    if (submenu) {
        submenu->supermenu = nullptr;
        submenu->superitem = nullptr;
    }
}

foundation::Ref<MenuItem> MenuItem::Make(std::string_view title, std::string_view action, std::string_view keyEquivalent)
{
    return foundation::Ref<MenuItem>::Adopt(new (std::nothrow) MenuItem(title, action, keyEquivalent));
}

foundation::Ref<MenuItem> MenuItem::SeparatorItem()
{
    foundation::Ref<MenuItem> item = Make("");
    if (item) {
        item->separator = true;
        item->enabled = false;
    }
    return item;
}

void MenuItem::SetTitle(std::string_view value)
{
    // An equal title returns early, which spares a menu bar rebuild.
    if (title == value)
        return;
    title = value;
    if (menu)
        menu->ItemDidChange(this);
}

void MenuItem::SetKeyEquivalent(std::string_view value) { keyEquivalent.assign(value.data(), value.size()); }

void MenuItem::SetSubmenu(Menu* value)
{
    if (value == submenu.Get())
        return;
    // Taken before anything is released: the old item may hold the last reference to this menu.
    foundation::Ref<Menu> keep = foundation::RetainRef(value);
    if (submenu) {
        submenu->supermenu = nullptr;
        submenu->superitem = nullptr;
    }
    // A menu hangs from one item at most. The earlier holder lets go first, which clears both
    // links, and only then are they set for this item.
    if (keep && keep->superitem)
        keep->superitem->SetSubmenu(nullptr);
    submenu = keep;
    if (submenu) {
        submenu->supermenu = menu;
        submenu->superitem = this;
    }
    if (menu)
        menu->ItemDidChange(this);
}

namespace {

constexpr uint32_t KeyEquivalentModifiers =
    EventModifierFlagShift | EventModifierFlagControl | EventModifierFlagOption | EventModifierFlagCommand;

std::string Lowercased(const std::string& text)
{
    // Works byte by byte through the C library.
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

bool MenuItem::MatchesKeyEquivalent(const Event* event) const
{
    if (!event || separator || keyEquivalent.empty() || event->Type() != EventType::KeyDown)
        return false;
    uint32_t wanted = KeyEquivalentModifierMask() & KeyEquivalentModifiers;
    // An upper-case letter stands for the letter with Shift.
    bool upper = keyEquivalent.size() == 1 && std::isupper(static_cast<unsigned char>(keyEquivalent[0]));
    if (upper)
        wanted |= EventModifierFlagShift;
    // The four modifiers must match exactly; other flags are ignored. "s" with Command does not
    // match Command and Shift together, while "S" with Command asks for just that.
    if ((event->ModifierFlags() & KeyEquivalentModifiers) != wanted)
        return false;
    // Case is dropped on both sides because Shift has already been compared as a modifier, and the
    // event may report "S" or "s".
    return Lowercased(event->CharactersIgnoringModifiers()) == Lowercased(keyEquivalent);
}

} // namespace kit
