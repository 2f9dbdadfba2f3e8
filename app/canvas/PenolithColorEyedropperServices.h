// PenolithColorEyedropperServices: what the eyedropper hands the colour it
// picked to, in the modules built above the canvas: the open colour picker
// and the current document's colour mixer (its mix colour view).
//
// The application fills it once at start-up
// (PenolithViewEventHandlerColorEyedropper::setServices); tests fill what
// they need. An empty entry means the module (or the document) is not there:
//   setColorPickerColor   gives the open colour picker the colour (its
//                         setColor:) and answers YES; NO when no picker is
//                         open. Empty: no picker is ever open.
//   mixerPosition         the mixer slider's position (0 .. 120, 0 at the
//                         top), no value without a document or mixer.
//                         Empty: no mixer; the mixer messages go nowhere.
//   setMixerColor0/1      replace the mixer's first / second end colour.
//   setMixerPosition      moves the mixer slider.
// Colours are sRGB. Main thread only.
#pragma once

#include "kit/Color.h"

#include <functional>
#include <optional>

struct PenolithColorEyedropperServices {
    std::function<bool(kit::Color)> setColorPickerColor;
    std::function<std::optional<int>()> mixerPosition;
    std::function<void(kit::Color)> setMixerColor0;
    std::function<void(kit::Color)> setMixerColor1;
    std::function<void(int)> setMixerPosition;
};
