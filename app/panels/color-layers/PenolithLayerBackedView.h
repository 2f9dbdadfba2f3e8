// PenolithLayerBackedView: a view that shows only its layer's background:
// its bounds filled with `layerBackgroundColor`, the corners rounded by
// `cornerRadius` (0: square). The colour picker's panel and its before and
// after swatches are such views. It starts clear. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

class PenolithLayerBackedView final : public kit::View {
    FOUNDATION_CLASS(PenolithLayerBackedView)

    // Null when memory runs out.
    static foundation::Ref<PenolithLayerBackedView> make(kit::Rect frame = kit::Rect{});

    kit::Color layerBackgroundColor() const { return backgroundColor; }
    // Redisplays.
    void setLayerBackgroundColor(kit::Color color);
    double cornerRadius() const { return radius; }
    void setCornerRadius(double radius);

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithLayerBackedView(kit::Rect frame) : kit::View(frame) {}
    kit::Color backgroundColor = kit::Color_Clear();
    double radius = 0.0;
};
