/*
 * Draws the retained image over the view's bounds through the current graphics context, so one
 * must be pushed before DrawRect runs; otherwise nothing is drawn.
 */
#include "kit/ImageView.h"

#include "kit/GraphicsContext.h"

#include <QPainter>

#include <algorithm>

namespace kit {

const foundation::Class* ImageView::StaticClass()
{
    static const foundation::Class type("ImageView", View::StaticClass(), {});
    return &type;
}

void ImageView::SetImage(Image* picture)
{
    image = foundation::RetainRef(picture);
    SetNeedsDisplay(true);
}

void ImageView::SetAlphaValue(double value)
{
    alpha = value > 0 ? std::min(value, 1.0) : 0.0;
    SetNeedsDisplay(true);
}

void ImageView::DrawRect(Rect)
{
    GraphicsContext* context = GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter || !image || !(alpha > 0))
        return;
    painter->save();
    // Multiplies with the opacity already set: 0.5 outside and an alpha of 0.5 give 0.25. It must
    // precede DrawImage, which draws with the painter's opacity.
    painter->setOpacity(painter->opacity() * alpha);
    context->DrawImage(image.Get(), Bounds());
    painter->restore();
}

} // namespace kit
