// KeyboardFocus: who has the keyboard when the toolkit says the program is
// no longer active. The toolkit also calls the program inactive when the
// window system's focus merely fell back to the desktop (a dialog closed
// under no window manager, a window manager that leaves the focus to the
// pointer); only another program's window having the focus means that the
// person went elsewhere.
//
// On X11 the window system is asked for its focus window (through the
// toolkit's own connection, libxcb loaded by name as the toolkit loads it):
// none, the pointer's root, the root window, a window gone meanwhile or a
// window made through this program's connection (its resource identifiers)
// is not another program. Elsewhere, or when the question cannot be asked,
// the toolkit's word stands. Main thread only.
#pragma once

namespace kit {

bool KeyboardFocus_IsWithAnotherProgram();

} // namespace kit
