// The shell on screen: the menu bar of the start window, its drop-down read
// at opening, the content area below the bar, and the program itself
// started and ended under the virtual display.
#include "platform/kit-display/DisplayTest.h"

#include "NewDocumentSheetAnswer.h"

#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithShell.h"

#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class PressNotingView : public kit::View {
public:
    explicit PressNotingView(kit::Rect frame) : kit::View(frame) {}
    void MouseDown(kit::Event* event) override { presses.push_back(event->LocationInWindow()); }
    std::vector<kit::Point> presses;
};

class ShellDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing left scheduled by other suites of this program may fire
        // while these tests process the toolkit's events.
        kit::RunLoop_Reset();
        char pattern[] = "/tmp/penolith-shell-display-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    }
    void TearDown() override
    {
        PenolithShell_Shutdown();
        foundation::UserDefaults::UseStandardFile("");
        std::filesystem::remove_all(folder);
    }

    QMenu* MenuTitled(QMenuBar* bar, const QString& title)
    {
        // As shown, without the mnemonic's mark.
        for (QAction* action : bar->actions())
            if (QString(action->text()).remove('&') == title)
                return action->menu();
        return nullptr;
    }

    std::string folder;
};

} // namespace

TEST_F(ShellDisplayTest, TheStartWindowCarriesTheMenuBarAboveItsContent)
{
    REQUIRE_DISPLAY();
    // No document: the start window stands in.
    bool answered = false;
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(0, &answered);
    PenolithShell* shell = PenolithShell_Launch();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return shell->startWindow && shell->startWindow->PeerWidget(); }));
    EXPECT_TRUE(answered);
    kit::Window* window = shell->startWindow.Get();
    QMenuBar* bar = window->PeerWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    // Each with its mnemonic: Alt and the letter opens it.
    EXPECT_EQ(titles,
              (QStringList{"&File", "&Edit", "&Layer", "&Tools", "&Brush", "&Color", "&View", "&Window", "&Help"}));

    // The content area is the window's frame, below the bar.
    QWidget* content = window->ContentPeerWidget();
    ASSERT_NE(content, window->PeerWidget());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return content->height() == static_cast<int>(window->Frame().size.height); }));
    EXPECT_EQ(content->y(), bar->height());

    // A press lands on the view under it, in the window's coordinates.
    kit::Rect frame = window->Frame();
    foundation::Ref<PressNotingView> view = foundation::MakeRef<PressNotingView>(kit::RectMake(0, 0, frame.size.width, frame.size.height));
    window->SetContentView(view.Get());
    QWidget* target = window->ContentPeerWidget()->childAt(10, static_cast<int>(frame.size.height) - 11);
    ASSERT_NE(target, nullptr);
    QPointF local = target->mapFrom(window->ContentPeerWidget(), QPointF(10, frame.size.height - 11));
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    ASSERT_EQ(view->presses.size(), 1u);
    EXPECT_NEAR(view->presses[0].x, 10, 1);
    EXPECT_NEAR(view->presses[0].y, 10, 1);
}

TEST_F(ShellDisplayTest, ADropDownIsReadFromTheMenuWhenItOpens)
{
    REQUIRE_DISPLAY();
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(0);
    PenolithShell* shell = PenolithShell_Launch();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return shell->startWindow && shell->startWindow->PeerWidget(); }));
    QMenuBar* bar = shell->startWindow->PeerWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);

    QMenu* file = MenuTitled(bar, "File");
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions())
        if (!action->isSeparator())
            texts << action->text();
    // The duplicate item went at start-up; Save As took Shift.
    EXPECT_FALSE(texts.contains("Duplicate"));
    EXPECT_TRUE(texts.contains("Save As...\tCtrl+Shift+S")) << texts.join(" | ").toStdString();
    for (QAction* action : file->actions()) {
        if (action->text().startsWith("Save..."))
            EXPECT_FALSE(action->isEnabled()); // no document to save
        if (action->text().startsWith("Quit"))
            EXPECT_TRUE(action->isEnabled());
    }

    // A retitled item shows its new title at the next opening.
    QMenu* window = MenuTitled(bar, "Window");
    ASSERT_NE(window, nullptr);
    shell->delegate->outlets().togglePalettesMenuItem->SetTitle("Show palettes");
    emit window->aboutToShow();
    EXPECT_TRUE(window->actions().front()->text().startsWith("Show palettes"));
    EXPECT_TRUE(window->actions().front()->text().endsWith("\tTab"));
}

TEST_F(ShellDisplayTest, TheProgramStartsAndEndsCleanlyWhenAskedTo)
{
    REQUIRE_DISPLAY();
    char self[PATH_MAX] = {};
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    std::string program = std::filesystem::path(self).parent_path() / "penolith";
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << "the program is not built: " << program;

    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        // The delegate's walk of the File menu is routine trace.
        ::setenv("PENOLITH_LOG", "debug", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    // Launched once the delegate has walked the File menu up to its
    // duplicate item.
    std::string said;
    char buffer[4096];
    while (said.find("duplicateDocument:") == std::string::npos) {
        ssize_t got = ::read(output[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        said.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_NE(said.find("saveDocumentAs:"), std::string::npos) << said;
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(output[0]);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
