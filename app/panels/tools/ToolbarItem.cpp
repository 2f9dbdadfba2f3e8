/*
 * Supplies the class record and the factory of a toolbar item, with null returned when allocation
 * fails.
 */
#include "panels/tools/ToolbarItem.h"

#include <new>

const foundation::Class* ToolbarItem::StaticClass()
{
    static const foundation::Class type("ToolbarItem", kit::ToolbarItem::StaticClass(), {});
    return &type;
}

foundation::Ref<ToolbarItem> ToolbarItem::make(const std::string& itemIdentifier)
{
    return foundation::Ref<ToolbarItem>::Adopt(new (std::nothrow) ToolbarItem(itemIdentifier));
}
