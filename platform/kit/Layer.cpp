/*
 * Keeps a view's decoration values and tells that view when one is set. Each property setter
 * stores first and then calls Changed, even for an equal value. Without an owner the value is just
 * kept; the owner pointer is not retained.
 */
#include "kit/Layer.h"

#include "kit/View.h"

#include <new>

namespace kit {

const foundation::Class* Layer::StaticClass()
{
    static const foundation::Class type("Layer", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Layer> Layer::Make() { return foundation::Ref<Layer>::Adopt(new (std::nothrow) Layer()); }

void Layer::Changed()
{
    if (owner)
        owner->LayerDidChange();
}

void Layer::SetBackgroundColor(std::optional<Color> color)
{
    backgroundColor = color;
    Changed();
}

void Layer::SetBorderColor(Color color)
{
    borderColor = color;
    Changed();
}

void Layer::SetBorderWidth(double width)
{
    borderWidth = width;
    Changed();
}

void Layer::SetCornerRadius(double radius)
{
    cornerRadius = radius;
    Changed();
}

void Layer::SetMasksToBounds(bool masks)
{
    masksToBounds = masks;
    Changed();
}

} // namespace kit
