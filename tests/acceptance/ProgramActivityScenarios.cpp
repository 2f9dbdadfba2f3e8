// The floating palettes and the other programs on the desktop, in the
// running program: when another program's window takes the keyboard the
// palettes leave the screen, and they come back when the person returns to
// the drawing, by its window or by a stroke on its canvas, which draws as
// ever; the focus merely falling back to the desktop takes nothing away.
//
// There is no window manager under the test's X server, so the scenario
// gives the keyboard to a window as a window manager does when the person
// clicks it (SetInputFocus, from a connection of its own), and the other
// program is xmessage, a plain X client.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

// What a window manager does with the keyboard: one X connection of its own
// (libxcb, loaded by name) that sets the input focus.
class Desktop {
public:
    Desktop()
    {
        library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        auto connect = reinterpret_cast<void* (*)(const char*, int*)>(::dlsym(library, "xcb_connect"));
        disconnect = reinterpret_cast<void (*)(void*)>(::dlsym(library, "xcb_disconnect"));
        setInputFocus = reinterpret_cast<Cookie (*)(void*, uint8_t, uint32_t, uint32_t)>(
            ::dlsym(library, "xcb_set_input_focus"));
        flush = reinterpret_cast<int (*)(void*)>(::dlsym(library, "xcb_flush"));
        if (connect && disconnect && setInputFocus && flush)
            connection = connect(nullptr, nullptr);
    }
    ~Desktop()
    {
        if (connection)
            disconnect(connection);
        if (library)
            ::dlclose(library);
    }
    bool Ready() const { return connection != nullptr; }
    // 0 gives the keyboard to nobody: the focus falls back to the desktop.
    void GiveTheKeyboardTo(uint32_t window)
    {
        setInputFocus(connection, 2 /* revert to parent */, window, 0 /* now */);
        flush(connection);
    }

private:
    struct Cookie {
        unsigned int sequence;
    };
    void* library = nullptr;
    void* connection = nullptr;
    void (*disconnect)(void*) = nullptr;
    Cookie (*setInputFocus)(void*, uint8_t, uint32_t, uint32_t) = nullptr;
    int (*flush)(void*) = nullptr;
};

// Another program on the desktop: xmessage with a title of its own.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& title) : title(title)
    {
        std::string text = "Another program";
        const char* argv[] = {"xmessage", "-title", title.c_str(), "-geometry", "+40+40", text.c_str(), nullptr};
        if (posix_spawnp(&pid, "xmessage", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = 0;
    }
    ~OtherProgram()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Its window once it is on screen, 0 before.
    uint32_t Window() const
    {
        std::string info = Acceptance_Command("xwininfo -name '" + title + "' 2>/dev/null");
        size_t at = info.find("Window id: ");
        return at == std::string::npos ? 0 : static_cast<uint32_t>(std::strtoul(info.c_str() + at + 11, nullptr, 16));
    }
    bool Started() const { return pid > 0; }

private:
    std::string title;
    pid_t pid = 0;
};

bool WaitFor(const std::function<bool()>& holds, double seconds = 30)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The document window's X window, on the program's thread.
uint32_t DocumentWindowId()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QMenuBar*>())
            return static_cast<uint32_t>(top->winId());
    return 0;
}

bool Active() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

using ProgramActivity = AcceptanceTest;

} // namespace

TEST_F(ProgramActivity, PalettesLeaveWhileAnotherProgramHasTheKeyboardAndStrokesStillDraw)
{
    Desktop desktop;
    if (!desktop.Ready() || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the desktop is an X11 one here";
    OtherProgram other("Elsewhere");
    ASSERT_TRUE(other.Started()) << "xmessage did not start (x11-utils)";
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes of a new document"));
        const std::vector<QRect> palettes = PaletteFrames(user);
        const uint32_t document = user.Observe<uint32_t>(DocumentWindowId);
        ASSERT_NE(document, 0u);
        uint32_t elsewhere = 0;
        ASSERT_TRUE(WaitFor([&] { return (elsewhere = other.Window()) != 0; })) << "xmessage's window";

        // The person works in the drawing.
        desktop.GiveTheKeyboardTo(document);
        ASSERT_TRUE(user.WaitUntil(Active, "the program active"));

        // The focus falling back to the desktop is no other program.
        desktop.GiveTheKeyboardTo(0);
        ASSERT_TRUE(user.WaitUntil([] { return !Active(); }, "the program inactive"));
        user.WaitUntil([] { return true; }, "a moment");
        EXPECT_EQ(PaletteFrames(user), palettes) << "the palettes left with the focus on the desktop";

        // Another program takes the keyboard: the palettes leave, the
        // drawing's window stays.
        desktop.GiveTheKeyboardTo(elsewhere);
        EXPECT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().empty(); }, "the palettes away"));
        EXPECT_EQ(user.DocumentWindowCount(), 1);

        // Back in the drawing by its window: the palettes come back where
        // they were.
        desktop.GiveTheKeyboardTo(document);
        EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == palettes.size(); }, "the palettes back"));
        EXPECT_EQ(PaletteFrames(user), palettes);
        EXPECT_TRUE(NextStrokeColour(user, 0.3).isValid()) << "a stroke after the return drew nothing";

        // Away again, and back by a stroke on the canvas: it draws, and the
        // palettes return.
        desktop.GiveTheKeyboardTo(elsewhere);
        ASSERT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().empty(); }, "the palettes away again"));
        EXPECT_TRUE(NextStrokeColour(user, 0.6).isValid()) << "a stroke while another program had the keyboard";
        EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == palettes.size(); },
                                   "the palettes back after the stroke"));
        // A swatch of the returned palette still answers a click.
        const QSize strip = user.Observe<QSize>([] { return ColorPaletteWindow()->size(); });
        const QColor swatch = SwatchColours(user, 12).back();
        ClickWindow(user, ColorPaletteWindow, SwatchPoint(strip, 11));
        const QColor stroke = NextStrokeColour(user, 0.8);
        EXPECT_TRUE(StrokeHasColour(stroke, swatch))
            << "swatch " << swatch.name().toStdString() << ", stroke " << stroke.name().toStdString();
    });
}
