// PenolithDotsView: the row of page dots under a set of pages (the help
// pages, the fill pattern and font lists).
//
// Drawing: `numberOfDots` filled circles 8 points across, 16 points apart
// from left edge to left edge, the row centred in the rectangle being
// redrawn; the dot at `currentIndex` in `selectedColor` (white when none),
// the others in `color` (white at alpha 0.2 when none). Fewer than one dot
// draws nothing; an index outside the row highlights none.
//
// A click only suggests a page: a click strictly left of the middle
// suggests the previous index, one at or right of it the next, and nothing
// is sent past either end or without a delegate. The view never changes its
// own index: the delegate decides, sets it and redraws. Setters do not
// redraw. The delegate is borrowed (its owner, which holds the view,
// clears it before going). Main thread only.
#pragma once

#include "panels/tools/PenolithDotsViewDelegate.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

#include <optional>

constexpr double PenolithDotsViewDotSize = 8.0;
constexpr double PenolithDotsViewDotPitch = 16.0;

class PenolithDotsView : public kit::View {
    FOUNDATION_CLASS(PenolithDotsView)

    // Null when memory runs out.
    static foundation::Ref<PenolithDotsView> make(kit::Rect frame = kit::Rect{});

    PenolithDotsViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithDotsViewDelegate* value) { delegate_ = value; }
    const std::optional<kit::Color>& selectedColor() const { return selectedColor_; }
    void setSelectedColor(std::optional<kit::Color> value) { selectedColor_ = value; }
    const std::optional<kit::Color>& color() const { return color_; }
    void setColor(std::optional<kit::Color> value) { color_ = value; }
    long currentIndex() const { return currentIndex_; }
    void setCurrentIndex(long value) { currentIndex_ = value; }
    long numberOfDots() const { return numberOfDots_; }
    void setNumberOfDots(long value) { numberOfDots_ = value; }

    // The rectangle of dot `index` when the row is centred in `rect`.
    static kit::Rect dotRect(kit::Rect rect, long numberOfDots, long index);

    void DrawRect(kit::Rect dirtyRect) override;
    void MouseDown(kit::Event* event) override;

protected:
    explicit PenolithDotsView(kit::Rect frame) : kit::View(frame) {}

private:
    PenolithDotsViewDelegate* delegate_ = nullptr;
    std::optional<kit::Color> selectedColor_;
    std::optional<kit::Color> color_;
    long currentIndex_ = 0;
    long numberOfDots_ = 0;
};
