/*
 * Supplies a palette's background from two independent parts: a tint picture handed to a borrowed
 * image view, and a rounded layer controlled by a flag. The flag must be on when SetLayer runs for
 * the radius to be applied.
 */
#include "panels/tools/PenolithPaletteBackgroundView.h"

#include "kit/BitmapContext.h"
#include "kit/Layer.h"

#include <new>

const foundation::Class* PenolithPaletteBackgroundView::StaticClass()
{
    static const foundation::Class type("PenolithPaletteBackgroundView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithPaletteBackgroundView> PenolithPaletteBackgroundView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithPaletteBackgroundView>::Adopt(new (std::nothrow)
                                                                     PenolithPaletteBackgroundView(frame));
}

kit::Image* PenolithPaletteBackgroundView::tintImage()
{
    // The initializer runs once, on the first call; its result is kept, even a null one.
    static kit::Image* image = []() -> kit::Image* {
        std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(16, 16);
        if (!bitmap)
            return nullptr;
        bitmap->Context()->SetFillColor(kit::Color_MakeSRGB(1, 1, 1, 0.4));
        bitmap->Context()->FillRect(kit::RectMake(0, 0, 16, 16));
        return bitmap->MakeImage().Detach(); // kept for the process
    }();
    return image;
}

void PenolithPaletteBackgroundView::setImageView(kit::ImageView* view)
{
    imageView_ = view;
    if (imageView_)
        imageView_->SetImage(tintImage());
}

void PenolithPaletteBackgroundView::setRoundedCorners(bool value)
{
    if (value == roundedCorners)
        return;
    // Stored before SetWantsLayer, so a layer set from within that call would already find the new
    // flag.
    roundedCorners = value;
    SetWantsLayer(value);
}

void PenolithPaletteBackgroundView::SetLayer(kit::Layer* layer)
{
    // The radius is set before the base class receives the layer; a null layer is passed on
    // untouched.
    if (layer && roundedCorners)
        layer->SetCornerRadius(CornerRadius);
    kit::View::SetLayer(layer);
}
