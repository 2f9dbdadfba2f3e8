/*
 * Tests Command, then Control, then Option, and returns the mode for the first that applies,
 * keeping no state.
 */
#include "canvas/PenolithViewModifierMode.h"

#include "canvas/PenolithViewMode.h"

#include "kit/Event.h"

int PenolithViewModifierMode_ForFlags(uint32_t flags, bool stickerExists, const std::string& toolName)
{
    bool command = flags & kit::EventModifierFlagCommand;
    bool control = flags & kit::EventModifierFlagControl;
    bool shift = flags & kit::EventModifierFlagShift;
    // Option is masked once for all later tests: Control and Option with a floating sticker gives
    // the brush editor, not the colour picker.
    bool option = (flags & kit::EventModifierFlagOption) && !stickerExists;
    bool pastel = toolName.find("pastel") != std::string::npos;
    if (command)
        return control ? PenolithViewModeDraw : PenolithViewModeZoom;
    if (control) {
        if (option)
            return PenolithViewModeDrawWithColorPicker;
        return shift && pastel ? PenolithViewModePastelEditor : PenolithViewModeBrushEditor;
    }
    return option ? PenolithViewModeColorEyedropper : PenolithViewModeDraw;
}
