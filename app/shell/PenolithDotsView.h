// PenolithDotsView: a row of page dots under a paged list (the fill pattern
// picker's patterns and fonts, the help pages). The dot of the current page
// is drawn in `selectedColor`, the others in `color`.
//
// Drawing: after the view's own drawing, nothing when `numberOfDots` is
// below 1; otherwise that many circles 8 points across, 16 points apart
// (left edge to left edge), the row centred in the rectangle being redrawn.
// No selected colour means white; no colour, white at alpha 0.2. A current
// index outside the dots highlights none.
//
// A click suggests a page to the delegate: the one before the current page
// for a click strictly left of the middle, else the one after; nothing at
// the first or last page, or without a delegate. The view never changes its
// own current index: the delegate decides, and redisplays it. Setting a
// value does not redraw by itself.
//
// The delegate is borrowed: its owner clears it before going. Main thread
// only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

#include <optional>

class PenolithDotsView;

class PenolithDotsViewDelegate {
public:
    virtual ~PenolithDotsViewDelegate() = default;
    // dotsView:suggestsToSetCurrentIndex:
    virtual void dotsViewSuggestsToSetCurrentIndex(PenolithDotsView* dotsView, long index) {}
};

class PenolithDotsView : public kit::View {
    FOUNDATION_CLASS(PenolithDotsView)

    static constexpr double DotSide = 8.0;
    static constexpr double DotPitch = 16.0;

    // Null when memory runs out.
    static foundation::Ref<PenolithDotsView> make(kit::Rect frame = kit::Rect{});

    PenolithDotsViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithDotsViewDelegate* delegate) { delegate_ = delegate; }
    const std::optional<kit::Color>& selectedColor() const { return selectedColor_; }
    void setSelectedColor(std::optional<kit::Color> color) { selectedColor_ = color; }
    const std::optional<kit::Color>& color() const { return color_; }
    void setColor(std::optional<kit::Color> color) { color_ = color; }
    long currentIndex() const { return currentIndex_; }
    void setCurrentIndex(long index) { currentIndex_ = index; }
    long numberOfDots() const { return numberOfDots_; }
    void setNumberOfDots(long count) { numberOfDots_ = count; }

    // The rectangle of dot `index` when `rect` is redrawn.
    kit::Rect dotRect(kit::Rect rect, long index) const;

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
