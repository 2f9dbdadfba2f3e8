// The HSL palette's strips: absolute saturation and brightness from the
// pointer, the endless hue band under its centre line, scroll steps, the
// tracking flag through a gesture, and the columns and line they draw.
#include "panels/color-layers/PenolithTouchBarHueSelector.h"
#include "panels/color-layers/PenolithTouchBarLuminositySelector.h"
#include "panels/color-layers/PenolithTouchBarSaturationSelector.h"

#include "kit/BitmapContext.h"
#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using foundation::Ref;

namespace {

// One list serves the three kinds of strip, so a test that drives several strips must clear it
// between them. The value is read back from the strip inside the callback, which records what a
// delegate would see at that moment.
struct RecordingStripDelegate : PenolithTouchBarHueSelectorDelegate,
                                PenolithTouchBarSaturationSelectorDelegate,
                                PenolithTouchBarLuminositySelectorDelegate {
    void selectorHueDidChange(PenolithTouchBarHueSelector* s) override { values.push_back(s->hue()); }
    void selectorSaturationDidChange(PenolithTouchBarSaturationSelector* s) override
    {
        values.push_back(s->saturation());
    }
    void selectorLuminosityDidChange(PenolithTouchBarLuminositySelector* s) override
    {
        values.push_back(s->luminosity());
    }
    std::vector<double> values;
};

// The strips under test sit in no window and start at the origin, so the window x is also the x
// within the strip. The y of 5 falls inside their height of 30. The hue strip works from deltaX,
// the other two from the location.
Ref<kit::Event> Mouse(kit::EventType type, double x, double deltaX = 0)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = kit::PointMake(x, 5);
    fields.deltaX = deltaX;
    return kit::Event::Make(fields);
}

// With both phases left at None the event is a plain wheel step. The gesture phase and the
// momentum phase are separate because a strip tracks through either of them.
Ref<kit::Event> Scroll(double deltaX, bool precise, kit::EventPhase phase = kit::EventPhase::None,
                       kit::EventPhase momentum = kit::EventPhase::None)
{
    kit::EventFields fields;
    fields.type = kit::EventType::ScrollWheel;
    fields.scrollingDeltaX = deltaX;
    fields.hasPreciseScrollingDeltas = precise;
    fields.phase = phase;
    fields.momentumPhase = momentum;
    return kit::Event::Make(fields);
}

// Paints the view straight into a bitmap of its own size, without a window. The result is null
// when no bitmap could be made, so callers assert it before reading pixels. The push and pop must
// stay paired around DrawRect, otherwise later drawing would still go to this bitmap.
std::unique_ptr<kit::BitmapContext> Draw(kit::View* view)
{
    kit::Rect bounds = view->Bounds();
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(bounds.size.width), static_cast<int>(bounds.size.height));
    if (!bitmap)
        return bitmap;
    kit::GraphicsContext_Push(bitmap->Context());
    view->DrawRect(bounds);
    kit::GraphicsContext_Pop();
    return bitmap;
}

// Rounds to the nearest of 256 steps, so that a computed component can be compared with one that
// has been stored in a bitmap.
int Byte(double component) { return static_cast<int>(std::lround(component * 255.0)); }

} // namespace

TEST(PenolithTouchBarSelector, SaturationAndBrightnessFollowThePointerWithinTheirRange)
{
    RecordingStripDelegate delegate;
    Ref<PenolithTouchBarSaturationSelector> saturation =
        PenolithTouchBarSaturationSelector::make(kit::RectMake(0, 0, 301, 30));
    saturation->setDelegate(&delegate);
    Ref<PenolithTouchBarLuminositySelector> luminosity =
        PenolithTouchBarLuminositySelector::make(kit::RectMake(0, 0, 301, 30));
    luminosity->setDelegate(&delegate);
    struct Case {
        double x;
        double expected;
    };
    for (PenolithTouchBarSelector* strip : {static_cast<PenolithTouchBarSelector*>(saturation.Get()),
                                            static_cast<PenolithTouchBarSelector*>(luminosity.Get())}) {
        // Both strips report to the same delegate, and the count below is meant for one strip.
        delegate.values.clear();
        strip->MouseDown(Mouse(kit::EventType::LeftMouseDown, 0).Get());
        EXPECT_TRUE(strip->isTracking());
        // A strip 301 wide spans 300 points from its first to its last column, so x = 75 gives 75
        // / 300 = 0.25. Positions beyond either end are held at the limits: 450 gives 1 and -20
        // gives 0.
        for (Case c : {Case{0, 0}, Case{300, 1}, Case{450, 1}, Case{-20, 0}, Case{75, 0.25}}) {
            strip->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, c.x).Get());
            EXPECT_DOUBLE_EQ(strip->value(), c.expected) << c.x;
        }
        strip->MouseUp(Mouse(kit::EventType::LeftMouseUp, 75).Get());
        EXPECT_FALSE(strip->isTracking());
        // Every step is told, changed or not.
        EXPECT_EQ(delegate.values.size(), 7u);
    }
    EXPECT_DOUBLE_EQ(saturation->luminosity(), 0.0); // the other components stay
    EXPECT_DOUBLE_EQ(luminosity->saturation(), 0.0);
}

TEST(PenolithTouchBarSelector, ScrollStepsArePointsWhenPreciseAndWholeRangesOtherwise)
{
    Ref<PenolithTouchBarSaturationSelector> strip =
        PenolithTouchBarSaturationSelector::make(kit::RectMake(0, 0, 300, 30));
    strip->setSaturation(0.5);
    // A precise delta is divided by the full width, not by the width less one as for the pointer:
    // 30 / 300 = 0.1. A positive delta lowers the value, so 0.5 becomes 0.4.
    strip->ScrollWheel(Scroll(30, true).Get());
    EXPECT_NEAR(strip->saturation(), 0.4, 1e-12);
    // A step that is not precise counts as a whole range, so 0.4 - 1 is held at 0, and the next
    // one, 0 + 3, is held at 1.
    strip->ScrollWheel(Scroll(1, false).Get());
    EXPECT_DOUBLE_EQ(strip->saturation(), 0.0);
    strip->ScrollWheel(Scroll(-3, false).Get());
    EXPECT_DOUBLE_EQ(strip->saturation(), 1.0);
}

TEST(PenolithTouchBarSelector, ScrollMomentumKeepsTrackingUntilItEnds)
{
    RecordingStripDelegate delegate;
    Ref<PenolithTouchBarLuminositySelector> strip =
        PenolithTouchBarLuminositySelector::make(kit::RectMake(0, 0, 300, 30));
    strip->setDelegate(&delegate);
    // Setting the value from code does not tell the delegate; the count at the end holds the four
    // scroll steps alone.
    strip->setLuminosity(0.5);
    strip->ScrollWheel(Scroll(3, true, kit::EventPhase::Began).Get());
    EXPECT_TRUE(strip->isTracking());
    strip->ScrollWheel(Scroll(3, true, kit::EventPhase::Ended).Get());
    EXPECT_FALSE(strip->isTracking());
    // The fingers have already left, yet momentum turns tracking on again. A listener therefore
    // sees two tracked stretches in one flick, with a gap between them.
    strip->ScrollWheel(Scroll(3, true, kit::EventPhase::None, kit::EventPhase::Changed).Get());
    EXPECT_TRUE(strip->isTracking());
    strip->ScrollWheel(Scroll(3, true, kit::EventPhase::None, kit::EventPhase::Ended).Get());
    EXPECT_FALSE(strip->isTracking());
    // The events that end a phase still move the value: four steps of 3 points are 12 / 300 =
    // 0.04, taken from 0.5.
    EXPECT_NEAR(strip->luminosity(), 0.46, 1e-12);
    EXPECT_EQ(delegate.values.size(), 4u);
}

TEST(PenolithTouchBarSelector, TheHueBandMovesUnderItsCentreLineAndWraps)
{
    RecordingStripDelegate delegate;
    Ref<PenolithTouchBarHueSelector> hue = PenolithTouchBarHueSelector::make(kit::RectMake(0, 0, 200, 30));
    hue->setDelegate(&delegate);
    // A whole turn is 900 points whatever the strip's width, and moving left raises the hue: 0.8 +
    // 450 / 900 = 1.3, which wraps to 0.3. The pointer positions lie at or beyond the strip's
    // right edge, which does not matter because the movement alone counts.
    hue->setHue(0.8);
    // 450 points to the left in three steps: half a turn.
    hue->MouseDown(Mouse(kit::EventType::LeftMouseDown, 500, -150).Get());
    hue->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 350, -150).Get());
    hue->MouseUp(Mouse(kit::EventType::LeftMouseUp, 200, -150).Get());
    EXPECT_NEAR(hue->hue(), 0.3, 1e-12);
    EXPECT_EQ(delegate.values.size(), 3u);
    struct Case {
        double from, deltaX, expected;
    };
    // 18 points are 0.02 of a turn, so 0.99 + 0.02 wraps down to 0.01 and 0.01 - 0.02 wraps up to
    // 0.99. A full 900 points comes back to where it began.
    for (Case c : {Case{0.99, -18, 0.01}, Case{0.01, 18, 0.99}, Case{0.5, 900, 0.5}}) {
        hue->setHue(c.from);
        hue->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 0, c.deltaX).Get());
        EXPECT_NEAR(hue->hue(), c.expected, 1e-12) << c.from << " " << c.deltaX;
        // The range is half open: a whole turn is stored as 0, not as 1.
        EXPECT_LT(hue->hue(), 1.0);
    }
    // Scrolling: points when precise, a whole width per line otherwise.
    hue->setHue(0.5);
    hue->ScrollWheel(Scroll(90, true).Get());
    EXPECT_NEAR(hue->hue(), 0.4, 1e-12);
    // The width is 200, so one line to the left adds 200 / 900, about 0.222 of a turn.
    hue->ScrollWheel(Scroll(-1, false).Get());
    EXPECT_NEAR(hue->hue(), 0.4 + 200.0 / 900.0, 1e-12);
}

TEST(PenolithTouchBarSelector, StripsPaintTheirComponentsRangeAndTheLine)
{
    Ref<PenolithTouchBarSaturationSelector> saturation =
        PenolithTouchBarSaturationSelector::make(kit::RectMake(0, 0, 101, 4));
    // With blue at full brightness the blue component stays at 1 along the strip while red falls
    // as saturation rises, so red measures the saturation painted in a column.
    saturation->setHue(2.0 / 3.0); // blue
    saturation->setLuminosity(1.0);
    saturation->setSaturation(0.5);
    std::unique_ptr<kit::BitmapContext> bitmap = Draw(saturation.Get());
    ASSERT_TRUE(bitmap);
    // Column 0 is white (saturation 0), column 100 nearly pure blue; the
    // line at (101 - 1) * 0.5 = 50 is white.
    EXPECT_EQ(Byte(bitmap->PixelAt(0, 2).red), 255);
    // Column x is painted with saturation x / 101, so the last one does not quite reach 1: 1 - 100
    // / 101 is about 0.0099, which rounds to byte 3.
    EXPECT_EQ(Byte(bitmap->PixelAt(100, 2).red), Byte(1.0 - 100.0 / 101.0));
    EXPECT_EQ(Byte(bitmap->PixelAt(100, 2).blue), 255);
    EXPECT_EQ(Byte(bitmap->PixelAt(50, 2).red), 255);
    // The column beside the line keeps its own colour, 1 - 49 / 101 or about byte 131, which shows
    // that the line does not spread to the left.
    EXPECT_EQ(Byte(bitmap->PixelAt(49, 2).red), Byte(1.0 - 49.0 / 101.0));

    Ref<PenolithTouchBarHueSelector> hue = PenolithTouchBarHueSelector::make(kit::RectMake(0, 0, 100, 4));
    hue->setHue(0.0);
    hue->setSaturation(1.0);
    hue->setLuminosity(1.0);
    bitmap = Draw(hue.Get());
    ASSERT_TRUE(bitmap);
    // The hue here is pure red, whose green is 0, so a full green can come only from the white
    // line.
    EXPECT_EQ(Byte(bitmap->PixelAt(50, 1).green), 255); // the centre line
    // Left of the centre the hue is just below a whole turn (magenta side),
    // right of it just above 0 (orange side).
    kit::Color left = bitmap->PixelAt(20, 1);
    kit::Color right = bitmap->PixelAt(80, 1);
    EXPECT_EQ(Byte(left.red), 255);
    EXPECT_GT(left.blue, 0.0);
    EXPECT_DOUBLE_EQ(left.green, 0.0);
    EXPECT_EQ(Byte(right.red), 255);
    EXPECT_GT(right.green, 0.0);
    EXPECT_DOUBLE_EQ(right.blue, 0.0);
}
