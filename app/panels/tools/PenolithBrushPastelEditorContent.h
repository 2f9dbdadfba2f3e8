// PenolithBrushPastelEditorContent: what the brush picker asks of the pastel
// brush editor's content controller while the editor window is open (the
// editor is made from the storyboard "PenolithBrushPickerWindowController",
// identifier "Brush Pastel Editor Window Controller"). Each value setter
// applies its value to the engine and stores the brush parameters.
//
// The editor keeps its frame per screen under PenolithBrushPastelEditorFrameKey
// (PenolithPalettePlacement's form); the picker places the editor window.
#pragma once

#include <string>

class PenolithBrushPickerViewController;

extern const char* const PenolithBrushPastelEditorClassName; // "PenolithBrushPastelEditorViewController"

class PenolithBrushPastelEditorContent {
public:
    // Borrowed: the picker closes the editor before it goes.
    virtual void setPicker(PenolithBrushPickerViewController* picker) = 0;
    virtual void setBrushName(const std::string& name) = 0;
    // Percentages 0 to 100.
    virtual void setOpacity(double percent) = 0;
    virtual void setRelativeSize(double percent) = 0;
    virtual void setTextureEnabled(bool enabled) = 0;
    virtual void setTexture(double percent) = 0;
    virtual void setContrast(double percent) = 0;
    virtual void setCompositingMode(int mode) = 0;
    virtual void setColorBlending(bool blending) = 0;

protected:
    ~PenolithBrushPastelEditorContent() = default;
};
