// The table of every item of the program's main menu and the scenario that
// shows it working in the running program. An item whose scenario belongs
// to another area and is not written yet names that area after "pending: ".
#pragma once

#include <string>
#include <vector>

namespace acceptance {

struct MenuTableEntry {
    const char* path;     // "File/Save...", as the menu bar shows it
    const char* scenario; // "Suite.Test" of this program, or "pending: <area>"
};

const std::vector<MenuTableEntry>& MenuTable();
bool MenuTable_IsPending(const MenuTableEntry& entry);

} // namespace acceptance
