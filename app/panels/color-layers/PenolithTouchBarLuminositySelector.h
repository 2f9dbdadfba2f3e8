// PenolithTouchBarLuminositySelector: the brightness strip of the HSL palette
// (PenolithTouchBarSelector.h describes the family): it edits `luminosity`
// and tells its delegate `selectorLuminosityDidChange:` after every input
// step.
#pragma once

#include "panels/color-layers/PenolithTouchBarSelector.h"

#include "foundation/Ref.h"

class PenolithTouchBarLuminositySelector;

class PenolithTouchBarLuminositySelectorDelegate {
public:
    virtual ~PenolithTouchBarLuminositySelectorDelegate() = default;
    virtual void selectorLuminosityDidChange(PenolithTouchBarLuminositySelector* selector) = 0;
};

class PenolithTouchBarLuminositySelector final : public PenolithTouchBarSelector {
    FOUNDATION_CLASS(PenolithTouchBarLuminositySelector)

    // Null when memory runs out.
    static foundation::Ref<PenolithTouchBarLuminositySelector> make(kit::Rect frame = kit::Rect{});

    PenolithTouchBarLuminositySelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTouchBarLuminositySelectorDelegate* delegate) { delegate_ = delegate; }

private:
    explicit PenolithTouchBarLuminositySelector(kit::Rect frame) : PenolithTouchBarSelector(frame, PenolithTouchBarComponent::Luminosity) {}
    void notifyDelegate() override;

    PenolithTouchBarLuminositySelectorDelegate* delegate_ = nullptr;
};
