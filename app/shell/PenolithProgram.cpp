#include "shell/PenolithProgram.h"

#include "shell/PenolithShell.h"

#include "kit/Application.h"

#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    char byte = 1;
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written;
}

// A signal ends the run from the event loop, not from the handler. The pipe
// and its notifier stay for the process: a second start reuses them.
void EndRunOnSignals()
{
    if (signalPipe[0] < 0) {
        if (pipe(signalPipe) != 0)
            return;
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, []() {
            char bytes[16];
            ssize_t taken = read(signalPipe[0], bytes, sizeof bytes);
            (void)taken;
            kit::Application_Terminate();
        });
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

bool PenolithProgram_Start(std::vector<std::string> files)
{
    if (!PenolithShell_Launch(std::move(files)))
        return false;
    EndRunOnSignals();
    return true;
}

int PenolithProgram_Run()
{
    int status = kit::Application_Run();
    PenolithShell_Shutdown();
    return status;
}
