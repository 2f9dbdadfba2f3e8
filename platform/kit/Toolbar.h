// Toolbar: the row of items a window shows above its content (the
// platform's window toolbar), with a selection among its selectable items.
//
// Items (ToolbarItem.h) are shown left to right in their order, each as its
// picture over its label. The selectable item identifiers name the items
// that keep a selected look once clicked (as a segmented choice of tools);
// the selected item identifier is the one shown selected (empty: none).
// SetSelectedItemIdentifier takes any identifier, as the platform does; an
// identifier no item has shows no item selected.
//
// A click on an item (ClickItem, which the on-screen peer calls on a
// release inside the item) first selects the item when it is selectable,
// then sends its action (ToolbarItem.h). A window that drops the person's
// input (a sheet attached, another window's modal run: Window.h) ignores
// the click.
//
// Attached to a window with Window::SetToolbar, the toolbar is drawn above
// the content, outside the window's frame as the menu bar is: in a window
// with a menu bar at the right end of the bar's own row, which keeps its
// height, so the content is untouched; in one without, in a strip of its
// own: showing that strip keeps the content size and the window grows
// upward (within its screen, which may shrink the content). SetVisible
// hides or shows it (Window::ToggleToolbarShown is the person's command).
//
// Ownership: the toolbar owns its items; the window that carries it owns it
// and the toolbar points back without a reference. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/ToolbarItem.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kit {

class Window;

class Toolbar : public foundation::Object {
    FOUNDATION_CLASS(Toolbar)

    // Null when memory runs out.
    static foundation::Ref<Toolbar> Make(const std::string& identifier);
    ~Toolbar() override;

    const std::string& Identifier() const { return identifier; }

    const std::vector<foundation::Ref<ToolbarItem>>& Items() const { return items; }
    // Inserts `item` before the one at `index` (at the end when `index` is
    // past it). A null item, or one already in a toolbar, is refused
    // (logged).
    void InsertItem(ToolbarItem* item, size_t index);
    // Out-of-range indexes are ignored.
    void RemoveItemAtIndex(size_t index);
    // The first item with that identifier; null when none.
    ToolbarItem* ItemWithIdentifier(const std::string& itemIdentifier) const;

    const std::vector<std::string>& SelectableItemIdentifiers() const { return selectable; }
    void SetSelectableItemIdentifiers(std::vector<std::string> identifiers);
    const std::string& SelectedItemIdentifier() const { return selected; }
    void SetSelectedItemIdentifier(const std::string& itemIdentifier);

    bool IsVisible() const { return visible; }
    void SetVisible(bool value);

    // The person's click on one of the items (see the manual).
    void ClickItem(ToolbarItem* item);

    // The window carrying the toolbar; null while none does.
    Window* GetWindow() const { return window; }
    // Used by Window::SetToolbar.
    void SetWindow(Window* owner) { window = owner; }
    // Used by the items: what they show changed.
    void ItemDidChange(ToolbarItem* item);

protected:
    explicit Toolbar(std::string identifier) : identifier(std::move(identifier)) {}

private:
    // Tells the window's peer to show the change (`resized`: the strip's
    // height may differ).
    void ShowChange(bool resized);

    const std::string identifier;
    std::vector<foundation::Ref<ToolbarItem>> items;
    std::vector<std::string> selectable;
    std::string selected;
    bool visible = true;
    Window* window = nullptr; // borrowed: the window owns the toolbar
};

} // namespace kit
