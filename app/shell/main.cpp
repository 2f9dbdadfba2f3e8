// The penolith program: starts the toolkit, puts the shell together, opens
// the documents named on the command line (or offers a new one) and runs
// until the last window closes, the Quit item is chosen, or the process is
// asked to end (SIGTERM, SIGINT), each of which ends the run cleanly.
#include "shell/PenolithProgram.h"

#include "kit/Application.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The documents named after the options the toolkit took for itself, made
// absolute so that a document keeps its place if the working directory
// changes. "--" ends the options; other arguments starting with "-" are
// unknown options, reported and skipped.
std::vector<std::string> LaunchFiles(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && !argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "penolith: unknown option %s\n", argument.c_str());
            continue;
        }
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(argument, error);
        files.push_back(error ? argument : absolute.lexically_normal().string());
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (!kit::Application_Initialize(argc, argv)) {
        std::fprintf(stderr, "penolith: no display to show windows on ($DISPLAY or $WAYLAND_DISPLAY is not set)\n");
        return 1;
    }
    if (!PenolithProgram_Start(LaunchFiles(argc, argv))) {
        std::fprintf(stderr, "penolith: out of memory at launch\n");
        return 1;
    }
    return PenolithProgram_Run();
}
