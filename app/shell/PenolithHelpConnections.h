// PenolithHelpConnections: the help panel (PenolithHelpView) given to the
// modules that ask for it through their hooks and services: the document
// window's controller (the palettes' first display, its help action, the
// watercolor tool's advice), the application delegate (its help action and
// bringing the panel back to the front on activation), the canvas (which
// takes no clicks while the panel is open), the document (the palettes
// bring the panel back to the front), the document controller (which hides
// it before closing every document) and the symmetry picker (its help).
//
// Each function fills only the help entries of the record it is given.
// Main thread only.
#pragma once

#include "shell/PenolithShellServices.h"
#include "shell/PenolithViewControllerHooks.h"

#include "canvas/PenolithSymmetryPickerViewController.h"
#include "canvas/PenolithViewEnvironment.h"
#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithDocumentServices.h"

// The controller's completion runs once the panel has gone, or at once when
// nothing was shown.
void PenolithHelpConnections_FillViewControllerHooks(PenolithViewControllerHooks* hooks);
void PenolithHelpConnections_FillShellServices(PenolithShellServices* services);
void PenolithHelpConnections_FillCanvasEnvironment(PenolithViewEnvironment* environment);
void PenolithHelpConnections_FillDocumentServices(PenolithDocumentServices* services);
void PenolithHelpConnections_FillDocumentControllerServices(PenolithDocumentControllerServices* services);
void PenolithHelpConnections_FillSymmetryPickerServices(PenolithSymmetryPickerServices* services);
