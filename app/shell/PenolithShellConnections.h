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
// the draw handler's hooks that the window's controller answers.
// PenolithShellConnections_FillDeveloperPanelHooks is the developer brush
// panel's part of them: the window's controller hands itself to the current
// panel and reloads it; the draw handler reads its straight-line thresholds
// from the current panel, and 1 s and 1 without one.
// PenolithShellConnections_InstallTools (PenolithShellConnectionsTools.cpp)
// is the tools' part, run by InstallModules: the gradient, text and sticker
// gestures of the draw handler, the eyedropper's colour receivers and the
// canvas's layer lifting for Layer > Transform. Main thread only.
#pragma once

#include "shell/PenolithLocalization.h"
#include "shell/PenolithShellServices.h"

struct PenolithDrawHandlerServices;
struct PenolithViewControllerHooks;

void PenolithShellConnections_InstallModules();
void PenolithShellConnections_InstallTools();
// The tools' entries of the shell's services (the layer commands' thumbnail
// refresh); run by PenolithShellConnections_Services.
void PenolithShellConnections_FillToolServices(PenolithShellServices* services);
PenolithShellServices PenolithShellConnections_Services();
PenolithLocalizeViewKinds PenolithShellConnections_LocalizeViewKinds();
void PenolithShellConnections_FillDeveloperPanelHooks(PenolithViewControllerHooks* hooks,
                                                      PenolithDrawHandlerServices* drawServices);
