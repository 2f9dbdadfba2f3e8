// ToolbarItem: one item of a window's toolbar (Toolbar.h): an identifier,
// the label shown under its picture, the picture, and the target/action
// pair the toolbar sends when the person clicks the item.
//
// The identifier is fixed when the item is made and names it in the
// toolbar (its selection among them). The action is a selector sent through
// the application's action path (Application_SendAction) with the item as
// sender: to the target when it answers it, else along the responder chain;
// an empty action sends nothing. Changing the label or the picture redraws
// the item where it is shown.
//
// Ownership: the item owns its picture; the target is borrowed (whoever sets
// it keeps it alive while the item can be clicked); the toolbar that holds
// the item owns it and the item points back without a reference. Main
// thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <string>

namespace kit {

class Toolbar;

class ToolbarItem : public foundation::Object {
    FOUNDATION_CLASS(ToolbarItem)

    // Null when memory runs out.
    static foundation::Ref<ToolbarItem> Make(const std::string& itemIdentifier);

    const std::string& ItemIdentifier() const { return itemIdentifier; }
    const std::string& Label() const { return label; }
    void SetLabel(const std::string& value);
    Image* GetImage() const { return image.Get(); }
    void SetImage(Image* value);
    foundation::Object* Target() const { return target; }
    void SetTarget(foundation::Object* value) { target = value; }
    const std::string& Action() const { return action; }
    void SetAction(const std::string& selector) { action = selector; }

    // The toolbar holding the item; null while it is in none.
    Toolbar* GetToolbar() const { return toolbar; }
    // Used by Toolbar when it takes or drops the item.
    void SetToolbar(Toolbar* owner) { toolbar = owner; }

protected:
    explicit ToolbarItem(std::string itemIdentifier) : itemIdentifier(std::move(itemIdentifier)) {}

private:
    void ShowChange();

    const std::string itemIdentifier;
    std::string label;
    foundation::Ref<Image> image;
    foundation::Object* target = nullptr; // borrowed
    std::string action;
    Toolbar* toolbar = nullptr; // borrowed: the toolbar owns the item
};

} // namespace kit
