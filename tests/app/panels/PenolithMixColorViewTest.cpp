// The mixer's strip: the mixed colour at the ends and in between, the
// position's limits from the pointer, the scroll gesture, what the delegate
// hears in which order, and the strip and marker drawn into a bitmap.
#include "panels/color-layers/PenolithMixColorView.h"

#include "kit/BitmapContext.h"
#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Drives the strip with setters and hand-made mouse and scroll events, then compares the position,
// the mixed colour and the delegate's calls. This delegate notes each call as text, and a test
// reads and empties the notes with Take, so it sees just what was sent since the last Take, in
// order. Positions run from 0 at the top, where color0 is, to 120 at the bottom, where color1 is,
// while y grows upwards. The fixture's strip is 241 points high, so one position covers two
// points.
class RecordingMixDelegate : public PenolithMixColorViewDelegate {
public:
    void mixColorViewInterpolatedColorChanged(PenolithMixColorView*, int64_t position) override
    {
        notes.push_back("color " + std::to_string(position));
    }
    void mixColorViewPositionChanged(PenolithMixColorView*, int64_t position) override
    {
        notes.push_back("position " + std::to_string(position));
    }
    void mixColorViewUserDidBeginSettingPosition(PenolithMixColorView*) override { notes.push_back("begin"); }
    void mixColorViewUserDidSetPosition(PenolithMixColorView*, int64_t position) override
    {
        notes.push_back("user " + std::to_string(position));
    }
    void mixColorViewUserDidFinishSettingPosition(PenolithMixColorView*) override { notes.push_back("finish"); }
    // Joins the notes with ", " and clears them. No notes give an empty string, which is how the
    // tests check that nothing was sent.
    std::string Take()
    {
        std::string text;
        for (const std::string& note : notes)
            text += (text.empty() ? "" : ", ") + note;
        notes.clear();
        return text;
    }
    std::vector<std::string> notes;
};

// Rounds instead of casting, because a component such as k / 255.0 times 255 can land just below k
// and a cast would then give k - 1.
int Byte(double component) { return static_cast<int>(std::lround(component * 255.0)); }

class PenolithMixColorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = PenolithMixColorView::make(kit::RectMake(0, 0, 20, 241));
        view->setDelegate(&delegate);
    }

    // The view has no window or superview here, so y in the event serves directly as the view's y.
    // Callers pass Get() of the returned temporary, which stays alive until the whole call has
    // ended.
    Ref<kit::Event> Mouse(kit::EventType type, double y)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(5, y);
        return kit::Event::Make(fields);
    }
    // The two phases tell a trackpad gesture, its momentum and a plain wheel apart; with both None
    // the event is a wheel notch.
    Ref<kit::Event> Scroll(double deltaY, bool precise, kit::EventPhase phase,
                           kit::EventPhase momentum = kit::EventPhase::None)
    {
        kit::EventFields fields;
        fields.type = kit::EventType::ScrollWheel;
        fields.scrollingDeltaY = deltaY;
        fields.hasPreciseScrollingDeltas = precise;
        fields.phase = phase;
        fields.momentumPhase = momentum;
        return kit::Event::Make(fields);
    }

    Ref<PenolithMixColorView> view;
    RecordingMixDelegate delegate;
    const kit::Color red = kit::Color_MakeSRGB(1, 0, 0);
    const kit::Color blue = kit::Color_MakeSRGB(0, 0, 1);
};

} // namespace

TEST_F(PenolithMixColorViewTest, EndsGiveTheExactColoursAndTheMiddleFollowsTheGradient)
{
    // Components between byte steps, such as 0.3012 * 255 = 76.8, so that rounding to 8 bits would
    // show up in the exact comparison.
    kit::Color odd0 = kit::Color_MakeSRGB(0.3012, 0.5, 0.7);
    kit::Color odd1 = kit::Color_MakeSRGB(0.9, 0.1049, 0.2);
    view->setColor0(odd0);
    view->setColor1(odd1);
    ASSERT_TRUE(view->interpolatedColor());
    EXPECT_TRUE(kit::Color_Equal(*view->interpolatedColor(), odd0)); // not rounded to 8 bits
    view->setPosition(120);
    EXPECT_TRUE(kit::Color_Equal(*view->interpolatedColor(), odd1));

    // Position 1 gives (1 - 1.5) / 118, which is negative and limited to 0. Positions 0 and 120
    // are left out because they return the end colours themselves.
    struct Case {
        int64_t position;
        double shareOfColor1;
    };
    // Row p is sampled at its centre: share (p - 1.5) / 118, limited to 0..1.
    for (Case c : {Case{1, 0.0}, Case{2, 0.5 / 118}, Case{60, 58.5 / 118}, Case{119, 117.5 / 118}}) {
        view->setPosition(c.position);
        kit::Color mix = *view->interpolatedColor();
        double expectedRed = 0.3012 + (0.9 - 0.3012) * c.shareOfColor1;
        double expectedGreen = 0.5 + (0.1049 - 0.5) * c.shareOfColor1;
        // One step of tolerance is needed: at position 60 the expected red is about 152.506 in
        // byte units, so a tiny difference in the gradient tips the rounding to 152 or 153.
        EXPECT_NEAR(Byte(mix.red), Byte(expectedRed), 1) << c.position;
        EXPECT_NEAR(Byte(mix.green), Byte(expectedGreen), 1) << c.position;
        EXPECT_DOUBLE_EQ(mix.alpha, 1.0);
        // Read back as 8-bit values.
        EXPECT_DOUBLE_EQ(mix.red * 255.0, std::round(mix.red * 255.0)) << c.position;
    }
    // Position 1 has the same share as position 0 but comes from the 8-bit gradient, so its red is
    // 77 / 255 and not exactly 0.3012.
    view->setPosition(1);
    EXPECT_EQ(Byte(view->interpolatedColor()->red), Byte(0.3012));
}

TEST_F(PenolithMixColorViewTest, PositionsAreLimitedAndTheSamePositionSendsNothing)
{
    view->setColor0(red);
    view->setColor1(blue);
    // Drops the notes from setting the colours, so that the comparisons below start empty.
    delegate.Take();
    view->setPosition(-5);
    EXPECT_EQ(view->position(), 0);
    EXPECT_EQ(delegate.Take(), ""); // already at 0
    view->setPosition(500);
    EXPECT_EQ(view->position(), 120);
    // The colour is reported before the position, and both calls already carry the limited value.
    EXPECT_EQ(delegate.Take(), "color 120, position 120");
    view->setPosition(120);
    EXPECT_EQ(delegate.Take(), "");
}

TEST_F(PenolithMixColorViewTest, NoColourIsComputedUntilBothEndsAreSet)
{
    view->setColor1(blue);
    // The position moves and is reported with one end missing; just the colour note is absent, as
    // there is nothing to mix.
    view->setPosition(30);
    EXPECT_FALSE(view->interpolatedColor());
    EXPECT_EQ(delegate.Take(), "position 30");
    // The second end completes the pair, so the colour is computed for the position set earlier.
    view->setColor0(red);
    ASSERT_TRUE(view->interpolatedColor());
    EXPECT_EQ(delegate.Take(), "color 30");
    // At position 30 blue has a share of 28.5 / 118, about 0.24, so red still outweighs it.
    EXPECT_GT(view->interpolatedColor()->red, view->interpolatedColor()->blue);
    // The same colour again neither recomputes nor reports.
    view->SetNeedsDisplay(false);
    view->setColor0(red);
    EXPECT_EQ(delegate.Take(), "");
    EXPECT_FALSE(view->NeedsDisplay());
    // Another end colour reports even though the position stays.
    view->setColor1(kit::Color_MakeSRGB(0, 1, 0));
    EXPECT_EQ(delegate.Take(), "color 30");
    EXPECT_TRUE(view->NeedsDisplay());
}

TEST_F(PenolithMixColorViewTest, ThePointerSetsThePositionFromTheTopRowToTheBottomRow)
{
    view->setColor0(red);
    view->setColor1(blue);
    delegate.Take();
    // Bounds height 241: the top row is y = 240.
    view->MouseDown(Mouse(kit::EventType::LeftMouseDown, 0).Get());
    // y = 0 gives 120 - 0 / 240 * 120 = 120. The gesture is announced before the position changes,
    // and the user's call follows the two general ones.
    EXPECT_EQ(delegate.Take(), "begin, color 120, position 120, user 120");
    view->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 240).Get());
    EXPECT_EQ(view->position(), 0);
    view->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 500).Get()); // above the strip
    EXPECT_EQ(view->position(), 0);
    view->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 119).Get()); // 120 - 59.5 truncated
    EXPECT_EQ(view->position(), 60);
    delegate.Take();
    // The release counts as a last move: its y is limited to 0 and the new position is reported
    // before the gesture finishes.
    view->MouseUp(Mouse(kit::EventType::LeftMouseUp, -40).Get()); // below the strip
    EXPECT_EQ(view->position(), 120);
    EXPECT_EQ(delegate.Take(), "color 120, position 120, user 120, finish");
}

TEST_F(PenolithMixColorViewTest, AOnePointStripDoesNotDivideByZero)
{
    Ref<PenolithMixColorView> thin = PenolithMixColorView::make(kit::RectMake(0, 0, 20, 1));
    // setUserPosition takes a y, not a position. The usual divisor, height minus 1, is 0 here, yet
    // y = 0 must still give the bottom and y = 1 the top.
    thin->setUserPosition(0);
    EXPECT_EQ(thin->position(), 120);
    thin->setUserPosition(1);
    EXPECT_EQ(thin->position(), 0);
}

TEST_F(PenolithMixColorViewTest, ScrollGestureStartsAtTheMarkerAndWheelNotchesGoToTheEnds)
{
    view->setColor0(red);
    view->setColor1(blue);
    view->setPosition(60);
    delegate.Take();
    // A trackpad gesture starts at the marker (y = 120) and moves by points.
    view->ScrollWheel(Scroll(20, true, kit::EventPhase::Began).Get());
    EXPECT_TRUE(view->isTracking());
    EXPECT_EQ(view->position(), 50); // 120 - 140 / 240 * 120
    EXPECT_EQ(delegate.Take(), "begin, color 50, position 50, user 50");
    // The momentum keeps the gesture on; its end finishes it.
    view->ScrollWheel(Scroll(-40, true, kit::EventPhase::None, kit::EventPhase::Changed).Get());
    EXPECT_EQ(view->position(), 70);
    EXPECT_TRUE(view->isTracking());
    delegate.Take();
    view->ScrollWheel(Scroll(0, true, kit::EventPhase::None, kit::EventPhase::Ended).Get());
    EXPECT_FALSE(view->isTracking());
    // The position did not change, so there are no colour or position notes. Here the finish comes
    // before the user's call, the reverse of a mouse release.
    EXPECT_EQ(delegate.Take(), "finish, user 70");
    // A wheel without phases moves a whole height per notch, from the last y.
    view->ScrollWheel(Scroll(1, false, kit::EventPhase::None).Get());
    // From y = 100 one notch up adds 240, and the sum of 340 is limited to 240, the top.
    EXPECT_EQ(view->position(), 0);
    // An event without phases opens no gesture, so neither begin nor finish is sent.
    EXPECT_EQ(delegate.Take(), "color 0, position 0, user 0");
    view->ScrollWheel(Scroll(-1, false, kit::EventPhase::None).Get());
    // The way back starts at the limited y: 240 - 240 = 0. Starting from 340 would give y = 100
    // and position 70.
    EXPECT_EQ(view->position(), 120);
}

TEST_F(PenolithMixColorViewTest, DrawsTheGradientAndTheMarkerLine)
{
    // At 121 points high there is one row for each position, so the marker's row is 120 -
    // position.
    Ref<PenolithMixColorView> strip = PenolithMixColorView::make(kit::RectMake(0, 0, 4, 121));
    strip->setColor0(red);
    strip->setColor1(blue);
    struct Case {
        int64_t position;
        int lineRow; // from the bottom
    };
    for (Case c : {Case{120, 0}, Case{0, 120}, Case{60, 60}}) {
        strip->setPosition(c.position);
        // A new bitmap for each case, so that a line from the previous position cannot remain.
        std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(4, 121);
        ASSERT_TRUE(bitmap);
        kit::GraphicsContext_Push(bitmap->Context());
        strip->DrawRect(strip->Bounds());
        kit::GraphicsContext_Pop();
        kit::Color line = bitmap->PixelAt(2, c.lineRow);
        EXPECT_DOUBLE_EQ(line.red, 1.0) << c.position;
        EXPECT_DOUBLE_EQ(line.green, 1.0) << c.position;
        EXPECT_DOUBLE_EQ(line.blue, 1.0) << c.position;
        // Elsewhere the gradient: blue at the bottom, red at the top.
        int other = c.lineRow == 0 ? 120 : 0;
        // Read at an end away from the marker, whose white line would otherwise hide the gradient.
        kit::Color end = bitmap->PixelAt(2, other);
        EXPECT_DOUBLE_EQ(end.green, 0.0) << c.position;
        EXPECT_EQ(Byte(end.red), other == 0 ? 0 : 255) << c.position;
    }
}
