/*
 * Overrides the one getter through which a menu item reports its modifiers; title, action and key
 * go unchanged to the base item.
 */
#include "panels/tools/PenolithFixedModifierShortcutMenuItem.h"

#include "kit/Event.h"

#include <new>

const foundation::Class* PenolithFixedModifierShortcutMenuItem::StaticClass()
{
    static const foundation::Class type("PenolithFixedModifierShortcutMenuItem", kit::MenuItem::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithFixedModifierShortcutMenuItem> PenolithFixedModifierShortcutMenuItem::make(
    std::string_view title, std::string_view action, std::string_view keyEquivalent)
{
    return foundation::Ref<PenolithFixedModifierShortcutMenuItem>::Adopt(
        new (std::nothrow) PenolithFixedModifierShortcutMenuItem(title, action, keyEquivalent));
}

uint32_t PenolithFixedModifierShortcutMenuItem::KeyEquivalentModifierMask() const
{
    // Built from constants alone, so no mask stored in the base item can alter it.
    return kit::EventModifierFlagCommand | kit::EventModifierFlagShift;
}
