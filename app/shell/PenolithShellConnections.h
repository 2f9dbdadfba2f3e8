// PenolithShellConnections: the shell's services and view kinds as far as
// the modules of the program exist, filled from them: the shared document
// controller and its current document (kit DocumentController), the
// document's first window controller and its content view controller, the
// open panel, and the document commands (PenolithDocumentActions.h). What
// no module offers yet stays empty, with the answers PenolithShellServices.h
// gives. PenolithShell_Launch installs them. Main thread only.
#pragma once

#include "shell/PenolithLocalization.h"
#include "shell/PenolithShellServices.h"

PenolithShellServices PenolithShellConnections_Services();
PenolithLocalizeViewKinds PenolithShellConnections_LocalizeViewKinds();
