// PenolithTouchBarSelector: the family of horizontal strips that pick one
// component of a colour in the hue, saturation and brightness model (the
// HSL palette's strips). Each strip paints the range of its own component
// with the other two held at the values it was given, and marks the current
// value with a white line; the three kinds are PenolithTouchBarHueSelector,
// PenolithTouchBarSaturationSelector and PenolithTouchBarLuminositySelector
// (`luminosity` is the brightness component).
//
// Input: a press, its drags and its release (`tracking` from the press to
// the release), and horizontal scroll gestures (`tracking` while the
// gesture's or its momentum's phase is began, stationary or changed). After
// every input step, changed or not, the strip tells its delegate and
// redisplays. Saturation and brightness are absolute: x / (width - 1),
// limited to 0..1; a scroll subtracts delta x / (width when precise, else
// 1). The hue strip is an endless band, 900 points to a turn, with the
// current hue under its fixed centre line: a drag or scroll subtracts the
// motion / 900 (a line-based scroll moves a whole width), wrapped into 0..1.
//
// The setters of the three values neither notify nor redisplay (the
// controller does). The Touch Bar's direct touches have no counterpart on
// this platform, so the strips take no touches. Main thread only; the
// delegate is borrowed (weak) and called synchronously.
#pragma once

#include "kit/Color.h"
#include "kit/View.h"

enum class PenolithTouchBarComponent { Hue, Saturation, Luminosity };

class PenolithTouchBarSelector : public kit::View {
    FOUNDATION_CLASS(PenolithTouchBarSelector)

    PenolithTouchBarComponent component() const { return component_; }
    double hue() const { return hue_; }
    void setHue(double value) { hue_ = value; }
    double saturation() const { return saturation_; }
    void setSaturation(double value) { saturation_ = value; }
    double luminosity() const { return luminosity_; }
    void setLuminosity(double value) { luminosity_ = value; }
    bool isTracking() const { return tracking; }

    // The component this strip edits.
    double value() const;
    // Sets the edited component from a mouse event, then notifies and
    // redisplays.
    void parseEvent(kit::Event* event);
    // The colour of column i of a strip w points wide.
    kit::Color columnColor(double i, double w) const;
    // Where the white line starts, for a strip w points wide.
    double lineX(double w) const;

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void ScrollWheel(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

protected:
    PenolithTouchBarSelector(kit::Rect frame, PenolithTouchBarComponent component)
        : kit::View(frame), component_(component)
    {
    }
    // Tells the delegate, when there is one.
    virtual void notifyDelegate() = 0;

private:
    void setValue(double value);
    void changed();

    const PenolithTouchBarComponent component_;
    bool tracking = false;
    double hue_ = 0.0;
    double saturation_ = 0.0;
    double luminosity_ = 0.0;
};
