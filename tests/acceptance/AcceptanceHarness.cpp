// The engine's GL header (libepoxy) must come before any of Qt's.
#include "PenolithEngine.h"

#include "acceptance/AcceptanceHarness.h"

#include "platform/kit-display/DisplayTest.h"

#include "shell/PenolithHelpButton.h"
#include "shell/PenolithProgram.h"

#include "foundation/Object.h"
#include "kit/Application.h"
#include "kit/Button.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QPointer>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace acceptance {

namespace {

// Set while the globals are initialised, so before main and before a GL context can exist. The
// last argument 0 leaves a value already in the environment as it is.
const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

// True while the program's event loop may answer. Acceptance_Run writes it on the program's thread
// and the scenario's thread reads it in its waits, hence the atomic.
std::atomic<bool>& Running()
{
    static std::atomic<bool> running{false};
    return running;
}

// Empty until MakePrivateHome has its folder. A function-local static is built at its first use,
// whichever file asks first.
std::string& Folder()
{
    static std::string folder;
    return folder;
}

// A fresh HOME with its XDG folders, so that no defaults, palettes or
// recent documents of another run reach the scenario.
void MakePrivateHome()
{
    // A writable array, because mkdtemp puts the name it chose in place of the six X characters.
    // If it fails, the environment stays as it was and Folder() stays empty.
    char pattern[] = "/tmp/penolith-acceptance-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    Folder() = pattern;
    // Registered after Folder() has built its string. Exit handlers and static destructors run in
    // reverse order, so the string still exists when the handler reads it.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    const std::string home = Folder() + "/home";
    // The empty entry makes the home folder itself; create_directories also makes the parents in
    // between, such as .local for .local/share.
    for (const char* sub : {"", "/.config", "/.local/share", "/.cache", "/Documents", "/runtime"})
        std::filesystem::create_directories(home + sub);
    // The runtime folder has to belong to its owner alone (mode 0700), as the XDG rules ask; Qt
    // complains about other modes.
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
}

// Ends the process from either thread with status 3. _Exit runs no exit handlers and no
// destructors, which could hang or crash while the other thread is stuck, so the streams are
// flushed by hand and the private folder stays on disk.
void Fatal(const std::string& message)
{
    std::fprintf(stderr, "acceptance: %s\n", message.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(3);
}

// Titles as the menu shows them: without the key equivalent after the tab
// and without mnemonic marks ("&&" is a plain "&").
QString PlainTitle(QString text)
{
    // For example "&Save\tCtrl+S" becomes "Save": the tab and what follows are cut, and the mark
    // is dropped while the letter after it is kept. "Black && White" becomes "Black & White",
    // since the character after the first mark is taken as it stands. A lone "&" at the very end
    // is kept.
    int tab = text.indexOf('\t');
    if (tab >= 0)
        text.truncate(tab);
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// "File/Export/PNG" gives three titles. The slash is the separator without an escape, so a menu
// title that itself holds a slash cannot be named in a path.
std::vector<QString> SplitPath(const std::string& path)
{
    std::vector<QString> parts;
    for (const QString& part : QString::fromStdString(path).split('/'))
        parts.push_back(part);
    return parts;
}

bool HasVisibleCanvas(QWidget* window)
{
    for (QOpenGLWidget* canvas : window->findChildren<QOpenGLWidget*>())
        if (canvas->isVisible())
            return true;
    return false;
}

// A document is told by what it shows: a top-level window with a menu bar and a visible GL canvas
// at any depth. A window with a bar but no visible canvas does not count, which is why
// FrontMenuBar has a fallback of its own.
bool IsDocumentWindow(QWidget* window)
{
    return window->isWindow() && window->isVisible() && window->findChild<QMenuBar*>() && HasVisibleCanvas(window);
}

std::vector<QWidget*> DocumentWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (IsDocumentWindow(widget))
            windows.push_back(widget);
    return windows;
}

// The document window the person works in: the active one, else the only
// or last shown.
QWidget* FrontDocumentWindow()
{
    std::vector<QWidget*> windows = DocumentWindows();
    if (windows.empty())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    for (QWidget* window : windows)
        if (window == active)
            return window;
    // A modal dialog has the focus: its parent document is the front one.
    if (active)
        for (QWidget* window : windows)
            if (active->parentWidget() && active->parentWidget()->window() == window)
                return window;
    return windows.back();
}

// A window may hold several GL widgets, so the visible one with the largest area is taken; on a
// tie the first found stays. Strokes, wheel turns and frame grabs go through this choice, so they
// agree on which widget is the canvas.
QOpenGLWidget* FrontCanvas()
{
    QWidget* window = FrontDocumentWindow();
    if (!window)
        return nullptr;
    QOpenGLWidget* largest = nullptr;
    for (QOpenGLWidget* canvas : window->findChildren<QOpenGLWidget*>())
        if (canvas->isVisible() && (!largest || canvas->width() * canvas->height() > largest->width() * largest->height()))
            largest = canvas;
    return largest;
}

QMenuBar* FrontMenuBar()
{
    QWidget* window = FrontDocumentWindow();
    if (!window) {
        // No document: the start window carries the bar.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->findChild<QMenuBar*>())
                window = widget;
    }
    return window ? window->findChild<QMenuBar*>() : nullptr;
}

// Compares whole plain titles, case included, and answers the first match. Separators are passed
// over, as they can carry a text too.
QAction* FindAction(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* action : actions)
        if (!action->isSeparator() && PlainTitle(action->text()) == title)
            return action;
    return nullptr;
}

// Opens the drop-down as the menu bar does when it opens: the menu reads
// its entries afresh, with their enabled states.
void OpenMenu(QMenu* menu) { emit menu->aboutToShow(); }
// The counterpart of OpenMenu. Both just emit the signal, so the drop-down does not appear on
// screen and takes no mouse or keyboard grab.
void CloseMenu(QMenu* menu) { emit menu->aboutToHide(); }

// Collects the leaves depth first, in the form TriggerMenuItem takes: prefix "File" with a submenu
// "Export" holding "PNG" gives "File/Export/PNG". A submenu's own title is not listed. The menu is
// opened before its actions are read, because the entries may be filled in by that signal.
void WalkMenu(QMenu* menu, const QString& prefix, std::vector<std::string>* paths)
{
    OpenMenu(menu);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QString path = prefix + "/" + PlainTitle(action->text());
        if (QMenu* sub = action->menu())
            WalkMenu(sub, path, paths);
        else
            paths->push_back(path.toStdString());
    }
    CloseMenu(menu);
}

// Mouse input as the window system reports it (the same entry the X
// connection uses), with the time running as it does for a person.
int EventTime()
{
    // Milliseconds since the first call, plus 1000. The first call gives about 1000, and a second
    // one within the same millisecond gives one more than the last. The statics have no lock: a
    // caller on the scenario's thread must have waited for its posted events before it asks again.
    static QElapsedTimer clock;
    static int last = 0;
    if (!clock.isValid())
        clock.start();
    // Never the same instant twice, and never a double click by accident:
    // a person's clicks on different things are apart.
    last = std::max(last + 1, static_cast<int>(clock.elapsed()) + 1000);
    return last;
}

// `modifiers` are those the event says are held; the keys themselves are
// pressed apart (SendModifierKeys).
void SendMouse(QWidget* target, QPointF local, QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button,
               int time, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event goes to the native window and not to the widget, so Qt itself picks the receiver
    // and applies popups and modality. That needs the position both in the window and on the
    // screen. A widget whose window has no native handle yet gets nothing.
    QWidget* top = target->window();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return;
    QPointF inWindow = target->mapTo(top, local);
    QPointF global = top->mapToGlobal(inWindow);
    // `buttons` is what is held after the event and `button` is what changed: a left press is left
    // and left, its release none and left, a plain move none and none.
    qt_handleMouseEvent(handle, inWindow, global, buttons, button, type, modifiers, time);
}

// The move comes first so that the widget knows the pointer is over it before the press. The steps
// of 1 and 60 exist in the time stamps alone; nothing waits here. Call it on the program's thread.
void ClickWidget(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointF centre = QRectF(widget->rect()).center();
    int time = EventTime();
    SendMouse(widget, centre, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, time, modifiers);
    SendMouse(widget, centre, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, time + 1, modifiers);
    SendMouse(widget, centre, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, time + 60, modifiers);
}

// Shown, enabled, and on screen for real: the window system has mapped its
// window (a click before that reaches nothing, for a person too).
bool Usable(QWidget* widget)
{
    // Null is answered with false, so callers can hand over the result of a lookup unchecked.
    if (!widget || !widget->isVisible() || !widget->isEnabled() || !widget->window()->isVisible())
        return false;
    QWindow* handle = widget->window()->windowHandle();
    return handle && handle->isExposed();
}

// The widget of the view `find` answers, while a person can use it: the view
// and those holding it shown, its widget usable; null otherwise.
std::function<QWidget*()> UsableWidgetOf(const std::function<kit::View*()>& find)
{
    // The result keeps its own copy of `find` and runs it afresh at each call. A view may be
    // rebuilt between the wait and the click, so a widget pointer from one turn of the loop must
    // not be carried to the next. Call the result on the program's thread.
    return [find]() -> QWidget* {
        kit::View* view = find();
        QWidget* widget = view && !view->IsHiddenOrHasHiddenAncestor() && view->Peer() ? view->Peer()->Widget() : nullptr;
        return Usable(widget) ? widget : nullptr;
    };
}

// The modal window, if any, comes first: a person can only click there.
int WindowRank(QWidget* window)
{
    if (window == QApplication::activeModalWidget())
        return 0;
    if (window == QApplication::activeWindow())
        return 1;
    return 2;
}

// Walks the view tree depth first and adds to `found`. A hidden view ends its branch, since
// nothing below it can be seen either; null is accepted, for a window without a content view.
void CollectKitButtons(kit::View* view, const QString& title, std::vector<QWidget*>* found)
{
    if (!view || view->IsHidden())
        return;
    if (auto* button = foundation::As<kit::Button>(view)) {
        QWidget* widget = button->Peer() ? button->Peer()->Widget() : nullptr;
        if (PlainTitle(QString::fromStdString(button->Title())) == title && Usable(widget))
            found->push_back(widget);
    }
    // This button class is matched apart: its title is read from stringValue, and its own enabled
    // state is asked besides that of its widget.
    if (auto* button = foundation::As<PenolithHelpButton>(view)) {
        QWidget* widget = button->Peer() ? button->Peer()->Widget() : nullptr;
        if (button->IsEnabled() && PlainTitle(QString::fromStdString(button->stringValue())) == title && Usable(widget))
            found->push_back(widget);
    }
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        CollectKitButtons(sub.Get(), title, found);
}

// Buttons titled `title` on screen, the toolkit's (alerts, file panels) and
// the kit's (sheets, panels, windows), the frontmost window's first.
std::vector<QWidget*> ButtonsTitled(const QString& title)
{
    // Two passes, one over the toolkit's widgets and one over the kit's views. A kit button whose
    // widget is itself a QAbstractButton can appear twice, which does not matter to the callers:
    // they test for emptiness or take the front.
    std::vector<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (Usable(button) && PlainTitle(button->text()) == title)
                found.push_back(button);
    }
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            CollectKitButtons(window->ContentView(), title, &found);
    // The sort is stable, so buttons in windows of equal rank keep the order in which they were
    // found. With "OK" in both a modal alert and the document behind it, the alert's comes first.
    std::stable_sort(found.begin(), found.end(),
                     [](QWidget* a, QWidget* b) { return WindowRank(a->window()) < WindowRank(b->window()); });
    return found;
}

// Answers null when no such widget is visible. qobject_cast also matches subclasses, so a
// program's own message box class is found as a QMessageBox.
template <class Widget>
Widget* FirstVisible()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* found = qobject_cast<Widget*>(widget))
            if (found->isVisible())
                return found;
    return nullptr;
}

QMessageBox* VisibleAlert() { return FirstVisible<QMessageBox>(); }

QFileDialog* VisibleFilePanel() { return FirstVisible<QFileDialog>(); }

QWindow* FocusedWindow()
{
    // A modal window has the keyboard, as a window manager gives it the
    // focus when it comes up (the virtual display may have none).
    if (QWidget* modal = QApplication::activeModalWidget())
        if (modal->isVisible() && modal->windowHandle())
            return modal->windowHandle();
    // Without a modal window the choices run from what Qt says has the keyboard to the front
    // document. The result can still be null, and the callers then send nothing.
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active->windowHandle();
    QWidget* document = FrontDocumentWindow();
    return document ? document->windowHandle() : nullptr;
}

// The title as the window shows it (the modification mark applied).
QString ShownTitle(QWidget* window)
{
    // QWidget::windowTitle still holds the "[*]" placeholder, while the native window's title has
    // it replaced or removed: "drawing[*]" reads "drawing*" once modified. Before there is a
    // native window the raw title is all there is.
    return window->windowHandle() ? window->windowHandle()->title() : window->windowTitle();
}

// The order of the tests decides: an alert or file panel that is shown as a sheet is still
// reported as "alert" or "file panel".
QString KindOf(QWidget* window)
{
    if (qobject_cast<QMessageBox*>(window))
        return "alert";
    if (qobject_cast<QFileDialog*>(window))
        return "file panel";
    if (IsDocumentWindow(window))
        return "document";
    // The window types share bits, Qt::Sheet containing the Qt::Window bit, so the masked value is
    // compared whole. A plain bit test would also match ordinary windows.
    if ((window->windowFlags() & Qt::WindowType_Mask) == Qt::Sheet)
        return "sheet";
    return "panel";
}

// With PENOLITH_ACCEPTANCE_SHOTS naming a folder, a failed wait leaves a
// picture of the screen there, named after the scenario.
void SaveScreenShot(const std::string& what)
{
    // Does nothing without the variable or outside a running test, where there is no name for the
    // picture.
    const char* folder = std::getenv("PENOLITH_ACCEPTANCE_SHOTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!folder || !*folder || !test)
        return;
    // Parameterised tests have slashes in their names, which would read as folders:
    // "Set/Suite.Name/0" becomes "Set_Suite.Name_0". A second failed wait in the same test writes
    // over the first picture.
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string path = std::string(folder) + "/" + name + ".png";
    Acceptance_Command("import -window root '" + path + "' 2>/dev/null");
    std::fprintf(stderr, "acceptance: the screen when waiting for %s: %s\n", what.c_str(), path.c_str());
}

// The state one call to the program's thread shares with the thread that
// waits for it: a call that has not started when the waiter gives up never
// runs (the waiter's locals are gone by then).
struct Call {
    // Guards the three flags below. `started` and `abandoned` exclude each other because each side
    // tests the other's flag and sets its own under this lock.
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    bool abandoned = false;
};

} // namespace

const std::string& Acceptance_Folder() { return Folder(); }

bool Acceptance_DisplayReady()
{
    // Done once per process; later calls give the first answer. The private home comes first, so
    // that whatever the display call starts already reads the new environment.
    static const bool ready = [] {
        MakePrivateHome();
        return DisplayTest_Ready();
    }();
    return ready;
}

// Runs the program on the calling thread, as Qt's windows need, and the scenario on a second one.
// Answers the program's exit status, or -1 when it did not start. The two sides meet in the event
// queue and in Running().
int Acceptance_Run(const std::vector<std::string>& files, const std::function<void(User&)>& scenario)
{
    if (!PenolithProgram_Start(files)) {
        ADD_FAILURE() << "the program did not start";
        return -1;
    }
    // Set before the scenario's thread exists; otherwise its first call could find the program not
    // running and fail.
    Running() = true;
    User user;
    std::atomic<bool> scenarioDone{false};
    std::thread player([&] {
        scenario(user);
        // Set before the terminate request is posted, so an end caused by that request is not
        // taken for a program that ended too early.
        scenarioDone = true;
        // The session ends, as when the person logs out without answering.
        if (Running())
            user.Post([] { kit::Application_Terminate(); });
    });
    int status = PenolithProgram_Run();
    Running() = false;
    if (!scenarioDone) {
        // The program ended before the scenario did: the scenario's waits
        // fail at once now; give it time to notice.
        QElapsedTimer waited;
        waited.start();
        // Two minutes outlast the 90 seconds after which RunOnProgram ends the process by itself,
        // so a stuck call is reported there, with its more exact message.
        while (!scenarioDone && waited.elapsed() < 120000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Returning is not possible here: the scenario's thread still refers to locals of this
        // function, and destroying a std::thread that was not joined ends the process anyway.
        if (!scenarioDone)
            Fatal("the scenario did not finish after the program ended");
    }
    player.join();
    return status;
}

// Returns at once; the action runs later on the program's thread, in a nested event loop too.
// Clicks and keys go this way because they may open a modal dialog with a loop of its own: the
// posted action then stays unfinished while later ones still run. Captures must be by value, as
// the caller does not wait.
void User::Post(std::function<void()> action)
{
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

bool User::ProgramRunning() { return Running(); }

bool User::WaitForProgramEnd(double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end within " << seconds << " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// For work that must happen: if the program has ended, the test fails. The work may refer to the
// caller's locals, because this does not return while the work is running.
void User::OnProgram(const std::function<void()>& work) { RunOnProgram(work, true); }

// Queued calls are delivered in order, so on return what was posted before has at least begun. A
// program that has ended is no failure here, since the last key or click may have been the one
// that quit it.
void User::Sync() { RunOnProgram([] {}, false); }

// Call this from the scenario's thread. On the program's thread it would wait for an event loop
// that it is itself holding up.
void User::RunOnProgram(const std::function<void()>& work, bool mustRun)
{
    if (!Running()) {
        if (mustRun)
            ADD_FAILURE() << "the program is no longer running";
        return;
    }
    auto call = std::make_shared<Call>();
    // The queued closure can outlive this call when the waiter gives up, so it owns copies of the
    // function and of the shared state. What the function refers to is not copied; that is what
    // `abandoned` protects.
    std::function<void()> copy = work;
    QMetaObject::invokeMethod(
        qApp,
        [call, copy]() {
            {
                std::lock_guard<std::mutex> lock(call->mutex);
                if (call->abandoned)
                    return;
                call->started = true;
            }
            // Run without the lock. If it were held, the waiter could not come back from its timed
            // wait, and neither the end of the program nor the 90 second limit would be noticed
            // while the work runs.
            copy();
            std::lock_guard<std::mutex> lock(call->mutex);
            call->finished = true;
            call->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(call->mutex);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!call->finished) {
        // The end of the program does not signal this condition, so the waiter wakes every 50 ms
        // to look at Running() and at the clock.
        call->changed.wait_for(lock, std::chrono::milliseconds(50));
        if (call->finished)
            break;
        // Giving up is allowed only before the work has started. Once started, it may be using the
        // caller's locals, so the waiter stays until it finishes or the process ends.
        if (!call->started && !Running()) {
            call->abandoned = true;
            if (mustRun)
                ADD_FAILURE() << "the program ended before answering";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Past the limit neither case returns to the scenario: further steps would just queue
            // up behind the stuck one. The two messages tell a blocked event loop from a blocked
            // step.
            if (!call->started) {
                call->abandoned = true;
                Fatal("the program did not answer for 90 seconds (is it stuck?)");
            }
            Fatal("a step on the program's thread did not finish for 90 seconds");
        }
    }
}

// Runs `condition` on the program's thread, again and again with 20 ms between, until it holds.
// The deadline is looked at after a failed test, so the condition is tried at least once even with
// 0 seconds. It may act as well as look, as the repeated clicks further down do.
bool User::WaitUntil(const std::function<bool()>& condition, const std::string& what, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (true) {
        if (!Running()) {
            ADD_FAILURE() << "the program ended while waiting for: " << what;
            return false;
        }
        // Stays false when the program ends before the condition has run; the next round then
        // reports which wait was cut short.
        bool held = false;
        OnProgram([&] { held = condition(); });
        if (held)
            return true;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "waited " << seconds << " s in vain for: " << what;
            SaveScreenShot(what);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Answers whether the path leads to an item, and in `enabled` whether it can be chosen; it reports
// no failure for a missing item. For "File/Export/PNG" it opens File, finds Export in it, opens
// that and finds PNG, in one turn of the program's loop.
bool User::TriggerMenuItem(const std::string& path, bool trigger, bool* enabled)
{
    bool found = false;
    *enabled = false;
    OnProgram([&] {
        QMenuBar* bar = FrontMenuBar();
        if (!bar)
            return;
        std::vector<QString> parts = SplitPath(path);
        QList<QAction*> actions = bar->actions();
        std::vector<QMenu*> opened;
        QAction* action = nullptr;
        for (size_t i = 0; i < parts.size(); ++i) {
            action = FindAction(actions, parts[i]);
            if (!action)
                break;
            if (i + 1 < parts.size()) {
                QMenu* menu = action->menu();
                // A disabled submenu cannot be opened, so what lies below it counts as not found,
                // as does a path that goes on below a plain item.
                if (!menu || !action->isEnabled()) {
                    action = nullptr;
                    break;
                }
                OpenMenu(menu);
                opened.push_back(menu);
                actions = menu->actions();
            }
        }
        // A title that opens a submenu is not an item, so "File/Export" is not found when Export
        // has entries of its own.
        found = action != nullptr && !action->menu();
        *enabled = found && action->isEnabled();
        // trigger() runs the connected slots directly, so the step ends once the command has
        // returned. The menus stay open until then, because closing them may change their entries.
        if (*enabled && trigger)
            action->trigger();
        // Innermost menu first, the reverse of the way they were opened.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            CloseMenu(*it);
    });
    return found;
}

bool User::ChooseMenuItem(const std::string& path)
{
    bool enabled = false;
    if (!TriggerMenuItem(path, true, &enabled)) {
        ADD_FAILURE() << "the menu bar has no item " << path;
        return false;
    }
    if (!enabled) {
        ADD_FAILURE() << "the menu item " << path << " is disabled";
        return false;
    }
    return true;
}

// False for a disabled item and for a missing one alike, without failing the test for either.
bool User::MenuItemEnabled(const std::string& path)
{
    bool enabled = false;
    return TriggerMenuItem(path, false, &enabled) && enabled;
}

std::vector<std::string> User::MenuItemPaths()
{
    std::vector<std::string> paths;
    OnProgram([&] {
        QMenuBar* bar = FrontMenuBar();
        if (!bar)
            return;
        // Titles in the bar without a drop-down are left out. The prefix is the bare title, so the
        // paths have no leading slash and can be passed back to ChooseMenuItem.
        for (QAction* action : bar->actions())
            if (QMenu* menu = action->menu())
                WalkMenu(menu, PlainTitle(action->text()), &paths);
    });
    return paths;
}

void User::PressKeys(const QKeySequence& keys)
{
    // The window is looked up when the action runs, not when it is posted, so keys pressed after a
    // click go to the window which that click brought up.
    Post([keys] {
        if (QWindow* window = FocusedWindow())
            QTest::keySequence(window, keys);
    });
    Sync();
}

void User::TypeText(const QString& text)
{
    for (QChar c : text) {
        // One action per character, so that each goes to the window with the keyboard at that
        // moment and the program can react in between.
        Post([c] {
            QWindow* window = FocusedWindow();
            if (!window)
                return;
            QString one(c);
            // For Latin letters and ASCII signs Qt's key codes equal the upper-case character
            // codes: 'a' gives 0x41, which is Qt::Key_A. The case of the letter travels in the
            // text, as no Shift is reported.
            int key = c.toUpper().unicode();
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, one);
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, one);
        });
    }
    Sync();
}

std::vector<WindowSeen> User::Windows()
{
    std::vector<WindowSeen> seen;
    OnProgram([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // An open menu is a top-level widget to Qt as well, but it is not a window to the
            // scenario. Of the two rectangles recorded below, the first includes the window
            // manager's frame and the second does not.
            if (!top->isVisible() || !top->isWindow() || qobject_cast<QMenu*>(top))
                continue;
            seen.push_back(WindowSeen{ShownTitle(top), top->frameGeometry(), top->geometry(), KindOf(top),
                                      top == QApplication::activeWindow()});
        }
    });
    return seen;
}

bool User::WaitForWindow(const QString& title, double seconds)
{
    // Part of the title is enough, so "Untitled" also matches a title with a modification mark.
    return WaitUntil(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && ShownTitle(top).contains(title))
                    return true;
            return false;
        },
        "a window titled " + title.toStdString(), seconds);
}

bool User::WaitForDocumentWindow(double seconds)
{
    return WaitUntil([] { return FrontDocumentWindow() != nullptr; }, "a document window", seconds);
}

// The functions ending in Now read the widgets directly, so they belong inside OnProgram or a
// WaitUntil condition. Their counterparts without Now make that hop themselves and must not be
// called from there, as they would wait for their own thread.
QString User::DocumentWindowTitleNow()
{
    QWidget* window = FrontDocumentWindow();
    return window ? ShownTitle(window) : QString();
}

QString User::DocumentWindowTitle()
{
    QString title;
    OnProgram([&] { title = DocumentWindowTitleNow(); });
    return title;
}

QImage User::CanvasImageNow()
{
    // grabFramebuffer renders the widget anew and reads the frame back, so the image shows the
    // present state even if the screen has not been repainted. Null without a canvas.
    QOpenGLWidget* canvas = FrontCanvas();
    return canvas ? canvas->grabFramebuffer() : QImage();
}

QString User::DocumentWindowSystemTitle()
{
    unsigned long id = 0;
    // Just the window id is fetched on the program's thread. The xprop command runs on the
    // scenario's thread, so the program's loop stays free meanwhile.
    OnProgram([&] {
        if (QWidget* window = FrontDocumentWindow())
            id = static_cast<unsigned long>(window->winId());
    });
    if (!id)
        return QString();
    // What the window manager is given, read by another X client.
    std::string out = Acceptance_Command("LC_ALL=C.UTF-8 xprop -id " + std::to_string(id) + " _NET_WM_NAME 2>/dev/null");
    QString text = QString::fromUtf8(out.c_str()).trimmed();
    // xprop prints the property name, an equals sign and the title in quotes. What lies between
    // the first quote and the last character is taken: in N = "ab", 8 characters with the quote at
    // 4, that is 8 - 4 - 2 = 2 characters from position 5. An unset property has no quotes and
    // gives an empty string.
    int quote = text.indexOf('"');
    if (quote < 0 || !text.endsWith('"'))
        return QString();
    return text.mid(quote + 1, text.size() - quote - 2).replace("\\\"", "\"");
}

int User::DocumentWindowCount()
{
    int count = 0;
    OnProgram([&] { count = static_cast<int>(DocumentWindows().size()); });
    return count;
}

bool User::ButtonShown(const QString& title)
{
    bool shown = false;
    OnProgram([&] { shown = !ButtonsTitled(title).empty(); });
    return shown;
}

bool User::ClickButton(const QString& title, double seconds)
{
    if (!WaitUntil([&] { return !ButtonsTitled(title).empty(); }, "a button " + title.toStdString(), seconds))
        return false;
    ClickButtonIfShown(title);
    return true;
}

bool User::ClickButtonIfShown(const QString& title)
{
    // Looks once and does not wait. True means the button was seen, not that the click had an
    // effect.
    if (!ButtonShown(title))
        return false;
    // Looked for again where the click is made: the button may have gone.
    Post([title] {
        std::vector<QWidget*> buttons = ButtonsTitled(title);
        if (!buttons.empty())
            ClickWidget(buttons.front());
    });
    Sync();
    return true;
}

bool User::ClickView(const std::function<kit::View*()>& find, const std::string& what, double seconds)
{
    const std::function<QWidget*()> shown = UsableWidgetOf(find);
    if (!WaitUntil([&] { return shown() != nullptr; }, what, seconds))
        return false;
    // `shown` is captured by value and asked again, because the view may have been hidden or
    // replaced since the wait ended.
    Post([shown] {
        if (QWidget* widget = shown())
            ClickWidget(widget);
    });
    // An empty OnProgram where other clicks use Sync: both wait for the posted click, but this one
    // fails the test if the click ended the program.
    OnProgram([] {});
    return true;
}

QString User::AlertTextNow()
{
    QMessageBox* box = VisibleAlert();
    return box ? box->text() + "\n" + box->informativeText() : QString();
}

bool User::AlertShownNow() { return VisibleAlert() != nullptr; }

bool User::AlertShown()
{
    bool shown = false;
    OnProgram([&] { shown = VisibleAlert() != nullptr; });
    return shown;
}

QString User::WaitForAlert(double seconds)
{
    QString text;
    // The text is taken in the same turn that finds the alert. A second visit to the program's
    // thread might find it closed already.
    if (!WaitUntil(
            [&] {
                QMessageBox* box = VisibleAlert();
                if (box)
                    text = box->text() + "\n" + box->informativeText();
                return box != nullptr;
            },
            "an alert", seconds))
        return QString();
    return text;
}

bool User::AnswerAlert(const QString& button, double seconds)
{
    // Waits for the button and not just for the alert: an alert that is still being mapped has
    // buttons that cannot be clicked yet.
    if (!WaitUntil(
            [&] {
                QMessageBox* box = VisibleAlert();
                if (!box)
                    return false;
                for (QAbstractButton* b : box->buttons())
                    if (Usable(b) && PlainTitle(b->text()) == button)
                        return true;
                return false;
            },
            "an alert with a button " + button.toStdString(), seconds))
        return false;
    Post([button] {
        QMessageBox* box = VisibleAlert();
        if (!box)
            return;
        for (QAbstractButton* b : box->buttons())
            if (Usable(b) && PlainTitle(b->text()) == button) {
                // The loop has to end with this click, which may close the alert and with it the
                // buttons the list points to.
                ClickWidget(b);
                return;
            }
    });
    Sync();
    return true;
}

bool User::FilePanelShownNow() { return VisibleFilePanel() != nullptr; }

QRect User::MenuBarGeometryNow()
{
    QMenuBar* bar = FrontMenuBar();
    if (!bar || !bar->isVisible())
        return QRect();
    // In screen coordinates, so that it can be compared with the rectangles Windows() gives.
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
}

bool User::FilePanelShown()
{
    bool shown = false;
    OnProgram([&] { shown = VisibleFilePanel() != nullptr; });
    return shown;
}

QString User::FilePanelFolder()
{
    QString folder;
    OnProgram([&] {
        if (QFileDialog* panel = VisibleFilePanel())
            folder = panel->directory().absolutePath();
    });
    return folder;
}

QString User::FilePanelName()
{
    QString name;
    // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A native dialog
    // has no such widget, and the name would then read as empty.
    OnProgram([&] {
        if (QFileDialog* panel = VisibleFilePanel())
            if (auto* field = panel->findChild<QLineEdit*>("fileNameEdit"))
                name = field->text();
    });
    return name;
}

bool User::AnswerFilePanel(const QString& path, double seconds)
{
    if (!WaitUntil([] { return VisibleFilePanel() != nullptr; }, "a file panel", seconds))
        return false;
    // Click into the name field (again, while a click that came as the
    // panel was still coming up reached nothing), select what it holds,
    // type the path over it, and press Return, as a person does.
    QElapsedTimer clicked;
    // Until the first click the timer has not been started, so its elapsed time means nothing;
    // this flag keeps it from being read. After that a click is repeated at most every 1.5
    // seconds.
    bool once = false;
    if (!WaitUntil(
            [&] {
                QFileDialog* panel = VisibleFilePanel();
                auto* edit = panel ? panel->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                if (!edit)
                    return false;
                // The field has its window's focus (the window manager gives
                // the window the keyboard).
                if (edit->hasFocus() || edit->window()->focusWidget() == edit)
                    return true;
                if (Usable(edit) && (!once || clicked.elapsed() > 1500)) {
                    ClickWidget(edit);
                    once = true;
                    clicked.start();
                }
                return false;
            },
            "the file-name field to take the focus"))
        return false;
    PressKeys(QKeySequence::SelectAll);
    TypeText(path);
    // Return has to come after the whole path has arrived, or the panel would take a shortened
    // name. A field that does not come to read the path fails the test here.
    WaitUntil(
        [&] {
            QFileDialog* panel = VisibleFilePanel();
            auto* edit = panel ? panel->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            return edit && edit->text() == path;
        },
        "the file-name field to read " + path.toStdString());
    PressKeys(QKeySequence(Qt::Key_Return));
    return true;
}

bool User::CancelFilePanel(double seconds)
{
    if (!WaitUntil([] { return VisibleFilePanel() != nullptr; }, "a file panel", seconds))
        return false;
    Post([] {
        QFileDialog* panel = VisibleFilePanel();
        auto* box = panel ? panel->findChild<QDialogButtonBox*>() : nullptr;
        // Found by its standard role and not by its title, so the wording and language of the
        // button do not matter.
        if (QAbstractButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr)
            ClickWidget(cancel);
    });
    Sync();
    return true;
}

bool User::AcceptNewDocumentSheet(double seconds)
{
    if (!WaitForWindow("New Document", seconds))
        return false;
    // Clicked again while the sheet stays up, as a person would: a click
    // that came while the sheet was still coming up reaches nothing.
    QElapsedTimer clicked;
    bool once = false;
    // Success means that the sheet is gone, not that a click was made. That is why each round
    // looks for the sheet first and clicks only while it is still there, at most every 2 seconds.
    return WaitUntil(
        [&] {
            bool shown = false;
            for (QWidget* top : QApplication::topLevelWidgets())
                shown = shown || (top->isVisible() && ShownTitle(top).contains("New Document"));
            if (!shown)
                return true;
            std::vector<QWidget*> buttons = ButtonsTitled("OK");
            if (!buttons.empty() && (!once || clicked.elapsed() > 2000)) {
                ClickWidget(buttons.front());
                once = true;
                clicked.start();
            }
            return false;
        },
        "the new-document sheet to take OK", seconds);
}

bool User::CloseWelcomeCards(double seconds)
{
    // The cards come up over the whole screen once the document window is
    // there; their Close button fades in after they have slid in.
    if (!WaitUntil([] { return !ButtonsTitled("Close").empty(); }, "the welcome cards' Close button", seconds))
        return false;
    QElapsedTimer shown;
    shown.start();
    // A click during the fade-in reaches nothing: click until they go.
    return WaitUntil(
        [&] {
            std::vector<QWidget*> buttons = ButtonsTitled("Close");
            if (buttons.empty())
                return true;
            // The timer starts when the button is first seen, so the first click comes after about
            // 1.5 seconds and further ones at the same distance, until no usable Close button is
            // left.
            if (shown.elapsed() > 1500) {
                ClickWidget(buttons.front());
                shown.restart();
            }
            return false;
        },
        "the welcome cards to close", seconds);
}

bool User::StartWithNewDocument()
{
    // The order matters and the chain stops at the first step that fails: the document window
    // comes from the sheet, the cards come up over that window, and the canvas is judged once they
    // have gone.
    return AcceptNewDocumentSheet() && WaitForDocumentWindow() && CloseWelcomeCards() && WaitForCanvas();
}

bool User::WaitForCanvas(double seconds)
{
    // The canvas is ready once it shows its paper: a frame that is not
    // blank and does not change between two reads.
    QImage last;
    return WaitUntil(
        [&] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas || !canvas->isValid())
                return false;
            QImage now = canvas->grabFramebuffer();
            if (now.isNull() || now.width() < 16 || now.height() < 16)
                return false;
            // Compares with the frame of the previous round. The first round has none, so at least
            // two rounds are needed.
            bool settled = !last.isNull() && last == now;
            last = now;
            // The centre stands for the paper: a framebuffer not yet painted reads there as
            // transparent or pure black. A drawing that is black at the centre would therefore not
            // count as ready.
            QRgb middle = now.pixel(now.width() / 2, now.height() / 2);
            return settled && qAlpha(middle) > 0 && middle != qRgb(0, 0, 0);
        },
        "the canvas to show its paper", seconds);
}

QImage User::CanvasImage()
{
    QImage image;
    OnProgram([&] {
        if (QOpenGLWidget* canvas = FrontCanvas())
            image = canvas->grabFramebuffer();
    });
    return image;
}

QImage User::SettledCanvasImage()
{
    QImage last;
    QImage settled;
    // Two equal frames, about 20 ms apart, count as settled; what they show is not judged, unlike
    // in WaitForCanvas. If the canvas keeps changing, the test fails and the image returned is
    // null.
    WaitUntil(
        [&] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return false;
            QImage now = canvas->grabFramebuffer();
            bool same = !last.isNull() && now == last;
            last = now;
            if (same)
                settled = now;
            return same;
        },
        "the canvas to settle");
    return settled;
}

QImage User::WaitForCanvasChange(const QImage& before, const std::string& what, int pixels)
{
    QImage changed;
    WaitUntil(
        [&] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return false;
            QImage now = canvas->grabFramebuffer();
            // A canvas of another size is not taken as the change waited for, since the pixels
            // could not be compared one to one.
            if (now.size() != before.size())
                return false;
            if (Acceptance_DifferentPixels(before, now) < pixels)
                return false;
            // The first frame with at least `pixels` differences is kept, and it may lie in the
            // middle of a longer change. For the end result ask SettledCanvasImage afterwards.
            changed = now;
            return true;
        },
        what);
    return changed;
}

bool User::WaitForCanvasEqual(const QImage& expected, const std::string& what)
{
    // Told in the failure message: -1 means no canvas was seen, -2 that its size differs, and any
    // other number is the count of differing pixels in the last frame compared.
    int lastDifference = -1;
    bool equal = WaitUntil(
        [&] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return false;
            QImage now = canvas->grabFramebuffer();
            lastDifference = now.size() == expected.size() ? Acceptance_DifferentPixels(expected, now) : -2;
            return lastDifference == 0;
        },
        what);
    if (!equal)
        ADD_FAILURE() << what << ": " << lastDifference << " pixels differ";
    return equal;
}

void User::DrawMouseStroke(const std::vector<StrokePoint>& points)
{
    DrawMouseStrokeHolding(Qt::NoModifier, points);
}

void User::DrawTabletStroke(const std::vector<StrokePoint>& points)
{
    if (points.empty())
        return;
    // Tablet events are sent straight to the canvas widget, not through the native window as mouse
    // events are, so no other widget can receive them first.
    auto send = [this](StrokePoint point, QEvent::Type type) {
        Post([point, type] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return;
            QPointF at(point.x * canvas->width(), point.y * canvas->height());
            // Made at the first event and kept for the life of the process, so the events of later
            // strokes come from the same pen.
            static const QPointingDevice* pen = new QPointingDevice(
                "acceptance pen", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
            // The press and the moves report the button as held; the release reports none held and
            // a pressure of 0, whatever its point says.
            Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
            QTabletEvent event(type, pen, at, canvas->mapToGlobal(at), type == QEvent::TabletRelease ? 0.0 : point.pressure,
                               0, 0, 0, 0, 0, Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                               buttons);
            QApplication::sendEvent(canvas, &event);
        });
        Sync();
    };
    send(points.front(), QEvent::TabletPress);
    for (size_t i = 1; i < points.size(); ++i)
        send(points[i], QEvent::TabletMove);
    // Released at the last point, so a list of one point gives a press and a release in the same
    // place.
    send(points.back(), QEvent::TabletRelease);
}

// A real signal to the whole process, so it goes through the handler the program has installed.
// Without one, the default action would end the test run too.
void User::SendTerminate() { ::kill(::getpid(), SIGTERM); }

int Acceptance_DifferentPixels(const QImage& a, const QImage& b, int margin)
{
    // One more than the number of pixels in `a`, so it is never 0 even for an empty image: images
    // of different size do not pass as equal.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    // Both are brought to one format first, so that the comparison is of colours and not of how
    // they are stored.
    QImage x = a.convertToFormat(QImage::Format_ARGB32);
    QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    // The margin is left out on all four sides: a 10 x 10 image with margin 2 compares 6 x 6 = 36
    // pixels. A margin of half the size or more compares none and gives 0.
    for (int row = margin; row < x.height() - margin; ++row)
        for (int column = margin; column < x.width() - margin; ++column)
            count += x.pixel(column, row) != y.pixel(column, row) ? 1 : 0;
    return count;
}

std::string Acceptance_Command(const std::string& command, int* status)
{
    std::string output;
    // Run by the shell, with its standard output collected. Error output goes to the test's own
    // unless the command redirects it. The caller's thread is held until the command ends.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    int result = ::pclose(pipe);
    // -1 stands for a command that a signal ended, as it does for a shell that could not be
    // started; otherwise this is the exit code.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

std::string Acceptance_Python(const std::string& script)
{
    int status = -1;
    // The script is passed between single quotes, so it must not contain one itself; strings in it
    // take double quotes.
    std::string out = Acceptance_Command("/usr/bin/python3 -c '" + script + "'", &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    // A failure becomes part of the text, so a comparison with the expected output fails and shows
    // the reason.
    return status == 0 ? out : "python failed: " + out;
}

std::vector<StrokePoint> Acceptance_Line(double x0, double y0, double x1, double y1, int steps, double pressure)
{
    std::vector<StrokePoint> points;
    // Both ends are included, which gives steps + 1 points: 4 steps from 0.2 to 0.6 give 0.2, 0.3,
    // 0.4, 0.5 and 0.6. `steps` must be at least 1, as the fraction divides by it.
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        points.push_back(StrokePoint{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, pressure});
    }
    return points;
}

// --- media: a stroke whose pen rests on the way.

void User::DrawMouseStrokeWithRest(const std::vector<StrokePoint>& points, size_t restAt, int restMs)
{
    if (points.empty())
        return;
    int time = 0;
    auto send = [this, &time](StrokePoint point, QEvent::Type type, Qt::MouseButtons buttons, int after) {
        // The stamps are counted here on the scenario's thread, so that the rest can be added to
        // them. The press takes a new time from the common clock and the later events add to that.
        time = type == QEvent::MouseButtonPress ? EventTime() : time + after;
        const int at = time;
        Post([point, type, buttons, at] {
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return;
            QPointF local(point.x * canvas->width(), point.y * canvas->height());
            SendMouse(canvas, local, type, buttons, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, at);
        });
        Sync();
    };
    send(points.front(), QEvent::MouseMove, Qt::NoButton, 8);
    send(points.front(), QEvent::MouseButtonPress, Qt::LeftButton, 8);
    for (size_t i = 1; i < points.size(); ++i) {
        // The pen rests after the point `restAt` and before the next one; 0 rests right after the
        // press, and the last index or more gives no rest. The wait is both real and in the
        // stamps: with a press at 5000, restAt 1 and restMs 500, point 1 comes at 5008 and point 2
        // at 5516.
        if (i == restAt + 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
            time += restMs;
        }
        send(points[i], QEvent::MouseMove, Qt::LeftButton, 8);
    }
    send(points.back(), QEvent::MouseButtonRelease, Qt::NoButton, 8);
}

// --- toolrows: modifier keys held, pointer moves, the mouse wheel.

namespace {

// The keys of `modifiers`, each as the key the hand holds.
std::vector<int> ModifierKeys(Qt::KeyboardModifiers modifiers)
{
    std::vector<int> keys;
    if (modifiers & Qt::ShiftModifier)
        keys.push_back(Qt::Key_Shift);
    if (modifiers & Qt::ControlModifier)
        keys.push_back(Qt::Key_Control);
    if (modifiers & Qt::AltModifier)
        keys.push_back(Qt::Key_Alt);
    if (modifiers & Qt::MetaModifier)
        keys.push_back(Qt::Key_Meta);
    return keys;
}

// The modifier keys going down one after the other (each press reporting
// the keys held so far, itself included), or coming up in reverse.
void SendModifierKeys(Qt::KeyboardModifiers modifiers, bool down)
{
    QWindow* window = FocusedWindow();
    if (!window)
        return;
    std::vector<int> keys = ModifierKeys(modifiers);
    // Going down starts with nothing held and adds keys; coming up starts with the full set and
    // takes them away.
    Qt::KeyboardModifiers held = down ? Qt::KeyboardModifiers() : modifiers;
    auto flagOf = [](int key) {
        switch (key) {
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        default:
            return Qt::MetaModifier;
        }
    };
    // Shift with Control goes down as Shift reporting Shift, then Control reporting both. It comes
    // up as Control reporting Shift, then Shift reporting none.
    if (down) {
        for (int key : keys) {
            held |= flagOf(key);
            qt_handleKeyEvent(window, QEvent::KeyPress, key, held);
        }
    } else {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            held &= ~flagOf(*it);
            qt_handleKeyEvent(window, QEvent::KeyRelease, *it, held);
        }
    }
}

// The deepest widget under `global` in `top`, or `top` itself.
QWidget* WidgetUnder(QWidget* top, QPoint global)
{
    QWidget* child = top->childAt(top->mapFromGlobal(global));
    return child ? child : top;
}

void SendWheel(QWidget* top, QPoint global, int notches, Qt::Orientation orientation)
{
    QWidget* target = WidgetUnder(top, global);
    // Qt counts wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence 120.
    // Two notches give 240, and negative counts turn the other way.
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
    QWheelEvent wheel(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), angle, Qt::NoButton,
                      QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

void User::DrawMouseStrokeHolding(Qt::KeyboardModifiers modifiers, const std::vector<StrokePoint>& points)
{
    if (points.empty())
        return;
    // The keys go down in a turn of their own, so the program has seen them before the pointer
    // moves. The mouse events carry the same modifiers as well.
    Post([modifiers] { SendModifierKeys(modifiers, true); });
    Sync();
    // Each event on its own turn of the program's loop, a few milliseconds
    // apart, as a hand moves.
    auto send = [this, modifiers](StrokePoint point, QEvent::Type type, Qt::MouseButtons buttons) {
        Post([point, type, buttons, modifiers] {
            // Kept between the posted events, and touched on the program's thread alone. The press
            // takes a new time from the common clock and each later event is stamped 8 ms after
            // the one before.
            static int time = 0;
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return;
            QPointF at(point.x * canvas->width(), point.y * canvas->height());
            time = type == QEvent::MouseButtonPress ? EventTime() : time + 8;
            SendMouse(canvas, at, type, buttons, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, time,
                      modifiers);
        });
        Sync();
    };
    // The pointer first comes to the start without a button, as a hand does, so hover effects are
    // in place before the press.
    send(points.front(), QEvent::MouseMove, Qt::NoButton);
    send(points.front(), QEvent::MouseButtonPress, Qt::LeftButton);
    for (size_t i = 1; i < points.size(); ++i)
        send(points[i], QEvent::MouseMove, Qt::LeftButton);
    send(points.back(), QEvent::MouseButtonRelease, Qt::NoButton);
    Post([modifiers] { SendModifierKeys(modifiers, false); });
    Sync();
}

bool User::ClickViewHolding(Qt::KeyboardModifiers modifiers, const std::function<kit::View*()>& find,
                            const std::string& what, double seconds)
{
    const std::function<QWidget*()> shown = UsableWidgetOf(find);
    if (!WaitUntil([&] { return shown() != nullptr; }, what, seconds))
        return false;
    // Keys and click are one action. The widget is looked up before a key goes down, so if it has
    // gone no modifier is left held.
    Post([shown, modifiers] {
        QWidget* widget = shown();
        if (!widget)
            return;
        SendModifierKeys(modifiers, true);
        ClickWidget(widget, modifiers);
        SendModifierKeys(modifiers, false);
    });
    OnProgram([] {});
    return true;
}

void User::MovePointer(const std::vector<StrokePoint>& points)
{
    for (const StrokePoint& point : points) {
        Post([point] {
            static int time = 0;
            QOpenGLWidget* canvas = FrontCanvas();
            if (!canvas)
                return;
            // At least 8 ms after the previous move, even when the moves follow each other faster
            // than that.
            time = std::max(time + 8, EventTime());
            SendMouse(canvas, QPointF(point.x * canvas->width(), point.y * canvas->height()), QEvent::MouseMove,
                      Qt::NoButton, Qt::NoButton, time);
        });
        Sync();
    }
}

void User::TurnWheel(StrokePoint at, int notches, Qt::Orientation orientation)
{
    Post([at, notches, orientation] {
        QOpenGLWidget* canvas = FrontCanvas();
        if (!canvas)
            return;
        QPointF local(at.x * canvas->width(), at.y * canvas->height());
        // The pointer comes to the place first, as the hand moves it there.
        SendMouse(canvas, local, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, EventTime());
        // The wheel goes to the deepest widget at that place in the window, which may be something
        // lying over the canvas. The canvas is used just to turn the fraction into a position.
        SendWheel(canvas->window(), canvas->mapToGlobal(local.toPoint()), notches, orientation);
    });
    Sync();
}

bool User::TurnWheelOver(const std::function<kit::View*()>& find, int notches, const std::string& what,
                         double seconds)
{
    const std::function<QWidget*()> shown = UsableWidgetOf(find);
    if (!WaitUntil([&] { return shown() != nullptr; }, what, seconds))
        return false;
    Post([shown, notches] {
        QWidget* widget = shown();
        if (!widget)
            return;
        // The pointer is moved to the centre of the view and the wheel turned there, vertically. A
        // child widget at that point receives the event first.
        QPointF centre = QRectF(widget->rect()).center();
        SendMouse(widget, centre, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, EventTime());
        SendWheel(widget->window(), widget->mapToGlobal(centre.toPoint()), notches, Qt::Vertical);
    });
    OnProgram([] {});
    return true;
}

} // namespace acceptance
