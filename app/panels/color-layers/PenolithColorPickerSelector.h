// PenolithColorPickerSelector: the colour picker's saturation-by-brightness
// square for one `hue`: saturation grows to the right, brightness upwards,
// and a round knob (25 points, filled with the chosen colour, ringed white)
// marks `luminositySaturation` (x = saturation, y = brightness, 0..1).
// A press, its drags and its release set luminositySaturation from the
// pointer (limited to the square), tell the delegate
// selectorLuminosityAndSaturationDidChange: and redraw. Drawing always
// covers the whole bounds, so the knob stays where the values say. The
// delegate is borrowed (weak). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/View.h"

class PenolithColorPickerSelector;

class PenolithColorPickerSelectorDelegate {
public:
    virtual ~PenolithColorPickerSelectorDelegate() = default;
    virtual void selectorLuminosityAndSaturationDidChange(PenolithColorPickerSelector* selector) = 0;
};

class PenolithColorPickerSelector final : public kit::View {
    FOUNDATION_CLASS(PenolithColorPickerSelector)

    // Null when memory runs out.
    static foundation::Ref<PenolithColorPickerSelector> make(kit::Rect frame = kit::Rect{});

    double hue() const { return hue_; }
    void setHue(double hue) { hue_ = hue; }
    kit::Point luminositySaturation() const { return luminositySaturation_; }
    void setLuminositySaturation(kit::Point value) { luminositySaturation_ = value; }
    PenolithColorPickerSelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorPickerSelectorDelegate* delegate) { delegate_ = delegate; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithColorPickerSelector(kit::Rect frame) : kit::View(frame) {}
    void track(kit::Event* event);

    double hue_ = 0.0;
    kit::Point luminositySaturation_{0.0, 0.0};
    PenolithColorPickerSelectorDelegate* delegate_ = nullptr;
};
