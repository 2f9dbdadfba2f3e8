// PenolithViewEnvironment: what the canvas asks of modules built above it
// (the document controller, the brush parameter store, the help panel, the
// colour picker) and the makers of the handlers that live in their own
// modules (draw, eyedropper).
//
// The application shell fills it once at start-up
// (PenolithView::setEnvironment); tests fill what they need. Every entry may
// be empty, and then the canvas does without:
//   documentUserSelectedSize  the size chosen for the document being created
//                             or read; empty: configuredDrawableSize is kept
//                             as the document side set it
//   currentToolName           the selected tool's name; empty: ""
//   isHelpDisplayed           the help panel is open (clicks reach nothing)
//   colorPickerIsOpen, acceptColorPicker, closeColorPicker
//                             the open colour picker and its OK and close
//   makeDrawHandler           a handler of another kind for the draw modes
//                             (0 and 4), already given its delegate; empty:
//                             a PenolithViewEventHandlerDraw, given the
//                             canvas's delegate when it adopts
//                             PenolithViewEventHandlerDrawDelegate
//   makeEyedropperHandler     a handler of another kind for the eyedropper
//                             mode (5); empty: a
//                             PenolithViewEventHandlerColorEyedropper
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <functional>
#include <string>

class PenolithView;
class PenolithViewEventHandler;

using PenolithViewHandlerMaker = std::function<foundation::Ref<PenolithViewEventHandler>(PenolithView* view)>;

struct PenolithViewEnvironment {
    std::function<kit::Size()> documentUserSelectedSize;
    std::function<std::string()> currentToolName;
    std::function<bool()> isHelpDisplayed;
    std::function<bool()> colorPickerIsOpen;
    std::function<void()> acceptColorPicker;
    std::function<void()> closeColorPicker;
    PenolithViewHandlerMaker makeDrawHandler;
    PenolithViewHandlerMaker makeEyedropperHandler;
};
