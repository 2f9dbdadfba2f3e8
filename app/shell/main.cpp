// The penolith program: starts the toolkit, puts the shell together and runs
// until the last window closes, the Quit item is chosen, or the process is
// asked to end (SIGTERM, SIGINT), each of which ends the run cleanly.
#include "shell/PenolithShell.h"

#include "kit/Application.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    char byte = 1;
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written;
}

// A signal ends the run from the event loop, not from the handler.
void EndRunOnSignals()
{
    if (pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, []() { kit::Application_Terminate(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (!kit::Application_Initialize(argc, argv)) {
        std::fprintf(stderr, "penolith: no display to show windows on ($DISPLAY or $WAYLAND_DISPLAY is not set)\n");
        return 1;
    }
    if (!PenolithShell_Launch()) {
        std::fprintf(stderr, "penolith: out of memory at launch\n");
        return 1;
    }
    EndRunOnSignals();
    int status = kit::Application_Run();
    PenolithShell_Shutdown();
    return status;
}
