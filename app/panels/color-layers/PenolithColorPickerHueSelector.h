// PenolithColorPickerHueSelector: the colour picker's endless hue strip
// (PenolithHueBand.h): fully saturated, fully bright hues around the
// current `hue`, which sits under a white centre line; w / 900 of a turn is
// shown. A press, its drags and its release, and horizontal scrolls (a
// line-based scroll moves the band by its own width), move the band with
// the pointer: the hue under the line is lowered by the motion / 900. After
// each step the delegate hears selectorHueDidChange: and the strip redraws.
// Drawing always covers the whole bounds, so a partial redraw cannot shift
// the band. The delegate is borrowed (weak). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithColorPickerHueSelector;

class PenolithColorPickerHueSelectorDelegate {
public:
    virtual ~PenolithColorPickerHueSelectorDelegate() = default;
    virtual void selectorHueDidChange(PenolithColorPickerHueSelector* selector) = 0;
};

class PenolithColorPickerHueSelector final : public kit::View {
    FOUNDATION_CLASS(PenolithColorPickerHueSelector)

    // Null when memory runs out.
    static foundation::Ref<PenolithColorPickerHueSelector> make(kit::Rect frame = kit::Rect{});

    double hue() const { return hue_; }
    // Kept as given; no redraw, no notification.
    void setHue(double hue) { hue_ = hue; }
    PenolithColorPickerHueSelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorPickerHueSelectorDelegate* delegate) { delegate_ = delegate; }

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void ScrollWheel(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithColorPickerHueSelector(kit::Rect frame) : kit::View(frame) {}
    void move(double points);

    double hue_ = 0.0;
    PenolithColorPickerHueSelectorDelegate* delegate_ = nullptr;
};
