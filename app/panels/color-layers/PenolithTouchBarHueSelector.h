// PenolithTouchBarHueSelector: the hue strip of the HSL palette
// (PenolithTouchBarSelector.h describes the family): it edits `hue` and tells
// its delegate `selectorHueDidChange:` after every input step.
#pragma once

#include "panels/color-layers/PenolithTouchBarSelector.h"

#include "foundation/Ref.h"

class PenolithTouchBarHueSelector;

class PenolithTouchBarHueSelectorDelegate {
public:
    virtual ~PenolithTouchBarHueSelectorDelegate() = default;
    virtual void selectorHueDidChange(PenolithTouchBarHueSelector* selector) = 0;
};

class PenolithTouchBarHueSelector final : public PenolithTouchBarSelector {
    FOUNDATION_CLASS(PenolithTouchBarHueSelector)

    // Null when memory runs out.
    static foundation::Ref<PenolithTouchBarHueSelector> make(kit::Rect frame = kit::Rect{});

    PenolithTouchBarHueSelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTouchBarHueSelectorDelegate* delegate) { delegate_ = delegate; }

private:
    explicit PenolithTouchBarHueSelector(kit::Rect frame) : PenolithTouchBarSelector(frame, PenolithTouchBarComponent::Hue) {}
    void notifyDelegate() override;

    PenolithTouchBarHueSelectorDelegate* delegate_ = nullptr;
};
