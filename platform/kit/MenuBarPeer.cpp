/*
 * Mirrors kit menus into toolkit widgets, one way: the kit menu is the model and the widgets are
 * thrown away and refilled. The bar's titles are built up front by FillMenuBar, while MakeMenu
 * leaves each drop-down empty until aboutToShow calls FillMenu. A triggered entry goes to
 * SendLater, which queues the action until control is back in the event loop. Changes to the main
 * menu's entries are gathered into one queued RebuildAll over the list of live bars. Widgets and
 * queued calls retain the kit objects they need.
 */
#include "kit/MenuBarPeer.h"

#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/Menu.h"
#include "kit/Screen.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <vector>

namespace kit {

namespace {

// The widgets belong to their Qt parents; a QPointer turns null when its bar is destroyed.
std::vector<QPointer<QMenuBar>>& MenuBars()
{
    static std::vector<QPointer<QMenuBar>> bars;
    return bars;
}

// The toolkit reads '&' as a mnemonic mark.
QString DisplayTitle(const std::string& title)
{
    return QString::fromStdString(title).replace("&", "&&");
}

// A bar's title with a mnemonic (Alt and the letter opens it): the first
// letter of the title that no earlier title of the bar took, else none.
// Letters of any script count, so localized titles get one too.
QString TitleWithMnemonic(const std::string& title, QString* taken)
{
    QString text = QString::fromStdString(title);
    // With "File" then "Format", F is taken by the first, so the second becomes "F&ormat" and the
    // taken letters are "fo". Letters are compared in lower case.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text.at(i).toLower();
        if (!letter.isLetterOrNumber() || taken->contains(letter))
            continue;
        taken->append(letter);
        // The two halves are escaped separately, so the mark put between them stays a single '&'
        // and is not doubled.
        return DisplayTitle(text.left(i).toStdString()) + "&" + DisplayTitle(text.mid(i).toStdString());
    }
    return DisplayTitle(title);
}

QString KeyName(const std::string& key)
{
    if (key == "\t")
        return "Tab";
    if (key == "\r")
        return "Return";
    if (key == " ")
        return "Space";
    if (key == "\x1b")
        return "Esc";
    if (key == "\x7f" || key == "\b")
        return "Backspace";
    QString text = QString::fromStdString(key);
    // A single character is shown in upper case ("s" as "S"); anything longer is shown as it
    // stands.
    return text.size() == 1 ? text.toUpper() : text;
}

void SendLater(MenuItem* item)
{
    // After the menu has closed: the action may rebuild the menu bar.
    QMetaObject::invokeMethod(
        qApp,
        [keep = foundation::RetainRef(item)]() {
            // Tested again when the call runs, since the item may have been disabled or lost its
            // action after it was chosen. The captured reference keeps it alive until then.
            if (keep->IsEnabled() && !keep->Action().empty())
                Application_SendAction(keep->Action(), keep->Target(), keep.Get());
        },
        Qt::QueuedConnection);
}

void FillMenu(QMenu* menu, Menu* model);

// The drop-down of one kit menu: read afresh at every opening.
QMenu* MakeMenu(QWidget* parent, Menu* model)
{
    QMenu* menu = new QMenu(DisplayTitle(model->Title()), parent);
    foundation::Ref<Menu> keep = foundation::RetainRef(model);
    // The connection holds a reference, so the kit menu lives at least as long as the widget that
    // reads it. Using the widget as context ends the connection with it.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, keep]() { FillMenu(menu, keep.Get()); });
    return menu;
}

void FillMenu(QMenu* menu, Menu* model)
{
    model->Update();
    // The old entries (and their drop-downs) go once the toolkit is done
    // with them.
    for (QAction* action : menu->actions()) {
        // This can run from the menu's own aboutToShow, so old entries are detached at once but
        // destroyed later. A drop-down owns its entry, and deleting both would destroy that entry
        // twice.
        menu->removeAction(action);
        // A drop-down's entry belongs to the drop-down.
        if (QMenu* sub = action->menu())
            sub->deleteLater();
        else
            action->deleteLater();
    }
    // The copy holds references to the items while the entries are built.
    for (const foundation::Ref<MenuItem>& item : std::vector<foundation::Ref<MenuItem>>(model->Items())) {
        if (item->IsHidden())
            continue;
        if (item->IsSeparatorItem()) {
            menu->addSeparator();
            continue;
        }
        if (Menu* submenu = item->Submenu()) {
            QMenu* child = MakeMenu(menu, submenu);
            // The item's title replaces the submenu's own, which MakeMenu set. The child stays
            // empty until it opens, so nested levels are not filled ahead.
            child->setTitle(DisplayTitle(item->Title()));
            QAction* entry = menu->addMenu(child);
            entry->setEnabled(item->IsEnabled());
            continue;
        }
        QString text = DisplayTitle(item->Title());
        std::string shortcut = MenuBarPeer_ShortcutText(item.Get());
        if (!shortcut.empty())
            text += "\t" + QString::fromStdString(shortcut);
        QAction* action = menu->addAction(text);
        action->setEnabled(item->IsEnabled());
        // Only the On state gets a check mark; other states show none.
        if (item->State() == ControlState::On) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        foundation::Ref<MenuItem> keepItem = item;
        QObject::connect(action, &QAction::triggered, action, [keepItem]() { SendLater(keepItem.Get()); });
    }
}

void FillMenuBar(QMenuBar* bar)
{
    // Clearing the bar removes the entries but does not destroy the drop-downs, which are children
    // of the bar; they would pile up with each rebuild.
    for (QAction* action : bar->actions())
        if (QMenu* menu = action->menu())
            menu->deleteLater();
    bar->clear();
    Menu* main = Application_MainMenu();
    if (!main)
        return;
    // Shared by the whole bar and started afresh at each fill, so mnemonics depend on the order of
    // the titles.
    QString taken;
    for (const foundation::Ref<MenuItem>& item : main->Items()) {
        Menu* submenu = item->Submenu();
        if (!submenu || item->IsHidden())
            continue;
        QMenu* menu = MakeMenu(bar, submenu);
        menu->setTitle(TitleWithMnemonic(item->Title(), &taken));
        bar->addMenu(menu);
    }
}

void RebuildAll()
{
    auto& bars = MenuBars();
    // Destroyed bars are dropped first, so that FillMenuBar gets no null pointer.
    bars.erase(std::remove_if(bars.begin(), bars.end(), [](const QPointer<QMenuBar>& bar) { return bar.isNull(); }),
               bars.end());
    for (const QPointer<QMenuBar>& bar : bars)
        FillMenuBar(bar.data());
}

void PopUp(Menu* model, Point location)
{
    // The menu can live on the stack because exec returns only after it closes. A chosen action is
    // still queued then, but it holds the kit item and not the widget's entry.
    QMenu menu;
    FillMenu(&menu, model);
    foundation::Ref<Screen> primary = Screen::Main();
    double height = primary ? primary->Frame().size.height : 0.0;
    // Kit points have y up and Qt has y down: on a screen 1080 high, y 1000 becomes 80.
    menu.exec(QPoint(static_cast<int>(location.x), static_cast<int>(height - location.y)));
}

} // namespace

void MenuBarPeer_Install()
{
    Menu::SetChangeHandler([](Menu* menu) {
        if (menu != Application_MainMenu())
            return;
        // Once per batch of changes.
        static bool pending = false;
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            qApp,
            []() {
                // Cleared before the rebuild, so a change made during it queues another one and is
                // not lost.
                pending = false;
                RebuildAll();
            },
            Qt::QueuedConnection);
    });
    Menu::SetPopUpPresenter(PopUp);
}

QMenuBar* MenuBarPeer_Make(QWidget* parent)
{
    if (!Application_MainMenu())
        return nullptr;
    QMenuBar* bar = new QMenuBar(parent);
    // Keeps the bar inside the window widget and not in a global menu bar of the desktop.
    bar->setNativeMenuBar(false);
    FillMenuBar(bar);
    MenuBars().push_back(QPointer<QMenuBar>(bar));
    return bar;
}

// Rebuilds at once, unlike the queued path for edits, so callers must not be inside a menu's own
// handling.
void MenuBarPeer_MainMenuDidChange() { RebuildAll(); }

std::string MenuBarPeer_ShortcutText(const MenuItem* item)
{
    if (!item || item->KeyEquivalent().empty())
        return {};
    const std::string& key = item->KeyEquivalent();
    uint32_t mask = item->KeyEquivalentModifierMask();
    // An upper-case letter implies Shift: "S" with Command gives "Ctrl+Shift+S", the same as "s"
    // with both flags.
    if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])))
        mask |= EventModifierFlagShift;
    QString text;
    if (mask & EventModifierFlagCommand)
        text += "Ctrl+";
    if (mask & EventModifierFlagControl)
        text += "Meta+";
    if (mask & EventModifierFlagOption)
        text += "Alt+";
    if (mask & EventModifierFlagShift)
        text += "Shift+";
    text += KeyName(key);
    return text.toStdString();
}

} // namespace kit
