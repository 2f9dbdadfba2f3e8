// PenolithLayerPanelSelectedView: the current layer's marker in the layer
// panel, a control that fills what it redraws with opaque sRGB red 255,
// green 0, blue 62. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Control.h"

class PenolithLayerPanelSelectedView final : public kit::Control {
    FOUNDATION_CLASS(PenolithLayerPanelSelectedView)

    static kit::Color markerColor();
    // Null when memory runs out.
    static foundation::Ref<PenolithLayerPanelSelectedView> make(kit::Rect frame = kit::Rect{});

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithLayerPanelSelectedView(kit::Rect frame) : kit::Control(frame) {}
};
