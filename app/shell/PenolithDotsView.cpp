/*
 * Draws a centred row of dots and turns clicks into page suggestions. Drawing and clicking share
 * the current index and the dot count, which the owner sets from outside. A click changes neither:
 * it reaches the delegate, which has to set the new index and ask for a redraw before another dot
 * lights up.
 */
#include "shell/PenolithDotsView.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithDotsView::StaticClass()
{
    static const foundation::Class type("PenolithDotsView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithDotsView> PenolithDotsView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithDotsView>::Adopt(new (std::nothrow) PenolithDotsView(frame));
}

kit::Rect PenolithDotsView::dotRect(kit::Rect rect, long index) const
{
    const double count = static_cast<double>(numberOfDots_);
    // This reduces to half the space left beside the row. For 3 dots in a width of 100 the row
    // takes 5 * 8 = 40, so the first dot starts at (100 - 40 + 8) / 2 - 4 = 30 and the others at
    // 46 and 62, leaving 30 after the last.
    const double firstX = rect.origin.x + (rect.size.width - (2.0 * count - 1.0) * DotSide + DotSide) / 2.0 - DotSide / 2.0;
    const double y = rect.origin.y + rect.size.height / 2.0 - DotSide / 2.0;
    return kit::RectMake(firstX + DotPitch * static_cast<double>(index), y, DotSide, DotSide);
}

void PenolithDotsView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    if (numberOfDots_ < 1)
        return;
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    const kit::Color selected = selectedColor_.value_or(kit::Color_MakeWhite(1.0));
    const kit::Color other = color_.value_or(kit::Color_MakeWhite(1.0, 0.2));
    for (long index = 0; index < numberOfDots_; ++index) {
        context->SetFillColor(index == currentIndex_ ? selected : other);
        context->FillEllipseInRect(dotRect(dirtyRect, index));
    }
}

void PenolithDotsView::MouseDown(kit::Event* event)
{
    if (!delegate_ || !event)
        return;
    const kit::Point point = ConvertPointFromView(event->LocationInWindow(), nullptr);
    // Which dot was hit plays no part, just the half of the view. With 3 dots and index 2, a click
    // on the right suggests nothing because 2 + 1 is not below 3.
    if (point.x < Bounds().size.width / 2.0) {
        if (currentIndex_ > 0)
            delegate_->dotsViewSuggestsToSetCurrentIndex(this, currentIndex_ - 1);
    } else if (currentIndex_ + 1 < numberOfDots_) {
        delegate_->dotsViewSuggestsToSetCurrentIndex(this, currentIndex_ + 1);
    }
}
