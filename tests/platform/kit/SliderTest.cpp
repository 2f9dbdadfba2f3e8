// The slider: the knob's travel, tracking a press and its drags into values
// with actions, clamping, and a disabled slider ignoring the mouse; the
// control's action.
#include "kit/Event.h"
#include "kit/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kit;
using foundation::Ref;

namespace {

// The slider's frame starts at the origin, so x counts from its left edge; y is fixed at 5, within
// its height of 21.
Ref<Event> MouseAt(EventType type, double x)
{
    EventFields fields;
    fields.type = type;
    fields.locationInWindow = PointMake(x, 5);
    return Event::Make(fields);
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A width of 116 less the 16-point knob leaves 100 points of travel. With a maximum of
        // 100, one point is one value, and a pointer at x gives x - 8, because the knob's centre
        // runs from 8 to 108.
        slider = Slider::Make(RectMake(0, 0, 116, 21));
        slider->SetMaxValue(100);
        slider->SetAction([this](Control* sender) { sent.push_back(static_cast<Slider*>(sender)->DoubleValue()); });
    }
    Ref<Slider> slider;
    std::vector<double> sent;
};

TEST_F(SliderTest, TheKnobTravelsEightPointsInFromEachEnd)
{
    slider->SetDoubleValue(0);
    EXPECT_TRUE(RectEqual(slider->KnobRect(), RectMake(0, 0, 16, 21)));
    slider->SetDoubleValue(100);
    EXPECT_TRUE(RectEqual(slider->KnobRect(), RectMake(100, 0, 16, 21)));
    slider->SetDoubleValue(250);
    EXPECT_EQ(slider->DoubleValue(), 100.0);
    // NaN has no place in the range and clamping by comparison would let it through, so the slider
    // keeps its previous value, 100.
    slider->SetDoubleValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(slider->DoubleValue(), 100.0);
}

TEST_F(SliderTest, APressAndItsDragsSetTheValueAndSendTheAction)
{
    // 58 gives 50 and 83 gives 75, while 500 and -20 lie beyond the travel and clamp to 100 and 0.
    // The release also sets the value and sends, which makes four actions.
    slider->MouseDown(MouseAt(EventType::LeftMouseDown, 58).Get());
    slider->MouseDragged(MouseAt(EventType::LeftMouseDragged, 83).Get());
    slider->MouseDragged(MouseAt(EventType::LeftMouseDragged, 500).Get());
    slider->MouseUp(MouseAt(EventType::LeftMouseUp, -20).Get());
    EXPECT_EQ(sent, (std::vector<double>{50, 75, 100, 0}));
}

TEST_F(SliderTest, ANonContinuousSliderSendsAtPressAndReleaseOnly)
{
    slider->SetContinuous(false);
    slider->MouseDown(MouseAt(EventType::LeftMouseDown, 8).Get());
    // The drag moves the value to 50 at once but sends nothing, so sent holds only the press at 8
    // and the release at 108.
    slider->MouseDragged(MouseAt(EventType::LeftMouseDragged, 58).Get());
    EXPECT_EQ(slider->DoubleValue(), 50.0);
    slider->MouseUp(MouseAt(EventType::LeftMouseUp, 108).Get());
    EXPECT_EQ(sent, (std::vector<double>{0, 100}));
}

TEST_F(SliderTest, ADisabledSliderIgnoresTheMouse)
{
    slider->SetEnabled(false);
    slider->MouseDown(MouseAt(EventType::LeftMouseDown, 58).Get());
    slider->MouseUp(MouseAt(EventType::LeftMouseUp, 58).Get());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(slider->DoubleValue(), 0.0);
}

TEST(Control, SendActionAnswersWhetherThereWasOne)
{
    Ref<Control> control = foundation::MakeRef<Control>(RectMake(0, 0, 10, 10));
    // With no action set the call answers false; once there is one, it gets the control itself as
    // sender.
    EXPECT_FALSE(control->SendAction());
    Control* seen = nullptr;
    control->SetAction([&](Control* sender) { seen = sender; });
    EXPECT_TRUE(control->SendAction());
    EXPECT_EQ(seen, control.Get());
}

} // namespace
