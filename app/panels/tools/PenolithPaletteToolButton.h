// PenolithPaletteToolButton: one tool's button in the tool palette, carrying
// the tool's settings as the document window's interface file gives them.
//
//   toolName          the tool (settable: the shared fill/text button
//                     changes it)
//   nbOfBrushTips     number of brush sizes offered (3 when not given)
//   defaultBrushSize  size index chosen when the tool has no stored choice
//                     (2 when not given)
//   alphaMapping      the tool's opacity drives the brush alpha (NO)
//   canErase          a second click within 0.25 s erases the current layer
//                     (NO)
// The button's tool tip is its tool's localized name, following `toolName`.
// The button shows `image` while off and `alternateImage` (when there is
// one) while on; `setSelected` switches both the state and the picture.
// The button owns its pictures. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Image.h"

#include <cstdint>
#include <string>

// The settings of one button as the interface file states them.
struct PenolithPaletteToolButtonSettings {
    std::string toolName;
    long tag = 0;
    uint64_t nbOfBrushTips = 3;
    uint64_t defaultBrushSize = 2;
    bool alphaMapping = false;
    bool canErase = false;
};

class PenolithPaletteToolButton : public kit::Button {
    FOUNDATION_CLASS(PenolithPaletteToolButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithPaletteToolButton> make(const PenolithPaletteToolButtonSettings& settings,
                                                           kit::Rect frame = kit::Rect{});

    const std::string& toolName() const { return toolName_; }
    void setToolName(std::string name);
    uint64_t nbOfBrushTips() const { return nbOfBrushTips_; }
    void setNbOfBrushTips(uint64_t value) { nbOfBrushTips_ = value; }
    uint64_t defaultBrushSize() const { return defaultBrushSize_; }
    void setDefaultBrushSize(uint64_t value) { defaultBrushSize_ = value; }
    bool alphaMapping() const { return alphaMapping_; }
    void setAlphaMapping(bool value) { alphaMapping_ = value; }
    bool canErase() const { return canErase_; }
    void setCanErase(bool value) { canErase_ = value; }

    // The off and on pictures (either may be null).
    kit::Image* offImage() const { return offImage_.Get(); }
    void setOffImage(kit::Image* image);
    kit::Image* alternateImage() const { return alternateImage_.Get(); }
    void setAlternateImage(kit::Image* image);
    bool isSelected() const { return State() == kit::ControlState::On; }
    void setSelected(bool selected);

protected:
    explicit PenolithPaletteToolButton(kit::Rect frame) : kit::Button(frame) {}

private:
    void showPicture();

    std::string toolName_;
    uint64_t nbOfBrushTips_ = 3;
    uint64_t defaultBrushSize_ = 2;
    bool alphaMapping_ = false;
    bool canErase_ = false;
    foundation::Ref<kit::Image> offImage_;
    foundation::Ref<kit::Image> alternateImage_;
};
