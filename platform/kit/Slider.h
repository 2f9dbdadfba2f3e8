// Slider: the platform's horizontal slider: a value between a minimum and a
// maximum, set by pressing and dragging a knob along a bar, drawn by its
// cell.
//
// Geometry (in the slider's bounds): the knob is KnobThickness (16) points
// wide and as high as the slider; its centre travels from 8 points in from
// the left edge to 8 points in from the right, so the value's fraction f
// puts the knob centre at 8 + f x (width - 16). The bar is a strip 7 points
// high centred vertically over the whole width.
//
// Tracking: a press (when enabled) sets the value from the pointer's x and
// sends the action; drags do the same while continuous (the default), and
// the release always sends it. Values are clamped into [min, max].
//
// Drawing: the cell (SliderCell) draws the bar and then the knob; the
// default cell draws a grey bar and a white knob. The slider retains its
// cell; the cell's drawing gets the slider to read its values. Main thread
// only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Control.h"

namespace kit {

class Slider;

class SliderCell : public foundation::Object {
    FOUNDATION_CLASS(SliderCell)

    // Null when memory runs out.
    static foundation::Ref<SliderCell> Make();
    ~SliderCell() override = default;

    // `flipped` is the platform's flag for a flipped control: always false
    // here.
    virtual void DrawBarInside(Slider* slider, Rect rect, bool flipped);
    virtual void DrawKnob(Slider* slider, Rect knobRect);

protected:
    SliderCell() = default;
};

class Slider : public Control {
    FOUNDATION_CLASS(Slider)

    static constexpr double KnobThickness = 16.0;

    // With the default cell; null when memory runs out.
    static foundation::Ref<Slider> Make(Rect frame = Rect{});

    double MinValue() const { return minValue; }
    double MaxValue() const { return maxValue; }
    double DoubleValue() const { return value; }
    void SetMinValue(double value);
    void SetMaxValue(double value);
    // Clamped into [min, max]; not a number is ignored.
    void SetDoubleValue(double value);
    bool IsContinuous() const { return continuous; }
    void SetContinuous(bool value) { continuous = value; }

    SliderCell* Cell() const { return cell.Get(); }
    // A null cell keeps the current one.
    void SetCell(SliderCell* cell);

    Rect KnobRect() const;
    Rect BarRect() const;

    void MouseDown(Event* event) override;
    void MouseDragged(Event* event) override;
    void MouseUp(Event* event) override;
    void DrawRect(Rect dirtyRect) override;

protected:
    explicit Slider(Rect frame) : Control(frame) {}

private:
    void TrackEvent(Event* event);
    double minValue = 0.0;
    double maxValue = 1.0;
    double value = 0.0;
    bool continuous = true;
    bool tracking = false;
    foundation::Ref<SliderCell> cell;
};

} // namespace kit
