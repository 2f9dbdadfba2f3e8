/*
 * Selects one of two known toolbar items by passing its identifier to the base toolbar.
 */
#include "panels/tools/Toolbar.h"

#include <new>

const foundation::Class* Toolbar::StaticClass()
{
    static const foundation::Class type("Toolbar", kit::Toolbar::StaticClass(), {});
    return &type;
}

foundation::Ref<Toolbar> Toolbar::make(const std::string& identifier)
{
    return foundation::Ref<Toolbar>::Adopt(new (std::nothrow) Toolbar(identifier));
}

// The identifier is read at each call, so replacing the outlet does not by itself change the
// selection.
void Toolbar::selectPenbrush() { SetSelectedItemIdentifier(penbrushItem_ ? penbrushItem_->ItemIdentifier() : ""); }

void Toolbar::selectEraser() { SetSelectedItemIdentifier(eraserItem_ ? eraserItem_->ItemIdentifier() : ""); }
