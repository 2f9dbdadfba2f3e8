/*
 * Draws a two-colour vertical gradient and turns mouse and scroll input into a whole-number
 * position on it, along with the colour found there. The input handlers work out a height for
 * setUserPosition, which converts it and calls setPosition; that stores the position, refreshes
 * the mixed colour and requests a redraw. A new end colour instead repaints the lookup bitmap
 * through setPixels and then mixes again. Screen and bitmap share drawGradientInContext, so both
 * follow the same geometry.
 */
#include "panels/color-layers/PenolithMixColorView.h"

#include "kit/Event.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// One row for each position, positionMaximum() - positionMinimum() + 1; a wider range without more
// rows would make setInterpolatedColor read outside the bitmap.
constexpr int LookupRows = 121;

bool IsGesturePhase(kit::EventPhase phase)
{
    return phase == kit::EventPhase::Began || phase == kit::EventPhase::Stationary ||
           phase == kit::EventPhase::Changed;
}

// The 8-bit component a premultiplied bitmap holds, read back as sRGB.
double StoredComponent(double component, double alpha) { return std::round(component * alpha * 255.0) / 255.0; }

} // namespace

const foundation::Class* PenolithMixColorView::StaticClass()
{
    static const foundation::Class type("PenolithMixColorView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithMixColorView> PenolithMixColorView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithMixColorView>::Adopt(new (std::nothrow) PenolithMixColorView(frame));
}

void PenolithMixColorView::setColor0(kit::Color color)
{
    if (color0_ && kit::Color_Equal(*color0_, color))
        return;
    color0_ = color;
    setPixels();
    SetNeedsDisplay(true);
}

void PenolithMixColorView::setColor1(kit::Color color)
{
    if (color1_ && kit::Color_Equal(*color1_, color))
        return;
    color1_ = color;
    setPixels();
    SetNeedsDisplay(true);
}

void PenolithMixColorView::setPixels()
{
    if (!color0_ || !color1_)
        return;
    // A failed allocation leaves this null, so the next setPixels call tries again.
    if (!pixels)
        pixels = kit::BitmapContext::Make(1, LookupRows);
    if (!pixels)
        return;
    kit::GraphicsContext* context = pixels->Context();
    // Every row is painted over: the gradient extends to both edges.
    drawGradientInContext(context, kit::RectMake(0, 0, 1, LookupRows));
    setInterpolatedColor();
}

void PenolithMixColorView::setInterpolatedColor()
{
    if (!pixels)
        return;
    if (position_ == positionMinimum()) {
        interpolatedColor_ = color0_;
    } else if (position_ == positionMaximum()) {
        interpolatedColor_ = color1_;
    } else {
        // Row p from the top is p rows below the top row.
        kit::Color row = pixels->PixelAt(0, static_cast<int>(positionMaximum() - position_));
        // With red 1.0 and alpha 0.5 the stored value is round(127.5) = 128, so the mix gets 128 /
        // 255, about 0.502.
        interpolatedColor_ = kit::Color_MakeSRGB(StoredComponent(row.red, row.alpha),
                                                 StoredComponent(row.green, row.alpha),
                                                 StoredComponent(row.blue, row.alpha), 1.0);
    }
    // Also reached when an end colour changed and the position did not.
    if (delegate_)
        delegate_->mixColorViewInterpolatedColorChanged(this, position_);
}

void PenolithMixColorView::drawGradientInContext(kit::GraphicsContext* context, kit::Rect rect)
{
    if (!context || !color0_ || !color1_)
        return;
    context->DrawLinearGradient(*color1_, *color0_, kit::PointMake(rect.origin.x, rect.origin.y + 1.0),
                                kit::PointMake(rect.origin.x, rect.origin.y + rect.size.height - 2.0), rect);
}

void PenolithMixColorView::setPosition(int64_t position)
{
    position = std::clamp(position, positionMinimum(), positionMaximum());
    if (position == position_)
        return;
    // Stored before the colour is mixed, since setInterpolatedColor reads position_ and passes it
    // to the delegate.
    position_ = position;
    setInterpolatedColor();
    SetNeedsDisplay(true);
    if (delegate_)
        delegate_->mixColorViewPositionChanged(this, position_);
}

void PenolithMixColorView::setUserPosition(double pointY)
{
    // A strip one point high (or less) has a single row: the top.
    double rows = std::max(Bounds().size.height - 1.0, 1.0);
    double span = static_cast<double>(positionMaximum() - positionMinimum());
    // Heights are measured upwards, hence the subtraction: in a strip 61 points high, y = 15 gives
    // 120 - 15 / 60 * 120 = 90.
    double value = static_cast<double>(positionMaximum()) - pointY / rows * span;
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it is
    // replaced first.
    if (std::isnan(value))
        value = static_cast<double>(positionMinimum());
    // Truncation towards zero, then the range: values just above the top
    // give 0, anything below the bottom 120.
    value = std::clamp(value, static_cast<double>(positionMinimum()), static_cast<double>(positionMaximum()));
    setPosition(static_cast<int64_t>(std::trunc(value)));
    if (delegate_)
        delegate_->mixColorViewUserDidSetPosition(this, position_);
}

double PenolithMixColorView::EventY(kit::Event* event) const
{
    return ConvertPointFromView(event->LocationInWindow(), nullptr).y;
}

void PenolithMixColorView::MouseDown(kit::Event* event)
{
    if (delegate_)
        delegate_->mixColorViewUserDidBeginSettingPosition(this);
    setUserPosition(EventY(event));
}

void PenolithMixColorView::MouseDragged(kit::Event* event) { setUserPosition(EventY(event)); }

void PenolithMixColorView::MouseUp(kit::Event* event)
{
    setUserPosition(EventY(event));
    if (delegate_)
        delegate_->mixColorViewUserDidFinishSettingPosition(this);
}

void PenolithMixColorView::ScrollWheel(kit::Event* event)
{
    double height = Bounds().size.height;
    double top = std::max(height - 1.0, 0.0);
    kit::EventPhase phase =
        event->MomentumPhase() != kit::EventPhase::None ? event->MomentumPhase() : event->Phase();
    if (IsGesturePhase(phase)) {
        if (!tracking) {
            double span = static_cast<double>(positionMaximum() - positionMinimum());
            // A gesture starts from the marker's height: at height 61 and position 30, y = 60 * 90
            // / 120 = 45. Later events add to y itself, which keeps fractions that the
            // whole-number position would drop.
            y = top * static_cast<double>(positionMaximum() - position_) / span;
            if (delegate_)
                delegate_->mixColorViewUserDidBeginSettingPosition(this);
            tracking = true;
        }
    } else {
        if (tracking && delegate_)
            delegate_->mixColorViewUserDidFinishSettingPosition(this);
        tracking = false;
    }
    y += event->ScrollingDeltaY() * (event->HasPreciseScrollingDeltas() ? 1.0 : height);
    // y outlives the event, so a NaN kept here would carry over into the steps that follow.
    if (!std::isfinite(y))
        y = 0.0;
    y = std::clamp(y, 0.0, top);
    setUserPosition(y);
}

void PenolithMixColorView::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect bounds = Bounds();
    drawGradientInContext(context, bounds);
    double height = bounds.size.height;
    double span = static_cast<double>(positionMaximum() - positionMinimum());
    // The inverse of setUserPosition: at height 61, position 30 puts the marker at 90 / 120 * 60 =
    // 45, rounded to a whole point.
    double line = std::round(static_cast<double>(positionMaximum() - position_) / span * (height - 1.0));
    // Below one point of height, height - 1 is negative; the inner max keeps the upper limit from
    // falling under the lower one, which std::clamp requires.
    line = std::clamp(line, 0.0, std::max(height - 1.0, 0.0));
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillRect(kit::RectMake(bounds.origin.x, bounds.origin.y + line, bounds.size.width, 1.0));
}
