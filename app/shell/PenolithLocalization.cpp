/*
 * Replaces the texts of menus, views and windows with their string table entries, each current
 * text serving as its own key. The window walk hands its views to the view walk, which passes the
 * submenus of pop-up buttons to the menu walk. Views are told apart only through one shared set of
 * hooks, so these must be installed first; until then the view walk still descends but changes no
 * text.
 */
#include "shell/PenolithLocalization.h"

#include "foundation/LocalizedString.h"
#include "foundation/Ref.h"
#include "kit/Menu.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <vector>

namespace {

PenolithLocalizeViewKinds& Kinds()
{
    static PenolithLocalizeViewKinds kinds;
    return kinds;
}

} // namespace

// Replaces the whole set: a hook left empty in `kinds` drops the one installed before.
void PenolithLocalization_SetViewKinds(PenolithLocalizeViewKinds kinds) { Kinds() = std::move(kinds); }

std::string Localize(const std::string& text)
{
    // An empty default: without an entry the key itself comes back.
    return foundation::LocalizedString(text, "");
}

void LocalizeMenu(kit::Menu* menu)
{
    if (!menu)
        return;
    foundation::Ref<kit::Menu> keep = foundation::RetainRef(menu);
    menu->SetTitle(Localize(menu->Title()));
    // Iterates over a copy of the item list, so a change to the menu's own list during the walk
    // cannot invalidate the loop.
    for (const foundation::Ref<kit::MenuItem>& item : std::vector<foundation::Ref<kit::MenuItem>>(menu->Items())) {
        if (!item->IsSeparatorItem())
            item->SetTitle(Localize(item->Title()));
        if (kit::Menu* submenu = item->Submenu())
            LocalizeMenu(submenu);
    }
}

void LocalizeView(kit::View* view)
{
    if (!view)
        return;
    foundation::Ref<kit::View> keep = foundation::RetainRef(view);
    const PenolithLocalizeViewKinds& kinds = Kinds();
    PenolithTranslate translate = [](const std::string& text) { return Localize(text); };
    if (kinds.textField && kinds.textField(view, translate)) {
        // Its string value is done.
    } else if (kit::Menu* menu = kinds.popUpButtonMenu ? kinds.popUpButtonMenu(view) : nullptr) {
        foundation::Ref<kit::Menu> keepMenu = foundation::RetainRef(menu);
        // LocalizeMenu is not used on this menu itself, as it would also translate the menu's own
        // title.
        for (const foundation::Ref<kit::MenuItem>& item : std::vector<foundation::Ref<kit::MenuItem>>(menu->Items())) {
            if (!item->IsSeparatorItem())
                item->SetTitle(Localize(item->Title()));
            if (kit::Menu* submenu = item->Submenu())
                LocalizeMenu(submenu);
        }
    } else if (kinds.button) {
        kinds.button(view, translate);
    }
    for (const foundation::Ref<kit::View>& child : std::vector<foundation::Ref<kit::View>>(view->Subviews()))
        LocalizeView(child.Get());
}

void LocalizeWindow(kit::Window* window)
{
    if (!window)
        return;
    foundation::Ref<kit::Window> keep = foundation::RetainRef(window);
    window->SetTitle(Localize(window->Title()));
    if (kit::View* content = window->ContentView())
        LocalizeView(content);
    const PenolithLocalizeViewKinds& kinds = Kinds();
    // When this is the content view again, its texts are looked up a second time by their
    // translated wording, which changes nothing unless that wording is itself a key.
    if (kit::View* controllerView = kinds.contentViewControllerView ? kinds.contentViewControllerView(window) : nullptr)
        LocalizeView(controllerView);
}
