// Layer: the few backing-layer properties a layer-backed view has here: a
// background colour, a border, a corner radius and whether the corners clip
// the view and its subviews (masks to bounds).
//
// A view gets one through View::SetWantsLayer (or View::SetLayer); the view
// retains it. Drawing honours it: the background is filled under the view's
// own drawing and the border stroked over it, inset by half its width, with
// the corner radius; on screen a layer that masks to bounds with a corner
// radius clips the view's widget (and so its subviews) to the rounded
// rectangle. Without a peer (drawing into a bitmap) nothing is clipped.
// Setting a property asks the owning view for display. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"

#include <optional>

namespace kit {

class View;

class Layer final : public foundation::Object {
    FOUNDATION_CLASS(Layer)

    // Null when memory runs out.
    static foundation::Ref<Layer> Make();

    const std::optional<Color>& BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(std::optional<Color> color);
    Color BorderColor() const { return borderColor; }
    void SetBorderColor(Color color);
    double BorderWidth() const { return borderWidth; }
    void SetBorderWidth(double width);
    double CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(double radius);
    bool MasksToBounds() const { return masksToBounds; }
    void SetMasksToBounds(bool masks);

    // The view the layer backs (borrowed; set by View::SetLayer).
    View* OwningView() const { return owner; }
    void SetOwningView(View* view) { owner = view; }

private:
    Layer() = default;
    void Changed();
    std::optional<Color> backgroundColor;
    Color borderColor = Color_Clear();
    double borderWidth = 0.0;
    double cornerRadius = 0.0;
    bool masksToBounds = false;
    View* owner = nullptr;
};

} // namespace kit
