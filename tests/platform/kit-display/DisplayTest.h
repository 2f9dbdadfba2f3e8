// The toolkit's application for the tests that need a display: made once,
// on first use; tests skip with a reason when there is no display (run them
// under xvfb-run, as scripts/test does).
#pragma once

#include "kit/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>

inline bool DisplayTest_Ready()
{
    static const bool ready = []() {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x11 || !*x11) && (!wayland || !*wayland))
            return false;
        static int argc = 1;
        static char name[] = "test_platform_kit-display";
        static char* argv[] = {name, nullptr};
        return kit::Application_Initialize(argc, argv);
    }();
    return ready;
}

// Processes the toolkit's events until `done` answers true (or about five
// seconds of waiting pass: the window system answers asynchronously).
inline bool DisplayTest_ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

#define REQUIRE_DISPLAY()                                                          \
    do {                                                                           \
        if (!DisplayTest_Ready())                                                  \
            GTEST_SKIP() << "no display: these tests run under xvfb-run";          \
    } while (0)
