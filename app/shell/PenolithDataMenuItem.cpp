/*
 * Builds menu items that carry a string beside title and action, so one action can serve many
 * items and read the choice from its sender.
 */
#include "shell/PenolithDataMenuItem.h"

const foundation::Class* PenolithDataMenuItem::StaticClass()
{
    static const foundation::Class type("PenolithDataMenuItem", kit::MenuItem::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithDataMenuItem> PenolithDataMenuItem::make(std::string_view title, std::string_view action,
                                                                std::string_view data, std::string_view keyEquivalent)
{
    foundation::Ref<PenolithDataMenuItem> item =
        foundation::Ref<PenolithDataMenuItem>::Adopt(new (std::nothrow) PenolithDataMenuItem(title, action, keyEquivalent));
    // The constructor leaves the string empty; it is filled here once allocation has succeeded.
    if (item)
        item->setData(data);
    return item;
}
