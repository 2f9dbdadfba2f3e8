// The toolkit's application for the tests that need a display: made once,
// on first use; tests skip with a reason when there is no display (run them
// under xvfb-run, as scripts/test does).
#pragma once

#include "kit/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <thread>

// Whether the X display named by $DISPLAY accepts a connection. The toolkit
// aborts the process when it cannot connect, so ask first (through libxcb,
// loaded here only for the question), a few times: a virtual server that is
// still starting, or resetting after its last client left, refuses for a
// moment. `work` runs while the probe's connection is still open, so the
// server cannot reset in between.
inline bool DisplayTest_X11Reachable(const std::function<bool()>& work)
{
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    void* connection = nullptr;
    for (int attempt = 0; connect && hasError && disconnect && attempt < 20 && !reachable; ++attempt) {
        connection = connect(nullptr, nullptr);
        reachable = connection && hasError(connection) == 0;
        if (!reachable) {
            if (connection)
                disconnect(connection);
            connection = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    bool worked = reachable && work();
    if (connection)
        disconnect(connection);
    ::dlclose(xcb);
    return worked;
}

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
        auto start = []() { return kit::Application_Initialize(argc, argv); };
        if (wayland && *wayland)
            return start();
        return DisplayTest_X11Reachable(start);
    }();
    return ready;
}

// Processes the toolkit's events until `done` answers true, or a minute of
// waiting passes. The window system answers asynchronously, and the first
// canvas of a process compiles every engine program on the software
// rasteriser: with a test program per core starting at once on a fresh
// machine that takes seconds, so the deadline is far beyond what a working
// run needs; only a broken one waits it out.
inline bool DisplayTest_ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

#define REQUIRE_DISPLAY()                                                          \
    do {                                                                           \
        if (!DisplayTest_Ready())                                                  \
            GTEST_SKIP() << "no reachable display: these tests run under xvfb-run"; \
    } while (0)
