// Pan and zoom: the frame arithmetic alone, then the canvas's operations,
// the scroll wheel and the pinch against the fake engine.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewFrameGeometry.h"

#include <cmath>
#include <limits>

using foundation::Ref;
using kit::EventType;

namespace {

// Checks the four numbers one by one so that a failure names the one that is off. The comparison
// allows a few units in the last place, not a visible difference.
void ExpectRect(kit::Rect actual, kit::Rect expected)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

// Works out the range of each origin from the 250 boundary. The largest x is 2000 - 250 = 1750 and
// the largest y is 1000 - 250 = 750; the smallest is 250 minus the frame's own size, so a width of
// 4000 allows -3750 and a width of 100 stops at 150. The size must come back untouched.
TEST(PenolithViewFrameGeometry, FramesStayPartlyInView)
{
    // 2000 x 1000 backing pixels: an eighth of the larger side is 250.
    struct Case {
        kit::Rect frame;
        // The origin alone; the expected size is taken from the input frame.
        kit::Point expected;
    } cases[] = {
        {kit::RectMake(1900, 150, 100, 100), kit::PointMake(1750, 150)},
        {kit::RectMake(-500, 150, 100, 100), kit::PointMake(150, 150)},
        {kit::RectMake(-5000, -5000, 4000, 3000), kit::PointMake(-3750, -2750)},
        {kit::RectMake(0, 900, 100, 100), kit::PointMake(150, 750)},
        {kit::RectMake(100, 100, 500, 500), kit::PointMake(100, 100)},
        // Smaller than the boundary along an axis: the minimum is applied
        // first, then the maximum, so the near edge wins.
        {kit::RectMake(0, 0, 10, 10), kit::PointMake(240, 240)},
    };
    for (const auto& c : cases) {
        kit::Rect constrained = PenolithViewFrameGeometry_Constrain(c.frame, kit::SizeMake(2000, 1000));
        ExpectRect(constrained, kit::Rect{c.expected, c.frame.size});
    }
}

// The range is 0.1 to 8. Values a relative 1e-14 inside a limit must become the limit itself; they
// lie dozens of units in the last place away, too far for the comparison's tolerance to hide a
// missing snap, while 7.99 has to stay as it is. Infinity goes to the upper limit. NaN fails
// ordinary comparisons, so its answer of 0.1 needs care when the clamping is changed.
TEST(PenolithViewFrameGeometry, ZoomFactorsAreClampedToTheLimits)
{
    struct Case {
        double factor, expected;
    } cases[] = {{0.05, 0.1}, {0.1, 0.1}, {1.0, 1.0}, {7.99, 7.99}, {8.0, 8.0}, {12.0, 8.0},
                 // Within rounding of a limit is the limit.
                 {8.0 * (1 - 1e-14), 8.0}, {0.1 * (1 + 1e-14), 0.1},
                 {std::numeric_limits<double>::infinity(), 8.0}, {std::nan(""), 0.1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PenolithViewFrameGeometry_ConstrainZoom(c.factor), c.expected) << c.factor;
}

// The new origin is the target minus the scaled distance from the old origin to the centre. In the
// first case that is 100 - 2 * 100 = -100 on both axes; with the target at (500, 300) it is 500 -
// 200 = 300 and 300 - 200 = 100.
TEST(PenolithViewFrameGeometry, ZoomKeepsThePointUnderTheCentre)
{
    ExpectRect(PenolithViewFrameGeometry_Zoomed(kit::RectMake(0, 0, 400, 200), 2.0, kit::PointMake(100, 100),
                                                kit::PointMake(100, 100)),
               kit::RectMake(-100, -100, 800, 400));
    // Translated: the point under the centre moves to the target.
    ExpectRect(PenolithViewFrameGeometry_Zoomed(kit::RectMake(0, 0, 400, 200), 2.0, kit::PointMake(100, 100),
                                                kit::PointMake(500, 300)),
               kit::RectMake(300, 100, 800, 400));
}

// The smaller of the two side ratios sets the scale and the other axis is centred. For 4000 x 1000
// in a 2000 square the ratio is 0.5, giving 2000 x 500 at y (2000 - 500) / 2 = 750. The last case
// has ratios 3 and 2, so a small drawing is enlarged to 200 x 200.
TEST(PenolithViewFrameGeometry, FitFillsTheLimitingSide)
{
    ExpectRect(PenolithViewFrameGeometry_Fit(kit::SizeMake(4000, 1000), kit::SizeMake(2000, 2000)),
               kit::RectMake(0, 750, 2000, 500));
    ExpectRect(PenolithViewFrameGeometry_Fit(kit::SizeMake(1000, 4000), kit::SizeMake(2000, 2000)),
               kit::RectMake(750, 0, 500, 2000));
    ExpectRect(PenolithViewFrameGeometry_Fit(kit::SizeMake(100, 100), kit::SizeMake(300, 200)),
               kit::RectMake(50, 0, 200, 200));
}

// Drops the fraction on both sides of zero, so -12.9 becomes -12 and not -13. Values out of range
// stop at plus or minus 2147483647 and NaN becomes 0; these have to be caught before the
// conversion, since C++ leaves converting such a double to an integer undefined.
TEST(PenolithViewFrameGeometry, EngineIntegersTruncateTowardsZero)
{
    struct Case {
        double value;
        long expected;
    } cases[] = {{12.9, 12}, {-12.9, -12}, {0.5, 0}, {-0.5, 0}, {1e20, 2147483647}, {-1e20, -2147483647},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PenolithViewFrameGeometry_EngineInteger(c.value), c.expected) << c.value;
}

class PenolithViewPanZoomTest : public CanvasViewTest {
protected:
    // A 400 x 300 view (boundary 50) showing a 200 x 100 drawing at 100 %.
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        MakeReady();
    }

    // The default location is the middle of the 400 x 300 view. Precise deltas count as points,
    // the others as lines.
    Ref<kit::Event> Scroll(double dx, double dy, bool precise, kit::Point location = kit::PointMake(200, 150))
    {
        kit::EventFields fields;
        fields.type = EventType::ScrollWheel;
        fields.locationInWindow = location;
        fields.scrollingDeltaX = dx;
        fields.scrollingDeltaY = dy;
        fields.hasPreciseScrollingDeltas = precise;
        return kit::Event::Make(fields, window.Get());
    }
};

// An x of 390 is pulled back to 400 - 50 = 350. The zoom is the frame width over the drawing
// width: 2000 / 200 = 10 is reported as 8, and 15 / 200 = 0.075 as 0.1. The canvas keeps the
// fractions of its frame while the engine gets them cut off, 10.7 as 10 and 7.5 as 7. The engine
// is told before the delegate.
TEST_F(PenolithViewPanZoomTest, SettingTheFrameConstrainsItAndTellsTheEngine)
{
    canvas->setCurrentFrame(kit::RectMake(390, 10.7, 2000, 1000));
    ExpectRect(canvas->currentFrame(), kit::RectMake(350, 10.7, 2000, 1000));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 8.0); // 10, clamped; the frame is kept
    canvas->setCurrentFrame(kit::RectMake(100, 100, 15, 7.5));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 0.1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PESetDrawingFrame(350, 10, 2000, 1000)", "currentFrameWasEdited",
                                                    "PESetDrawingFrame(100, 100, 15, 7)", "currentFrameWasEdited"}));
}

// A step that would pass a limit is shortened to end on it, and its frame is sized to match: 8 *
// 200 = 1600. At the limit itself the step returns false and neither the engine nor the delegate
// hears of it. From 1.0 a step in gives 1.25, and a step out undoes it.
TEST_F(PenolithViewPanZoomTest, ZoomStepsStopAtTheLimits)
{
    // 7.9: one step in lands on 8 exactly; at 8 there is no step.
    canvas->setCurrentFrame(kit::RectMake(0, 0, 200 * 7.9, 100 * 7.9));
    EXPECT_TRUE(canvas->canZoomIn());
    EXPECT_TRUE(canvas->zoomIn());
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 8.0);
    EXPECT_DOUBLE_EQ(canvas->currentFrame().size.width, 1600.0);
    log.Take();
    EXPECT_FALSE(canvas->zoomIn());
    EXPECT_TRUE(log.Take().empty());

    canvas->setCurrentFrame(kit::RectMake(100, 100, 200 * 0.11, 100 * 0.11));
    EXPECT_TRUE(canvas->zoomOut());
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 0.1);
    canvas->setCurrentFrame(kit::RectMake(100, 100, 20, 10));
    EXPECT_FALSE(canvas->canZoomOut());
    EXPECT_FALSE(canvas->zoomOut());

    canvas->zoom100Percent();
    EXPECT_TRUE(canvas->zoomIn());
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 1.25);
    EXPECT_TRUE(canvas->zoomOut());
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 1.0);
}

// The point (100, 100) stays put while the distance to the origin doubles: 100 - 2 * 100 = -100.
// The frame must reach the engine before the draw call, or the drawing would still show the old
// zoom.
TEST_F(PenolithViewPanZoomTest, ZoomingAboutAPointKeepsThatPointAndDrawsAtOnce)
{
    canvas->setCurrentFrame(kit::RectMake(0, 0, 200, 100));
    log.Take();
    canvas->zoomAtScale(2.0, kit::PointMake(100, 100));
    ExpectRect(canvas->currentFrame(), kit::RectMake(-100, -100, 400, 200));
    EXPECT_EQ(log.TakeStartingWith({"PESetDrawingFrame", "PEOnDrawFrame"}),
              (std::vector<std::string>{"PESetDrawingFrame(-100, -100, 400, 200)", "PEOnDrawFrame()"}));
    // At a limit the frame is sent again unchanged.
    canvas->setCurrentFrame(kit::RectMake(0, 0, 1600, 800));
    log.Take();
    // The frame is 1600 / 200 = 8 times the drawing, so the factor cannot grow and the origin must
    // not drift towards the given point. Unlike zoomIn at the limit, this call still tells the
    // engine.
    canvas->zoomAtScale(2.0, kit::PointMake(10, 10));
    ExpectRect(canvas->currentFrame(), kit::RectMake(0, 0, 1600, 800));
    EXPECT_EQ(log.TakeStartingWith({"PESetDrawingFrame"}),
              std::vector<std::string>{"PESetDrawingFrame(0, 0, 1600, 800)"});
}

// Fitting takes the smaller of 400 / 200 and 300 / 100, so the factor is 2 and the 400 x 200 frame
// sits at y (300 - 200) / 2 = 50. At 100 % the margins are 100 on both axes, and resetDrawFrame
// ends at the same frame. The four operations account for the four draws.
TEST_F(PenolithViewPanZoomTest, FitAndOneHundredPercent)
{
    canvas->zoomToFit();
    ExpectRect(canvas->currentFrame(), kit::RectMake(0, 50, 400, 200));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 2.0);
    canvas->zoom100Percent();
    ExpectRect(canvas->currentFrame(), kit::RectMake(100, 100, 200, 100));
    canvas->zoomToFit();
    canvas->resetDrawFrame();
    ExpectRect(canvas->currentFrame(), kit::RectMake(100, 100, 200, 100));
    EXPECT_EQ(log.TakeStartingWith({"PEOnDrawFrame"}).size(), 4u);
}

TEST_F(PenolithViewPanZoomTest, ARectangleComesToTheCentreAndFillsTheView)
{
    // 50 x 25 points around the view point (150, 200): the drawing point
    // under its centre, (150, 99) from the top, comes to the view centre.
    canvas->zoomOnRect(kit::RectMake(175, 212.5, -50, -25));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 8.0); // 400 / 50 = 8
    // The rectangle's centre lies 150 - 100 = 50 right of the frame's origin and 99 - 100 = -1
    // below it. Scaled by 8 and taken from the view centre (200, 150), that puts the origin at
    // (-200, 158).
    ExpectRect(canvas->currentFrame(), kit::RectMake(200 - 8 * 50, 150 - 8 * -1, 1600, 800));
    // A zero rectangle zooms as far as allowed.
    canvas->zoom100Percent();
    canvas->zoomOnRect(kit::RectMake(200, 150, 0, 0));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 8.0);
}

// In zoom mode the factor is 1 plus twice the delta, with the delta limited to a quarter either
// way. Precise deltas are first divided by the view's height of 300. So -0.1 lines give 0.8, -3
// lines are held at -0.25 and give 0.5, and 100 points are held at 0.25 and give 1.5.
TEST_F(PenolithViewPanZoomTest, TheWheelZoomsInZoomModeAndPansOtherwise)
{
    struct Case {
        double dy;
        bool precise;
        double zoom;
    } cases[] = {
        {10, true, 1.0 + 2.0 * 10 / 300}, // points, over the view's height
        {100, true, 1.5},                 // clamped to a quarter
        {1, false, 1.5},                  // one line
        {-0.1, false, 0.8},
        {-3, false, 0.5},
    };
    for (const auto& c : cases) {
        canvas->setMode(PenolithViewModeDraw);
        canvas->zoom100Percent();
        canvas->setMode(PenolithViewModeZoom);
        canvas->ScrollWheel(Scroll(0, c.dy, c.precise).Get());
        EXPECT_NEAR(canvas->currentZoomFactor(), c.zoom, 1e-12) << c.dy << " " << c.precise;
    }
    canvas->setMode(PenolithViewModeDraw);
    canvas->zoom100Percent();
    // In draw mode the deltas are added to the origin with their signs kept: (100 + 3, 100 - 4) is
    // (103, 96).
    canvas->ScrollWheel(Scroll(3, -4, true).Get());
    ExpectRect(canvas->currentFrame(), kit::RectMake(103, 96, 200, 100));
    canvas->ScrollWheel(Scroll(0.01, 0, false).Get()); // lines times the platform's line step
    ExpectRect(canvas->currentFrame(), kit::RectMake(103 + 0.01 * PenolithView_WheelNotchStep(), 96, 200, 100));
    EXPECT_TRUE(canvas->NeedsDisplay());
}

// The divisor follows the view's current height: 1 + 2 * 10 / 500 = 1.04, where a 300 point view
// would give about 1.067. The draw after the resize comes before the wheel event.
TEST_F(PenolithViewPanZoomTest, AWheelZoomOfTenPointsInA500PointViewIs104Percent)
{
    window->SetFrame(kit::RectMake(100, 100, 400, 500));
    canvas->performDrawRect();
    canvas->setMode(PenolithViewModeZoom);
    canvas->ScrollWheel(Scroll(0, 10, true).Get());
    EXPECT_NEAR(canvas->currentZoomFactor(), 1.04, 1e-12);
}

// A magnification of 1.0 is added to 1, so the zoom doubles. The pointer sits at (0, -1) from the
// frame's origin, which gives the new origin (100, 99 + 2) = (100, 101).
TEST_F(PenolithViewPanZoomTest, APinchZoomsAboutThePointer)
{
    kit::EventFields fields;
    fields.type = EventType::Magnify;
    fields.locationInWindow = kit::PointMake(100, 200); // backing (100, 99) from the top
    fields.magnification = 1.0;
    canvas->MagnifyWithEvent(kit::Event::Make(fields, window.Get()).Get());
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 2.0);
    ExpectRect(canvas->currentFrame(), kit::RectMake(100 - 2 * 0, 99 - 2 * -1, 400, 200));
}

// Frame changes made during a stroke are dropped, not stored up. After the release, a wheel event
// of (10, 10) moves the frame from (100, 100) to (110, 110); had the fit been kept for later, the
// size would be 400 x 200. In move mode the same kind of event takes effect at once, with the
// handler still triggered.
TEST_F(PenolithViewPanZoomTest, FrameChangesWaitForTheStrokeExceptInMoveAndZoomModes)
{
    UseDrawHandler();
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    canvas->ScrollWheel(Scroll(10, 10, true).Get());
    canvas->zoomToFit();
    ExpectRect(canvas->currentFrame(), kit::RectMake(100, 100, 200, 100));
    canvas->MouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(50, 50)).Get());
    canvas->ScrollWheel(Scroll(10, 10, true).Get());
    ExpectRect(canvas->currentFrame(), kit::RectMake(110, 110, 200, 100));

    // Move mode: the pan applies while the button is down.
    canvas->setMode(PenolithViewModeMove);
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    ASSERT_TRUE(canvas->eventHandler()->isTriggered());
    canvas->ScrollWheel(Scroll(-10, -10, true).Get());
    ExpectRect(canvas->currentFrame(), kit::RectMake(100, 100, 200, 100));
}

// Counts how often the canvas asks for its cursor.
class CountingCursorHandler : public PenolithViewEventHandler {
public:
    CountingCursorHandler(PenolithView* view, bool drawHandler) : PenolithViewEventHandler(view), drawHandler(drawHandler)
    {
    }
    // Counts from a const method, hence the mutable counter. The null cursor is enough, since the
    // tests look at the count and not at the result.
    kit::Cursor* classCursor(PenolithView*) const override
    {
        ++asked;
        return nullptr;
    }
    bool isDrawHandler() const override { return drawHandler; }
    mutable int asked = 0;
    bool drawHandler;
};

// The first lookup asks the handler once. After a frame change a draw handler must be asked again,
// bringing the count to 2, while for other handlers the rectangles stay valid and it remains 1.
// Each round makes a new handler, so its count starts at zero.
TEST_F(PenolithViewPanZoomTest, ADrawHandlersCursorIsRebuiltAfterEveryFrameChange)
{
    for (bool drawHandler : {true, false}) {
        // Adopt takes over the reference the new object is born with, without adding another.
        Ref<CountingCursorHandler> handler =
            Ref<CountingCursorHandler>::Adopt(new CountingCursorHandler(canvas.Get(), drawHandler));
        canvas->setEventHandler(handler.Get());
        window->ResetCursorRects();
        window->CursorAtPoint(kit::PointMake(1, 1));
        ASSERT_EQ(handler->asked, 1);
        canvas->setCurrentFrame(kit::RectMake(0, 0, 200, 100));
        window->CursorAtPoint(kit::PointMake(1, 1));
        EXPECT_EQ(handler->asked, drawHandler ? 2 : 1) << drawHandler;
    }
}

} // namespace
