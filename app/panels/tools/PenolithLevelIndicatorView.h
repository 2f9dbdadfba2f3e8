// PenolithLevelIndicatorView: a thin bar, 2 points thick, that shows where a
// value lies between a minimum and a maximum: the background colour over
// the whole view and the foreground colour over the part from the start up
// to the value. Horizontal bars grow to the right, vertical ones upward.
// No mouse handling.
//
// Bounds: minValue < maxValue always; a bound that would break it is
// refused. A value outside [minValue, maxValue] (or not a number) is
// ignored. Setting a value logs it ("%s : value = %f"), and so does every
// reading of the normalized value ("%s : res = %f"), as the brush editor's
// diagnostics expect. Any positive value shows at least one point.
//
// Defaults: horizontal, 0 to 1, value 0, a grey background and a red-orange
// foreground (sRGB 0.89, 0.24, 0.14). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

class PenolithLevelIndicatorView : public kit::View {
    FOUNDATION_CLASS(PenolithLevelIndicatorView)

    // Null when memory runs out.
    static foundation::Ref<PenolithLevelIndicatorView> make(kit::Rect frame = kit::Rect{});

    void configure();

    long orientation() const { return orientation_; }
    // 0 horizontal, any other value vertical. Changes the intrinsic size;
    // does not redraw.
    void setOrientation(long orientation);
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    double value() const { return value_; }
    void setMinValue(double value);
    void setMaxValue(double value);
    void setValue(double value);
    kit::Color backgroundColor() const { return backgroundColor_; }
    kit::Color foregroundColor() const { return foregroundColor_; }
    void setBackgroundColor(kit::Color color) { backgroundColor_ = color; }
    void setForegroundColor(kit::Color color) { foregroundColor_ = color; }

    // -1 on an axis means no intrinsic length there.
    kit::Size intrinsicContentSize() const;
    // How many times the intrinsic size was invalidated (the layout's cue).
    int intrinsicContentSizeInvalidations() const { return intrinsicInvalidations; }
    double normalizedValue() const;
    kit::Size progressRectSize() const;

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithLevelIndicatorView(kit::Rect frame) : kit::View(frame) {}
    void recomputeCoefficients();

    long orientation_ = 0;
    double minValue_ = 0.0;
    double maxValue_ = 0.0;
    double value_ = 0.0;
    // normalized = value * a + b
    double a = 0.0;
    double b = 0.0;
    kit::Color backgroundColor_;
    kit::Color foregroundColor_;
    int intrinsicInvalidations = 0;
};
