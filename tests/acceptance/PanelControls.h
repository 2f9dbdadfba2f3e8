// The controls a person can use in the program's panel windows, each with a
// stable name: the class of the window's controller, the classes of the
// views that hold it, and the control's class with its title, its tool tip,
// or its place among the untitled siblings of its class ("#1"); a run of
// four or more alike siblings (the swatches of a palette) is one control,
// "*". Rows repeated in a panel (the layer rows) give the same names.
//
// A control is a button, a control or pop-up button of the kit, an editable
// text field, or a view of the program's own that takes the mouse itself
// (a strip, a drag handle, a colour square).
#pragma once

#include <set>
#include <string>

namespace kit {
class View;
class Window;
} // namespace kit

namespace acceptance {

// Run on the program's thread: the names of the shown controls of every
// visible window other than the document windows, and of the pickers and
// the brush editor that show inside a document window.
std::set<std::string> PanelControl_Names();

// The name of one control (the same as PanelControl_Names gives it).
std::string PanelControl_NameOf(kit::View* control);

// Run on the program's thread: the shown control of that name whose window
// is frontmost among the candidates, or null.
kit::View* PanelControl_Find(const std::string& name);

} // namespace acceptance
