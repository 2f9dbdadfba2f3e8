// PenolithMainMenu: the application's main menu, built in code in the
// development language (English), with the delegate's outlets pointing
// into it.
//
// Menus: File (new, open, close, save, save as, duplicate, revert, export,
// import a photo, page setup, print, quit), Edit (undo, redo, cut, copy,
// paste), Layer (the layer actions, the blend modes as check items tagged
// with their CompositingMode numbers, drying, selection to a new layer,
// fill), Tools (one PenolithDataMenuItem per tool, its `data` the tool
// name), Brush (the five size items tagged 1 to 5, reset, colour mix,
// pressure, stylus preferences), Color (picker, mixer steps), View (zoom,
// position, marquee, move mode), Window (the palettes item, the palette
// check items, the developer panels, reset) and Help.
//
// Targets: the items of the delegate's actions target the delegate; the
// document and editing items (new, open, save, undo, ...) and the tool and
// size items have no target and travel the responder chain (to the document
// controller, the document, the window's controller, the application).
// Items whose enabled state or title follow a delegate property:
// enableColorMix: (hasColorMixDefinition, colorMixToolTitle),
// enablePressure: (canUsePressure, pressureToolTitle), colorMixerUp: and
// colorMixerDown: (isColorMixerUpEnabled, isColorMixerDownEnabled),
// zoomIn:, zoomOut: (canZoomIn, canZoomOut), dryLayer: (canDryLayer),
// copy:, cut:, paste: (canCopy, canCut, canPaste) and showReleaseNotes:
// (canShowReleaseNotes), all through the delegate's validation.
#pragma once

#include "foundation/Ref.h"
#include "kit/Menu.h"

class PenolithAppDelegate;

// The menu, with `delegate`'s outlets set (borrowed; it must outlive the
// menu's use as target). Null when memory runs out.
foundation::Ref<kit::Menu> PenolithMainMenu_Make(PenolithAppDelegate* delegate);
