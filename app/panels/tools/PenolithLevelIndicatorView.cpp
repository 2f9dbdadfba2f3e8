/*
 * Turns a value within a range into a bar length and paints it. Each accepted bound refreshes the
 * coefficients a and b, normalizedValue applies them to the stored value, progressRectSize scales
 * the result to the view, and DrawRect fills that size over the background. The bounds must be set
 * before a value that needs them, since setValue checks against the current range.
 */
#include "panels/tools/PenolithLevelIndicatorView.h"

#include "foundation/ConsoleLog.h"
#include "kit/GraphicsContext.h"

#include <new>

namespace {

// The platform's grey colour: white 0.5.
const kit::Color GrayColor = kit::Color_MakeWhite(0.5);
const kit::Color LevelColor = kit::Color_MakeSRGB(0.89, 0.24, 0.14);
constexpr double Thickness = 2.0;
constexpr double NoIntrinsicMetric = -1.0;

} // namespace

const foundation::Class* PenolithLevelIndicatorView::StaticClass()
{
    static const foundation::Class type("PenolithLevelIndicatorView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithLevelIndicatorView> PenolithLevelIndicatorView::make(kit::Rect frame)
{
    foundation::Ref<PenolithLevelIndicatorView> view =
        foundation::Ref<PenolithLevelIndicatorView>::Adopt(new (std::nothrow) PenolithLevelIndicatorView(frame));
    if (view)
        view->configure();
    return view;
}

void PenolithLevelIndicatorView::configure()
{
    setOrientation(0);
    // Refused while the maximum is still 0, which leaves the minimum at 0.
    setMinValue(0.0);
    // The first accepted bound, so the coefficients are computed here: a = 1 / (1 - 0) = 1 and b =
    // 0.
    setMaxValue(1.0);
    setValue(0.0);
    backgroundColor_ = GrayColor;
    foregroundColor_ = LevelColor;
}

void PenolithLevelIndicatorView::setOrientation(long value)
{
    orientation_ = value;
    ++intrinsicInvalidations;
}

void PenolithLevelIndicatorView::recomputeCoefficients()
{
    // For bounds 2 and 10, a = 1/8 = 0.125 and b = 2/-8 = -0.25, so 2 maps to 0, 6 to 0.5 and 10
    // to 1. The strict comparisons in the bound setters keep equal bounds, and so a zero divisor,
    // from getting here.
    a = 1.0 / (maxValue_ - minValue_);
    b = minValue_ / (minValue_ - maxValue_);
}

void PenolithLevelIndicatorView::setMaxValue(double value)
{
    // Written as a negation so that a NaN is refused too: comparisons with it are false.
    if (!(value > minValue_))
        return;
    maxValue_ = value;
    recomputeCoefficients();
}

void PenolithLevelIndicatorView::setMinValue(double value)
{
    if (!(value < maxValue_))
        return;
    minValue_ = value;
    recomputeCoefficients();
}

void PenolithLevelIndicatorView::setValue(double value)
{
    // Logged ahead of the range check, so refused values appear in the log as well.
    foundation::ConsoleDebugLog("%s : value = %f", "-[PenolithLevelIndicatorView setValue:]", value);
    if (!(value >= minValue_ && value <= maxValue_))
        return;
    value_ = value;
    SetNeedsDisplay(true);
}

kit::Size PenolithLevelIndicatorView::intrinsicContentSize() const
{
    if (orientation_ == 0)
        return kit::SizeMake(NoIntrinsicMetric, Thickness);
    return kit::SizeMake(Thickness, NoIntrinsicMetric);
}

double PenolithLevelIndicatorView::normalizedValue() const
{
    double result = value_ * a + b;
    foundation::ConsoleDebugLog("%s : res = %f", "-[PenolithLevelIndicatorView normalizedValue]", result);
    return result;
}

kit::Size PenolithLevelIndicatorView::progressRectSize() const
{
    double n = normalizedValue();
    kit::Size bounds = Bounds().size;
    double length = n * (orientation_ == 0 ? bounds.width : bounds.height);
    // In a view 50 points wide with range 0 to 1, the value 0.01 gives a length of 0.5, which is
    // raised to 1. The value 0 keeps length 0, and DrawRect then skips the foreground.
    if (length < 1.0 && value_ > 0.0)
        length = 1.0;
    return orientation_ == 0 ? kit::SizeMake(length, Thickness) : kit::SizeMake(Thickness, length);
}

void PenolithLevelIndicatorView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(backgroundColor_);
    context->FillRect(dirtyRect);
    kit::Size level = progressRectSize();
    if (level.width > 0.0 && level.height > 0.0) {
        context->SetFillColor(foregroundColor_);
        context->FillRect(kit::Rect{dirtyRect.origin, level});
    }
}
