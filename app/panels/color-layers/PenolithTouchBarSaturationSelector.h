// PenolithTouchBarSaturationSelector: the saturation strip of the HSL palette
// (PenolithTouchBarSelector.h describes the family): it edits `saturation`
// and tells its delegate `selectorSaturationDidChange:` after every input
// step.
#pragma once

#include "panels/color-layers/PenolithTouchBarSelector.h"

#include "foundation/Ref.h"

class PenolithTouchBarSaturationSelector;

class PenolithTouchBarSaturationSelectorDelegate {
public:
    virtual ~PenolithTouchBarSaturationSelectorDelegate() = default;
    virtual void selectorSaturationDidChange(PenolithTouchBarSaturationSelector* selector) = 0;
};

class PenolithTouchBarSaturationSelector final : public PenolithTouchBarSelector {
    FOUNDATION_CLASS(PenolithTouchBarSaturationSelector)

    // Null when memory runs out.
    static foundation::Ref<PenolithTouchBarSaturationSelector> make(kit::Rect frame = kit::Rect{});

    PenolithTouchBarSaturationSelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTouchBarSaturationSelectorDelegate* delegate) { delegate_ = delegate; }

private:
    explicit PenolithTouchBarSaturationSelector(kit::Rect frame) : PenolithTouchBarSelector(frame, PenolithTouchBarComponent::Saturation) {}
    void notifyDelegate() override;

    PenolithTouchBarSaturationSelectorDelegate* delegate_ = nullptr;
};
