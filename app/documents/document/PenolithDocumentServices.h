// PenolithDocumentServices: what the document asks of the application shell,
// set once at start-up by the shell (tests set their own). Each entry may be
// empty, with the behaviour said beside it.
#pragma once

#include <functional>

namespace kit {
class Window;
}

struct PenolithDocumentServices {
    // LocalizeWindow: the window's texts through the string table.
    // Empty: the texts stay as the storyboard made them.
    std::function<void(kit::Window* window)> localizeWindow;
    // PenolithHelpView's isDisplayed / orderFront. Empty: no help panel is
    // displayed, nothing is brought to the front.
    std::function<bool()> isHelpDisplayed;
    std::function<void()> orderHelpFront;
};

// The process's services; empty entries until the shell sets them.
PenolithDocumentServices& PenolithDocumentServices_Shared();
