// PenolithShellConnections: the shell's services and view kinds as far as
// the modules of the program exist, filled from them: the shared document
// controller and its current document (kit DocumentController), the
// document's first window controller and its content view controller, the
// open panel, and the document commands (PenolithDocumentActions.h). What
// no module offers yet stays empty, with the answers PenolithShellServices.h
// gives. PenolithShell_Launch installs them.
//
// PenolithShellConnections_InstallModules puts the modules together once, at
// launch: the shared document controller (a PenolithDocumentController that
// localizes its windows), the document window's storyboard and the default
// hooks of its controller (the application delegate's check marks and
// titles, the localized texts, the bundle's version), and the canvas's and
// the draw handler's hooks that the window's controller answers. Main thread
// only.
#pragma once

#include "shell/PenolithLocalization.h"
#include "shell/PenolithShellServices.h"

void PenolithShellConnections_InstallModules();
PenolithShellServices PenolithShellConnections_Services();
PenolithLocalizeViewKinds PenolithShellConnections_LocalizeViewKinds();
