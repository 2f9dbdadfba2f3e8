/*
 * Stores what one toolbar entry shows and sends, and forwards label and picture changes to the
 * toolbar holding it. An item in no toolbar just keeps the new values, with nobody to notify.
 */
#include "kit/ToolbarItem.h"

#include "kit/Toolbar.h"

#include <new>

namespace kit {

const foundation::Class* ToolbarItem::StaticClass()
{
    static const foundation::Class type("ToolbarItem", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<ToolbarItem> ToolbarItem::Make(const std::string& itemIdentifier)
{
    return foundation::Ref<ToolbarItem>::Adopt(new (std::nothrow) ToolbarItem(itemIdentifier));
}

void ToolbarItem::SetLabel(const std::string& value)
{
    label = value;
    ShowChange();
}

void ToolbarItem::SetImage(Image* value)
{
    image = foundation::RetainRef(value);
    ShowChange();
}

void ToolbarItem::ShowChange()
{
    if (toolbar)
        toolbar->ItemDidChange(this);
}

} // namespace kit
