// PenolithLocalization: translates a menu, a view tree or a window in place,
// once, right after it was built with its texts in the development
// language.
//
// One text is translated by looking it up as a key in the application's
// default string table (foundation::LocalizedString, empty default value):
// without an entry it stays as it was. The walks are depth first, pre-order:
//   LocalizeMenu    the menu's title, then each item's title in order; an
//                   item's submenu right after the item
//   LocalizeView    the view's own text by its kind, tested in this order:
//                   a text field (its string value), a pop-up button (not
//                   its title: each item of its menu, submenus included), any
//                   other button (its title), anything else (nothing); then
//                   each subview, whatever the view's kind
//   LocalizeWindow  the title, the content view, then the content view
//                   controller's view when there is one (usually the same
//                   view, walked again)
// Placeholders, tool tips and attributed titles are not translated. Nothing
// is kept and nothing is answered.
//
// The view kinds are told by the view-kind hooks (PenolithLocalizeViewKinds):
// each answers whether the view is of its kind and, when it is, reads or
// writes its text. An empty hook recognises no view. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace kit {
class Menu;
class View;
class Window;
} // namespace kit

// One text through the table.
std::string Localize(const std::string& text);

void LocalizeMenu(kit::Menu* menu);
void LocalizeView(kit::View* view);
void LocalizeWindow(kit::Window* window);

using PenolithTranslate = std::function<std::string(const std::string& text)>;

struct PenolithLocalizeViewKinds {
    // YES when `view` is a text field; its string value is then translated.
    std::function<bool(kit::View* view, const PenolithTranslate& translate)> textField;
    // The menu of `view` when it is a pop-up button; none otherwise.
    std::function<kit::Menu*(kit::View* view)> popUpButtonMenu;
    // YES when `view` is a button (of another kind); its title is then
    // translated.
    std::function<bool(kit::View* view, const PenolithTranslate& translate)> button;
    // The view of the window's content view controller; none without one.
    std::function<kit::View*(kit::Window* window)> contentViewControllerView;
};

void PenolithLocalization_SetViewKinds(PenolithLocalizeViewKinds kinds);
