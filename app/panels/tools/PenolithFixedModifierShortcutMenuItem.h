// PenolithFixedModifierShortcutMenuItem: a menu item whose key equivalent
// always takes Command and Shift, whatever modifiers were set for it; the
// key itself is set as for any item. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/MenuItem.h"

#include <string_view>

class PenolithFixedModifierShortcutMenuItem final : public kit::MenuItem {
    FOUNDATION_CLASS(PenolithFixedModifierShortcutMenuItem)

    // Null when memory runs out.
    static foundation::Ref<PenolithFixedModifierShortcutMenuItem> make(std::string_view title,
                                                                       std::string_view action = {},
                                                                       std::string_view keyEquivalent = {});

    uint32_t KeyEquivalentModifierMask() const override;

private:
    PenolithFixedModifierShortcutMenuItem(std::string_view title, std::string_view action,
                                          std::string_view keyEquivalent)
        : kit::MenuItem(title, action, keyEquivalent)
    {
    }
};
