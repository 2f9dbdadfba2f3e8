// The panels' and menus' own controls as a painter meets them: the menu items
// whose shortcut always takes Command+Shift (Control+Shift here).
#include "acceptance/AcceptanceTest.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

using namespace acceptance;

namespace {

// The shortcut the front window's menu bar shows beside `menuTitle` >
// `itemTitle`, read from the opened drop-down (run on the program's
// thread); empty when there is no such item.
QString MenuShortcutNow(const QString& menuTitle, const QString& itemTitle)
{
    auto plain = [](QString text) { return text.remove('&'); };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QMenuBar* bar = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr;
        if (!bar)
            continue;
        for (QAction* entry : bar->actions()) {
            QMenu* menu = entry->menu();
            if (!menu || plain(entry->text()) != menuTitle)
                continue;
            emit menu->aboutToShow();
            QString shortcut;
            for (QAction* item : menu->actions()) {
                const QStringList parts = item->text().split('\t');
                if (parts.size() == 2 && plain(parts[0]) == itemTitle)
                    shortcut = parts[1];
            }
            emit menu->aboutToHide();
            return shortcut;
        }
    }
    return {};
}

} // namespace

// Redo and Page Setup carry their Command+Shift shortcut on screen, and the
// keys redo a stroke.
class FixedModifierMenuItems : public AcceptanceTest {};

TEST_F(FixedModifierMenuItems, ShowAndAnswerControlShiftShortcuts)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        EXPECT_EQ(user.Observe<QString>([] { return MenuShortcutNow("Edit", "Redo"); }), "Ctrl+Shift+Z");
        EXPECT_EQ(user.Observe<QString>([] { return MenuShortcutNow("File", "Page Setup..."); }), "Ctrl+Shift+P");

        QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.2, 0.4, 0.8, 0.45));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the stroke").isNull());
        QImage stroked = user.SettledCanvasImage();
        user.PressKeys(QKeySequence("Ctrl+Z"));
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the stroke undone"));
        user.PressKeys(QKeySequence("Ctrl+Shift+Z"));
        ASSERT_TRUE(user.WaitForCanvasEqual(stroked, "the stroke redone by Control+Shift+Z"));
    });
}
