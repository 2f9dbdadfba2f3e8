// PenolithShell: puts the application together at launch: the application
// object with its event filter, the delegate, the main menu (localized) and
// the first window.
//
// PenolithShell_Launch, after kit::Application_Initialize: makes and
// installs the PenolithApplication, makes the PenolithAppDelegate and the
// main menu (PenolithMainMenu.h), localizes the menu (LocalizeMenu), makes
// them the kit application's delegate and main menu, and queues, for the
// first turn of the run loop, the delegate's applicationDidFinishLaunching:
// and then the first document (PenolithShellServices openFirstDocument) or,
// without a document controller, a start window: a titled, resizable
// window "Penolith" that carries the menu bar; closing it ends the run.
// PenolithShell_Shutdown undoes the installation (the program calls it after
// the run; tests between cases) and closes the documents still open, so
// that their windows and canvas go while the toolkit is still there.
//
// Ownership: the shell keeps the objects until PenolithShell_Shutdown. Main
// thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Menu.h"
#include "kit/Window.h"

#include <string>
#include <vector>

class PenolithAppDelegate;
class PenolithApplication;

struct PenolithShell {
    foundation::Ref<PenolithApplication> application;
    foundation::Ref<PenolithAppDelegate> delegate;
    foundation::Ref<kit::Menu> mainMenu;
    foundation::Ref<kit::Window> startWindow; // null once a document opened it
    std::vector<std::string> launchFiles;     // documents named on the command line
};

// The launched shell; null before PenolithShell_Launch or after shutdown.
PenolithShell* PenolithShell_Current();
// `files`: documents to open instead of a new one (paths as given).
PenolithShell* PenolithShell_Launch(std::vector<std::string> files = {});
void PenolithShell_Shutdown();
