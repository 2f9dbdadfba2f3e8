// What a person on a Linux desktop expects of the program's windows, tried
// in the running program: the menus open from the keyboard, Return answers
// the new-document sheet and Escape closes the welcome cards, and the
// document window with its menu bar lies within the screen.
#include "acceptance/AcceptanceTest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

using namespace acceptance;

namespace {

// The title of the drop-down menu open now, without its mnemonic mark;
// empty when none is open. On the program's thread.
QString OpenMenuTitle()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu->title().remove('&') : QString();
}

class KitScenarios : public AcceptanceTest {};

} // namespace

TEST_F(KitScenarios, AltWithAMenusLetterOpensItFromTheKeyboard)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const std::pair<const char*, const char*> menus[] = {{"Alt+F", "File"}, {"Alt+E", "Edit"}, {"Alt+L", "Layer"}};
        for (const auto& [keys, title] : menus) {
            user.PressKeys(QKeySequence(keys));
            const QString expected = title;
            EXPECT_TRUE(user.WaitUntil([&] { return OpenMenuTitle() == expected; }, std::string(title) + " open"))
                << keys;
            user.PressKeys(QKeySequence("Escape"));
            EXPECT_TRUE(user.WaitUntil([] { return OpenMenuTitle().isEmpty(); }, "no menu open"));
        }
    });
}

TEST_F(KitScenarios, ReturnAnswersTheNewDocumentSheetAndEscapeClosesTheWelcomeCards)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.WaitForWindow("New"));
        ASSERT_TRUE(user.ButtonShown("OK"));
        user.PressKeys(QKeySequence("Return"));
        ASSERT_TRUE(user.WaitForDocumentWindow());
        // The welcome cards of the first launch: Escape closes them as
        // their Close button does, once they have come in (a key while they
        // slide in reaches nothing, as a click does not: press again).
        QElapsedTimer waited;
        waited.start();
        while (!user.ButtonShown("Close") && waited.elapsed() < 60000)
            user.WaitUntil([] { return true; }, "a moment");
        ASSERT_TRUE(user.ButtonShown("Close")) << "the welcome cards never came";
        while (user.ButtonShown("Close") && waited.elapsed() < 120000) {
            user.PressKeys(QKeySequence("Escape"));
            user.WaitUntil([] { return true; }, "a moment");
        }
        EXPECT_FALSE(user.ButtonShown("Close")) << "Escape left the welcome cards";
        EXPECT_TRUE(user.WaitForCanvas());
    });
}

TEST_F(KitScenarios, TheDocumentWindowAndItsMenuBarLieWithinTheScreensAvailableArea)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QRect available =
            user.Observe<QRect>([] { return QGuiApplication::primaryScreen()->availableGeometry(); });
        bool sawDocument = false;
        for (const WindowSeen& window : user.Windows()) {
            if (window.kind != "document")
                continue;
            sawDocument = true;
            EXPECT_TRUE(available.contains(window.frame))
                << "the document window at " << window.frame.x() << "," << window.frame.y() << " "
                << window.frame.width() << "x" << window.frame.height() << " on a screen of "
                << available.width() << "x" << available.height();
        }
        EXPECT_TRUE(sawDocument);
        // The menu bar takes its place along the window's top, on screen.
        EXPECT_TRUE(user.MenuItemEnabled("File/New"));
        const int barTop = user.Observe<int>([] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    if (auto* bar = top->findChild<QMenuBar*>(); bar && bar->isVisible())
                        return bar->mapToGlobal(QPoint(0, 0)).y();
            return -1000;
        });
        EXPECT_GE(barTop, available.top());
    });
}
