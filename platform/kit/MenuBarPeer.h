// MenuBarPeer: the toolkit's side of the kit's menus: the menu bar of a
// window widget built from the application's main menu (Application.h), and
// context menus popped up at a screen point.
//
// A menu bar shows the main menu's top-level items that have a submenu and
// are not hidden, each title with a mnemonic (Alt with the first letter no
// earlier title took opens it, localized titles alike); each drop-down menu is read afresh from the kit menu when
// it opens (after the kit menu's Update, so titles, check marks and enabled
// states are current). A chosen entry sends its item's action once the menu
// has closed. Key equivalents are shown beside the titles but are not the
// toolkit's shortcuts: keys travel as kit events, so the application's event
// filter sees them first (Menu::PerformKeyEquivalent performs them). Menu
// bars follow changes of the main menu's top-level items. Main thread only;
// needs a display.
#pragma once

#include <string>

class QMenuBar;
class QWidget;

namespace kit {

class MenuItem;

// Installs the change handler and the pop-up presenter of Menu.h.
void MenuBarPeer_Install();
// A menu bar for `parent` (a window widget) over the current main menu, or
// null when there is none.
QMenuBar* MenuBarPeer_Make(QWidget* parent);
// Rebuilds every menu bar (the main menu was replaced).
void MenuBarPeer_MainMenuDidChange();
// The toolkit's text for an item's key equivalent ("Ctrl+Shift+S", "Tab");
// empty without one. Command reads as Ctrl, as keys are mapped
// (QtEventConversion.h).
std::string MenuBarPeer_ShortcutText(const MenuItem* item);

} // namespace kit
