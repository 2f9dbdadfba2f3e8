// MenuItem: one entry of a menu: a title, an action sent by selector to a
// target, a key equivalent, a check mark, an enabled flag, a tag, an
// optional submenu, or a separator line.
//
// The action is a selector ("saveDocument:") sent with the item as argument
// to the target, or, without a target, to the first object of the
// application's responder chain that answers it (Application.h,
// Application_SendAction). The target is borrowed: whoever sets it clears it
// before going away (the application delegate lives as long as the menus).
//
// Key equivalent: the characters of the key ("s"; an upper-case letter
// implies Shift) and the modifier mask (Command by default; Shift, Control,
// Option, Command bits of Event.h). Menu::PerformKeyEquivalent matches them.
//
// Validation: a target that also derives from MenuItemValidation decides
// whether the item is enabled whenever its menu updates (Menu.h); it may
// retitle or check the item meanwhile.
//
// Ownership: a menu retains its items, an item its submenu; the item's
// `menu` and the submenu's supermenu are back pointers. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Event.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

class Menu;
class MenuItem;

// Mixed into a target that validates the items sending it actions.
class MenuItemValidation {
public:
    virtual ~MenuItemValidation() = default;
    virtual bool ValidateMenuItem(MenuItem* item) = 0;
};

class MenuItem : public foundation::Object {
    FOUNDATION_CLASS(MenuItem)

    // Null when memory runs out.
    static foundation::Ref<MenuItem> Make(std::string_view title, std::string_view action = {},
                                          std::string_view keyEquivalent = {});
    static foundation::Ref<MenuItem> SeparatorItem();

    const std::string& Title() const { return title; }
    void SetTitle(std::string_view value);
    const std::string& Action() const { return action; }
    void SetAction(std::string_view value) { action = value; }
    foundation::Object* Target() const { return target; }
    void SetTarget(foundation::Object* value) { target = value; }
    const std::string& KeyEquivalent() const { return keyEquivalent; }
    void SetKeyEquivalent(std::string_view value);
    // Virtual: items whose modifiers are fixed whatever was set answer their
    // own (matching and the menu bar ask it).
    virtual uint32_t KeyEquivalentModifierMask() const { return keyEquivalentModifierMask; }
    void SetKeyEquivalentModifierMask(uint32_t mask) { keyEquivalentModifierMask = mask; }
    ControlState State() const { return state; }
    void SetState(ControlState value) { state = value; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    bool IsHidden() const { return hidden; }
    void SetHidden(bool value) { hidden = value; }
    long Tag() const { return tag; }
    void SetTag(long value) { tag = value; }
    foundation::Object* RepresentedObject() const { return representedObject.Get(); }
    void SetRepresentedObject(foundation::Object* value) { representedObject = foundation::RetainRef(value); }
    bool IsSeparatorItem() const { return separator; }

    Menu* Submenu() const { return submenu.Get(); }
    bool HasSubmenu() const { return submenu.Get() != nullptr; }
    // Takes a reference; a menu already under another item moves here.
    void SetSubmenu(Menu* menu);
    // The menu holding this item; null when in none.
    Menu* GetMenu() const { return menu; }

    // Whether `event` (a key-down) is this item's key equivalent.
    bool MatchesKeyEquivalent(const Event* event) const;

    ~MenuItem() override;

protected:
    MenuItem(std::string_view title, std::string_view action, std::string_view keyEquivalent);

private:
    friend class Menu;
    std::string title;
    std::string action;
    foundation::Object* target = nullptr;
    std::string keyEquivalent;
    uint32_t keyEquivalentModifierMask = EventModifierFlagCommand;
    ControlState state = ControlState::Off;
    bool enabled = true;
    bool hidden = false;
    bool separator = false;
    long tag = 0;
    foundation::Ref<foundation::Object> representedObject;
    foundation::Ref<Menu> submenu;
    Menu* menu = nullptr;
};

} // namespace kit
