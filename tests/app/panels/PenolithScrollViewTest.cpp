// The paging scroll view: who gets a press (the content's control or the
// scroll), the drag and its edge resistance, spring-back, glide, page snaps,
// the wheel's gesture phases, and leaving the view during a press. Run in
// virtual time; events go through a window as the toolkit sends them.
#include "PanelTestSupport.h"

#include "panels/tools/PenolithScrollView.h"

#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"

#include <cmath>

using foundation::MakeRef;
using foundation::Ref;

namespace {

// Keeps the reported offsets in order, so a test can check how many reports came as well as the
// last one.
class RecordingScrollDelegate : public PenolithScrollViewDelegate {
public:
    void scrollViewContentOffsetDidChange(PenolithScrollView*, kit::Point offset) override { offsets.push_back(offset); }
    std::vector<kit::Point> offsets;
};

// A 200 x 100 scroll view at (0, 0) of the window, content 600 x 100 (three
// horizontal pages), with a control at content (0, 0, 50, 50).
class PenolithScrollViewTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        scroll = PenolithScrollView::make(kit::RectMake(0, 0, 200, 100));
        window->ContentView()->AddSubview(scroll.Get());
        scroll->setContentSize(kit::SizeMake(600, 100));
        control = MakeRef<RecordingControl>(kit::RectMake(0, 0, 50, 50));
        scroll->AddSubview(control.Get());
        // Attached last because setContentSize reports an offset too: attached earlier, the list
        // would not be empty when a test starts.
        scroll->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The delegate is a member of the fixture, passed by plain address. It is detached while
        // the scroll view is surely alive, before any reference is dropped.
        scroll->setDelegate(nullptr);
        scroll = nullptr;
        control = nullptr;
        PanelWindowTest::TearDown();
    }

    // Steps of `dt` seconds: advance the clock, then drag to each point.
    void DragThrough(const std::vector<kit::Point>& points, double dt)
    {
        for (kit::Point p : points) {
            kit::RunLoop_RunFor(dt);
            Drag(p);
        }
    }
    // Five virtual seconds outlast the animations here. A glide at 500 points per second, slowed
    // by 2.5% at each of 60 steps per second, falls below 10 after about 155 steps, or 2.6
    // seconds.
    void Settle() { kit::RunLoop_RunFor(5.0); }
    // Zero shows the left end and content moved left counts negative. With 600 points of content
    // in a 200-point view, the resting range is -400 to 0.
    double OffsetX() const { return scroll->contentOffset().x; }

    Ref<PenolithScrollView> scroll;
    Ref<RecordingControl> control;
    RecordingScrollDelegate delegate;
};

TEST_F(PenolithScrollViewTest, SubviewsGoToTheContentAndPressesComeToTheScrollView)
{
    EXPECT_EQ(control->Superview(), scroll->contentView());
    // The content view is the one direct subview. The control was added through the scroll view
    // but does not sit beside it.
    ASSERT_EQ(scroll->subviews().size(), 1u);
    // The point lies inside the control, yet the hit is the scroll view, which must see the press
    // first to decide whose it is.
    EXPECT_EQ(window->ContentView()->HitTest(kit::PointMake(10, 10)), scroll.Get());
    EXPECT_EQ(window->ContentView()->HitTest(kit::PointMake(210, 10)), window->ContentView());
}

TEST_F(PenolithScrollViewTest, AQuickClickReachesTheControlAsPressAndRelease)
{
    Press(kit::PointMake(10, 10));
    kit::RunLoop_RunFor(0.1);
    Release(kit::PointMake(10, 10));
    EXPECT_EQ(control->notes, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(OffsetX(), 0.0);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(PenolithScrollViewTest, APressHeldForTheDelayBelongsToTheControlAfterwards)
{
    Press(kit::PointMake(10, 10));
    kit::RunLoop_RunFor(0.25);
    EXPECT_EQ(control->notes, (std::vector<std::string>{"down"}));
    // Moves of 50 and 110 points would scroll had the press still been undecided. After the
    // hand-over the distance no longer matters and each drag is passed on.
    DragThrough({kit::PointMake(60, 10), kit::PointMake(120, 10)}, 0.02);
    Release(kit::PointMake(120, 10));
    EXPECT_EQ(control->notes, (std::vector<std::string>{"down", "dragged", "dragged", "up"}));
    EXPECT_EQ(OffsetX(), 0.0);
}

TEST_F(PenolithScrollViewTest, TenPointsTurnThePressIntoAScrollThatFollowsFromThePressPoint)
{
    Press(kit::PointMake(100, 50));
    // The distance is the sum of both axes: 5 + 4 = 9 here and 6 + 4 = 10 at the next point. A
    // straight-line distance would give 6.4 and 7.2, and neither would reach ten.
    DragThrough({kit::PointMake(95, 54)}, 0.01); // 9 points in all
    EXPECT_TRUE(scroll->isTracking());
    EXPECT_EQ(OffsetX(), 0.0);
    DragThrough({kit::PointMake(94, 54)}, 0.01); // 10: decided, not moved
    EXPECT_FALSE(scroll->isTracking());
    EXPECT_EQ(OffsetX(), 0.0);
    DragThrough({kit::PointMake(70, 54)}, 0.01);
    // 70 - 100 = -30. Counting from the point of decision at 94 would give -24, and the content
    // would lag behind the mouse.
    EXPECT_EQ(OffsetX(), -30.0); // the whole displacement from the press
    EXPECT_EQ(scroll->contentOffset().y, 0.0); // content as high as the view
    EXPECT_TRUE(control->notes.empty());
}

TEST_F(PenolithScrollViewTest, AVerticalDragOnAHorizontalStripGoesToTheControlUnderIt)
{
    Press(kit::PointMake(10, 10));
    // 2 points across and 12 up pass the threshold at 14, mostly along the axis that cannot
    // scroll, so the press is handed over without waiting for the delay.
    DragThrough({kit::PointMake(12, 22)}, 0.01);
    EXPECT_EQ(scroll->trackedView(), control.Get());
    DragThrough({kit::PointMake(12, 30)}, 0.01);
    Release(kit::PointMake(12, 30));
    // One "dragged" for two drags: the move that decides the press brings the "down", and
    // forwarding of drags starts with the next one.
    EXPECT_EQ(control->notes, (std::vector<std::string>{"down", "dragged", "up"}));
    EXPECT_EQ(OffsetX(), 0.0);
}

TEST_F(PenolithScrollViewTest, WithoutTheDirectionalLockAVerticalDragScrollsNothingButStaysWithTheScroll)
{
    scroll->setDirectionalLockEnabled(false);
    Press(kit::PointMake(10, 10));
    // The first point decides for the scroll. The second lies 20 points right of the press, and
    // movement past the edge is divided by 11, giving about 1.82.
    DragThrough({kit::PointMake(12, 22), kit::PointMake(30, 40)}, 0.01);
    EXPECT_EQ(scroll->trackedView(), nullptr);
    EXPECT_EQ(OffsetX(), 20.0 / 11.0); // past the left edge, with resistance
    EXPECT_TRUE(control->notes.empty());
}

TEST_F(PenolithScrollViewTest, DraggingPastTheEdgeMovesAnEleventhAndSpringsBackExactly)
{
    Press(kit::PointMake(50, 50));
    // The first point is 11 points away and decides the press. The second is 110 points from the
    // press, and 110 / 11 = 10.
    DragThrough({kit::PointMake(61, 50), kit::PointMake(160, 50)}, 0.5);
    EXPECT_DOUBLE_EQ(OffsetX(), 10.0);
    Release(kit::PointMake(160, 50));
    EXPECT_TRUE(scroll->isAnimating());
    Settle();
    EXPECT_EQ(OffsetX(), 0.0);
    EXPECT_FALSE(scroll->isAnimating());
    ASSERT_FALSE(delegate.offsets.empty());
    // The spring-back must finish on the edge itself and report that position; a last report just
    // short of zero would leave the delegate out of step with the view.
    EXPECT_EQ(delegate.offsets.back().x, 0.0);
}

TEST_F(PenolithScrollViewTest, AFastReleaseGlidesSlowingByTwoAndAHalfPercentPerStep)
{
    Press(kit::PointMake(150, 50));
    DragThrough({kit::PointMake(140, 50), kit::PointMake(130, 50), kit::PointMake(120, 50)}, 0.02);
    double releaseX = OffsetX();
    Release(kit::PointMake(120, 50));
    // State 2 is the glide. The release comes at the same instant as the last drag, so the speed
    // of the drag is still fresh.
    ASSERT_EQ(scroll->animationState(), 2);
    double v0 = scroll->velocity().x;
    EXPECT_NEAR(v0, -500.0, 1e-6); // 10 points per 20 ms
    // One animation step. The extra nanosecond keeps rounding from leaving a step due at exactly
    // 1/60 outside the run.
    kit::RunLoop_RunFor(1.0 / 60.0 + 1e-9);
    EXPECT_NEAR(scroll->velocity().x, v0 * 0.975, 1e-6);
    // The step moves by the speed from before the slowing: -30 - 500 / 60 is about -38.33, while
    // the speed itself drops to -487.5.
    EXPECT_NEAR(OffsetX(), releaseX + v0 / 60.0, 1e-6); // unrounded
    Settle();
    EXPECT_FALSE(scroll->isAnimating());
    EXPECT_LT(std::fabs(scroll->velocity().x), 10.0);
    // The slowing steps add up to about 327 points, so the content stops near -357, short of the
    // end at -400. The bounds are loose on purpose of that sum and do not pin the exact resting
    // place.
    EXPECT_LT(OffsetX(), releaseX - 100.0);
    EXPECT_GE(OffsetX(), -400.0);
}

TEST_F(PenolithScrollViewTest, APressDuringAGlideStopsTheContentWhereItIs)
{
    Press(kit::PointMake(150, 50));
    DragThrough({kit::PointMake(140, 50), kit::PointMake(130, 50)}, 0.02);
    Release(kit::PointMake(130, 50));
    kit::RunLoop_RunFor(0.1);
    ASSERT_TRUE(scroll->isAnimating());
    double x = OffsetX();
    Press(kit::PointMake(100, 50));
    EXPECT_FALSE(scroll->isAnimating());
    // The mouse stays down for a whole second, so a glide that was merely paused, or a step still
    // scheduled, would show as a changed offset.
    kit::RunLoop_RunFor(1.0);
    EXPECT_EQ(OffsetX(), x);
}

struct PageCase {
    double releasedAt; // fraction of a page dragged to the left
    double expected;
};

class PenolithScrollViewPagingTest : public PenolithScrollViewTest,
                                     public ::testing::WithParamInterface<PageCase> {};

TEST_P(PenolithScrollViewPagingTest, ASlowReleaseSnapsToTheNearestPage)
{
    scroll->setPagingEnabled(true);
    Press(kit::PointMake(190, 50));
    // Slow steps (5 points per second), so that one second of velocity adds
    // little to where the release leaves the content.
    double travel = GetParam().releasedAt * 200.0;
    std::vector<kit::Point> path;
    // The tolerance keeps the last step when the fraction times 200 comes out a hair below a
    // multiple of 10; without it the drag could end one step short.
    for (double d = 10; d <= travel + 1e-9; d += 10)
        path.push_back(kit::PointMake(190 - d, 50));
    DragThrough(path, 2.0);
    Release(path.back());
    Settle();
    // At 0.6 the release is at -120; a second at -5 points per second makes -125, nearest to -200.
    // At 0.4 it is -80 - 5 = -85, nearest to 0.
    EXPECT_EQ(OffsetX(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, PenolithScrollViewPagingTest,
                         ::testing::Values(PageCase{0.6, -200.0}, PageCase{0.4, 0.0}));

TEST_F(PenolithScrollViewTest, APagingGestureNeverLandsMoreThanOnePageAway)
{
    scroll->setPagingEnabled(true);
    // Ten pages, so that the limit of one page per gesture is what stops the content. The last
    // step runs at 8500 points per second, which would otherwise carry it far beyond the next
    // page.
    scroll->setContentSize(kit::SizeMake(2000, 100));
    Press(kit::PointMake(195, 50));
    // Fast: 180 points in 30 ms.
    DragThrough({kit::PointMake(185, 50), kit::PointMake(100, 50), kit::PointMake(15, 50)}, 0.01);
    Release(kit::PointMake(15, 50));
    Settle();
    EXPECT_EQ(OffsetX(), -200.0);
}

TEST_F(PenolithScrollViewTest, ShortContentRestsAgainstTheRightAndTopEdgesAndCannotBeDragged)
{
    scroll->setContentSize(kit::SizeMake(120, 40));
    EXPECT_FALSE(scroll->canDragHorizontally());
    EXPECT_FALSE(scroll->canDragVertically());
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(200, 100);
    ASSERT_TRUE(bitmap);
    // Drawing needs a current graphics context, so the bitmap's is pushed for the call and popped
    // again before the checks.
    kit::GraphicsContext_Push(bitmap->Context());
    scroll->DrawRect(scroll->Bounds());
    kit::GraphicsContext_Pop();
    // 200 - 120 = 80 and 100 - 40 = 60. The y axis points up, so the positive 60 puts the content
    // against the top.
    EXPECT_EQ(scroll->contentOffset().x, 80.0);
    EXPECT_EQ(scroll->contentOffset().y, 60.0);
    Press(kit::PointMake(150, 50));
    // Both moves exceed the ten-point threshold, so it is the lack of room to scroll, not a short
    // drag, that keeps the content still.
    DragThrough({kit::PointMake(100, 50), kit::PointMake(60, 20)}, 0.05);
    EXPECT_EQ(scroll->contentOffset().x, 80.0);
    EXPECT_EQ(scroll->contentOffset().y, 60.0);
}

TEST_F(PenolithScrollViewTest, DrawingFillsTheBackgroundColour)
{
    scroll->setBackgroundColor(kit::Color_MakeSRGB(0, 1, 0));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(200, 100);
    ASSERT_TRUE(bitmap);
    kit::GraphicsContext_Push(bitmap->Context());
    scroll->DrawRect(kit::RectMake(0, 0, 100, 100));
    kit::GraphicsContext_Pop();
    EXPECT_EQ(bitmap->PixelAt(50, 50).green, 1.0);
    // Half the view was asked for. The other half must stay transparent, which shows that the fill
    // keeps to the given rectangle and does not cover the whole bounds.
    EXPECT_EQ(bitmap->PixelAt(150, 50).alpha, 0.0);
}

TEST_F(PenolithScrollViewTest, LeavingTheViewWhilePressedEndsThePressWithoutReleasingTheControl)
{
    Press(kit::PointMake(10, 10));
    kit::RunLoop_RunFor(0.3);
    ASSERT_EQ(control->notes, (std::vector<std::string>{"down"}));
    // The hand-over removed the tracking rectangle: the control keeps the
    // press wherever the mouse goes.
    Drag(kit::PointMake(250, 10));
    EXPECT_EQ(control->notes, (std::vector<std::string>{"down", "dragged"}));

    Release(kit::PointMake(250, 10));
    // Cleared so that the last check speaks of the second press alone, which starts at x = 150,
    // outside the control.
    control->notes.clear();
    Press(kit::PointMake(150, 50));
    DragThrough({kit::PointMake(130, 50)}, 0.05);
    Drag(kit::PointMake(250, 50)); // out of the view
    EXPECT_FALSE(scroll->isDragging());
    // Read after the exit has ended the drag: the later release belongs to no press any more and
    // must not move the content or start a glide.
    double x = OffsetX();
    Release(kit::PointMake(250, 50));
    EXPECT_EQ(OffsetX(), x);
    EXPECT_TRUE(control->notes.empty());
}

TEST_F(PenolithScrollViewTest, LeavingBeforeTheHandOverForwardsNothing)
{
    Press(kit::PointMake(10, 10));
    // The clock stands still, so the delay has not run out. Inside the view, a vertical move this
    // long would hand the press to the control.
    Drag(kit::PointMake(10, 150)); // out at once, 140 points up
    // The exit is reported before the drag: the undecided press ends there,
    // so neither the press nor the drag reaches the control, not even
    // after the delay.
    EXPECT_FALSE(scroll->isDragging());
    Release(kit::PointMake(10, 150));
    kit::RunLoop_RunFor(0.5);
    EXPECT_TRUE(control->notes.empty());
}

TEST_F(PenolithScrollViewTest, MomentumAloneScrollsNothing)
{
    // Same delta and same missing phase as the plain wheel step that moves 30 points; the momentum
    // phase alone makes the view ignore it.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -30, 0, true, kit::EventPhase::Changed).Get());
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -30, 0, true, kit::EventPhase::Ended).Get());
    Settle();
    EXPECT_EQ(OffsetX(), 0.0);
}

TEST_F(PenolithScrollViewTest, AWheelWithoutPhasesMovesByItsDelta)
{
    // Points when precise; lines are a view's width each, clamped at the end.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -30, 0).Get());
    EXPECT_EQ(OffsetX(), -30.0);
    // One line is 200 points, so -30 becomes -230. The next step asks for -1230 and stops at -400;
    // then half a line back gives -300.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -1, 0, false).Get());
    EXPECT_EQ(OffsetX(), -230.0);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -5, 0, false).Get());
    EXPECT_EQ(OffsetX(), -400.0);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, 0.5, 0, false).Get());
    EXPECT_EQ(OffsetX(), -300.0);
}

TEST_F(PenolithScrollViewTest, WheelNotchesWithoutPhasesTurnWholePagesWhenPaging)
{
    scroll->setPagingEnabled(true);
    struct Step {
        double lines;
        double page; // the resting offset after the step
    };
    // Small steps gather to half a page before turning it; a notch turns one;
    // two quick notches turn two; nothing goes past the last page or back
    // before the first.
    const Step steps[] = {{-0.25, 0.0}, {-0.25, -200.0}, {-1.0, -400.0}, {-1.0, -400.0}, {1.0, -200.0},
                          {1.0, 0.0},   {1.0, 0.0},      {-1.0, -200.0}};
    for (const Step& step : steps) {
        scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, step.lines, 0, false).Get());
        // Settling between steps also shows that a part-step is remembered over time: two
        // quarters, five virtual seconds apart, still make the half that turns the page.
        Settle();
        EXPECT_EQ(OffsetX(), step.page) << "after a step of " << step.lines << " lines";
    }
    // No time passes between these three, so each turn must build on the page the last one aims
    // at: from -200 the targets are 0, -200 and -400.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, 1.0, 0, false).Get());
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -1.0, 0, false).Get());
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, -1.0, 0, false).Get());
    Settle();
    EXPECT_EQ(OffsetX(), -400.0);
}

TEST_F(PenolithScrollViewTest, AVerticalWheelMovesSidewaysContentForwardWhenTurnedDown)
{
    scroll->setPagingEnabled(true);
    // The content is no taller than the view, so the vertical delta is applied to the horizontal
    // axis, with the same sign: -1 turns one page forward.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, 0, -1, false).Get());
    Settle();
    EXPECT_EQ(OffsetX(), -200.0);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::None, 0, 1, false).Get());
    Settle();
    EXPECT_EQ(OffsetX(), 0.0);
}

TEST_F(PenolithScrollViewTest, WheelGesturesWithPhasesScrollAsADrag)
{

    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Began, -10, 0).Get());
    EXPECT_EQ(OffsetX(), 0.0); // the first delta is kept, not shown
    kit::RunLoop_RunFor(0.1);
    // The kept -10 and this -20 appear together as -30.
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Changed, -20, 0).Get());
    EXPECT_EQ(OffsetX(), -30.0);
    // The pause lets the speed of the last delta lapse, so that the end of the gesture leaves the
    // content where it is.
    kit::RunLoop_RunFor(1.0); // a slow end: no glide
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Ended, 0, 0).Get());
    EXPECT_FALSE(scroll->isScrolling());
    Settle();
    EXPECT_EQ(OffsetX(), -30.0);
}

TEST_F(PenolithScrollViewTest, AFastWheelGestureGlidesThenSnapsToAPage)
{
    scroll->setPagingEnabled(true);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Began, -10, 0).Get());
    kit::RunLoop_RunFor(0.02);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Changed, -20, 0).Get());
    kit::RunLoop_RunFor(0.02);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Ended, -20, 0).Get());
    EXPECT_EQ(scroll->animationState(), 2); // paging does not skip the glide
    Settle();
    // The glide may pass more than one page, so the test asks for a whole multiple of 200 at least
    // one page along. The remainder of a negative multiple is -0.0, which compares equal to 0.0.
    EXPECT_EQ(std::fmod(OffsetX(), 200.0), 0.0);
    EXPECT_LE(OffsetX(), -200.0);
}

TEST_F(PenolithScrollViewTest, APositiveWheelDeltaYMovesTheContentDown)
{
    scroll->setContentSize(kit::SizeMake(200, 400));
    // The range is -300 to 0, so starting in the middle leaves room both ways and no edge
    // resistance enters the sum -150 - 10 - 15 = -175.
    scroll->setContentOffset(kit::PointMake(0, -150));
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Began, 0, 10).Get());
    kit::RunLoop_RunFor(0.1);
    scroll->ScrollWheel(PanelTest_Scroll(kit::EventPhase::Changed, 0, 15).Get());
    EXPECT_EQ(scroll->contentOffset().y, -175.0);
}

TEST_F(PenolithScrollViewTest, SettingAnOffsetWithAnimationWhileOneRunsOnlyRetargetsIt)
{
    scroll->setContentOffsetAnimated(kit::PointMake(-300, 0), true);
    kit::RunLoop_RunFor(0.05);
    ASSERT_TRUE(scroll->isAnimating());
    // Issued about three steps into the first move. The new target lies on the way to the old one,
    // and the content must rest there and not at -300.
    scroll->setContentOffsetAnimated(kit::PointMake(-100, 0), true);
    EXPECT_TRUE(scroll->isAnimating());
    Settle();
    EXPECT_EQ(OffsetX(), -100.0);
    // Out-of-range targets are limited first.
    scroll->setContentOffsetAnimated(kit::PointMake(-900, 0), true);
    Settle();
    EXPECT_EQ(OffsetX(), -400.0);
    // Without animation the limit and the move happen within the call: 50 lies past the left edge,
    // becomes 0, and no settling is needed.
    scroll->setContentOffsetAnimated(kit::PointMake(50, 0), false);
    EXPECT_EQ(OffsetX(), 0.0);
}

TEST_F(PenolithScrollViewTest, TheTargetMoveLandsOnWholePoints)
{
    scroll->setContentOffsetAnimated(kit::PointMake(-333, 0), true);
    for (int step = 0; step < 10; ++step) {
        kit::RunLoop_RunFor(1.0 / 60.0);
        // Checked after every step, not just at the end, because a glide does keep fractions.
        // Comparing with floor works for negative offsets too.
        EXPECT_EQ(OffsetX(), std::floor(OffsetX()));
    }
}

TEST_F(PenolithScrollViewTest, TheDelegateHearsEveryMoveOfTheContent)
{
    scroll->setContentOffset(kit::PointMake(-10, 0));
    // The size change leaves the offset at -10, which still lies within the new range, yet it is
    // reported as well; hence two equal entries.
    scroll->setContentSize(kit::SizeMake(700, 100));
    ASSERT_EQ(delegate.offsets.size(), 2u);
    EXPECT_EQ(delegate.offsets[0].x, -10.0);
    EXPECT_EQ(delegate.offsets[1].x, -10.0);
}

TEST_F(PenolithScrollViewTest, AReleaseWithoutMovingOnEmptyContentLeavesTheOffset)
{
    scroll->setContentOffset(kit::PointMake(-100, 0));
    // With the content at -100 this point is 250 in content coordinates, well past the control's
    // right edge at 50, so there is no control to forward to.
    Press(kit::PointMake(150, 50));
    kit::RunLoop_RunFor(0.1);
    Release(kit::PointMake(150, 50));
    Settle();
    EXPECT_EQ(OffsetX(), -100.0);
    EXPECT_TRUE(control->notes.empty());
}

TEST_F(PenolithScrollViewTest, TwoDragStepsAtTheSameInstantKeepAFiniteVelocity)
{
    Press(kit::PointMake(150, 50));
    // Zero seconds between events: distance divided by elapsed time would be infinite or not a
    // number.
    DragThrough({kit::PointMake(130, 50)}, 0.0);
    Drag(kit::PointMake(120, 50));
    Drag(kit::PointMake(110, 50));
    EXPECT_TRUE(std::isfinite(scroll->velocity().x));
    Release(kit::PointMake(110, 50));
    Settle();
    // The release may start a glide that adds the velocity to the offset, so a bad velocity would
    // spread to the position and stay there.
    EXPECT_TRUE(std::isfinite(OffsetX()));
}

} // namespace
