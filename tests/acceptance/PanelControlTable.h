// The table of every control of the program's panels and the scenario that
// shows it working in the running program. A control whose scenario cannot
// pass yet says why after "pending: ".
#pragma once

#include <vector>

namespace acceptance {

struct PanelControlEntry {
    const char* control;  // its name, as PanelControls.h makes it
    const char* scenario; // "Suite.Test" of this program, or "pending: <why>"
};

const std::vector<PanelControlEntry>& PanelControlTable();
bool PanelControlTable_IsPending(const PanelControlEntry& entry);

} // namespace acceptance
