/*
 * Draws a row of page dots and turns clicks into suggestions for the delegate. Drawing and clicks
 * share the index and the dot count, which are set from outside; a click changes neither.
 */
#include "panels/tools/PenolithDotsView.h"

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

kit::Rect PenolithDotsView::dotRect(kit::Rect rect, long numberOfDots, long index)
{
    const double n = static_cast<double>(numberOfDots);
    // The row is 16n - 8 points wide and this centres it. With 3 dots in a width of 100, firstX =
    // (100 - 40 + 8) / 2 - 4 = 30; the dots start at 30, 46 and 62, and the last ends at 70.
    const double firstX =
        rect.origin.x + (rect.size.width - (2 * n - 1) * PenolithDotsViewDotSize + PenolithDotsViewDotSize) / 2 -
        PenolithDotsViewDotSize / 2;
    const double y = rect.origin.y + rect.size.height / 2 - PenolithDotsViewDotSize / 2;
    return kit::RectMake(firstX + index * PenolithDotsViewDotPitch, y, PenolithDotsViewDotSize, PenolithDotsViewDotSize);
}

void PenolithDotsView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context || numberOfDots_ < 1)
        return;
    // Unset colours get their defaults here at drawing time, so the getters still report them as
    // unset.
    const kit::Color selected = selectedColor_.value_or(kit::Color_MakeWhite(1.0));
    const kit::Color other = color_.value_or(kit::Color_MakeWhite(1.0, 0.2));
    for (long index = 0; index < numberOfDots_; ++index) {
        context->SetFillColor(index == currentIndex_ ? selected : other);
        context->FillEllipseInRect(dotRect(dirtyRect, numberOfDots_, index));
    }
}

void PenolithDotsView::MouseDown(kit::Event* event)
{
    if (!event || !delegate_)
        return;
    kit::Point point = ConvertPointFromView(event->LocationInWindow(), nullptr);
    if (point.x < Bounds().size.width / 2) {
        // With 3 dots, index 0 has no previous page and index 2 no next one, so those clicks send
        // nothing.
        if (currentIndex_ > 0)
            delegate_->dotsViewSuggestsToSetCurrentIndex(this, currentIndex_ - 1);
    } else if (currentIndex_ + 1 < numberOfDots_) {
        delegate_->dotsViewSuggestsToSetCurrentIndex(this, currentIndex_ + 1);
    }
}
