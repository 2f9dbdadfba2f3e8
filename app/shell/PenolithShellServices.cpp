/*
 * Holds the shell's services for the process: setting replaces them all, reading borrows them by
 * constant reference.
 */
#include "shell/PenolithShellServices.h"

namespace {

PenolithShellServices& Current()
{
    static PenolithShellServices services;
    return services;
}

} // namespace

void PenolithShellServices_Set(PenolithShellServices services) { Current() = std::move(services); }

const PenolithShellServices& PenolithShellServices_Get() { return Current(); }
