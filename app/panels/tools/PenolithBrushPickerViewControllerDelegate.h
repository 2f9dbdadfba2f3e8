// PenolithBrushPickerViewControllerDelegate: what the brush picker reports to
// the document window's controller (which adopts it).
//   pickerBrushPicked             a tip other than the selected one was
//                                 clicked: the tool and its size (from 1)
//   pickerCompositingModeChanged  the multiply button was toggled: 5
//                                 (automatic, painted as multiply) when on,
//                                 0 when off
//   pickerDidRequestDry           the dry button was pressed
#pragma once

#include <cstdint>
#include <string>

class PenolithBrushPickerViewController;

class PenolithBrushPickerViewControllerDelegate {
public:
    virtual void pickerBrushPicked(PenolithBrushPickerViewController* picker, const std::string& toolName,
                                   uint64_t size) = 0;
    virtual void pickerCompositingModeChanged(PenolithBrushPickerViewController* picker, const std::string& toolName,
                                              int mode) = 0;
    virtual void pickerDidRequestDry(PenolithBrushPickerViewController* picker) = 0;

protected:
    ~PenolithBrushPickerViewControllerDelegate() = default;
};
