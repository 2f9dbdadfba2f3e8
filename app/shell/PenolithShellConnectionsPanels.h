// PenolithShellConnectionsPanels: the floating palettes' part of the
// shell's services, filled at start-up (PenolithShellConnections_Services):
//   arePalettesVisible, isPaletteHidden, setPaletteHidden
//       the current document's palette flags (the Window menu's toggles and
//       check marks); no document: hidden, not visible, nothing done
//   colorPaletteDisplayColorPicker
//       the current document's colour palette opens its picker
//   mixColorViewPosition and its ends, setMixColorViewPosition,
//   colorMixerDidBegin/FinishSettingPosition
//       the current document's colour mixer (Mix Color Up and Down)
//   respondersBeforeApplication
//       keeps the entries before it and adds the current document, which
//       answers its own menu commands
// Main thread only.
#pragma once

#include "shell/PenolithShellServices.h"

// Fills the entries above; null does nothing.
void PenolithShellConnections_FillPanelServices(PenolithShellServices* services);
