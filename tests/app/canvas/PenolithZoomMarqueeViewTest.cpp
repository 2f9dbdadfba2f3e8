// The zoom marquee: which gesture a release reports, the rectangle as
// dragged, when the view shows, its dashed outline, and the zoom handler
// feeding it the canvas's events.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewEventHandlerZoom.h"
#include "canvas/PenolithZoomMarqueeView.h"

#include "kit/BitmapContext.h"

using foundation::Ref;

namespace {

// Stands in for the window controller: it keeps the calls in arrival order and gives `answer` back
// from both callbacks, so a test can choose the result the view reads as handled.
class RecordingMarqueeDelegate : public PenolithZoomMarqueeViewDelegate {
public:
    bool marqueeCancelledWithEvent(kit::Event* event) override
    {
        notes.push_back("cancelled");
        // Holds a reference to the event, so the pointer stays valid when a test later compares it
        // with `release`.
        cancelEvent = foundation::RetainRef(event);
        return answer;
    }
    bool marqueeRectDrawn(kit::Rect rect) override
    {
        notes.push_back("drawn");
        rects.push_back(rect);
        return answer;
    }
    std::vector<std::string> notes;
    std::vector<kit::Rect> rects;
    Ref<kit::Event> cancelEvent;
    bool answer = true;
};

// The marquee over the canvas (both fill the 400 x 300 window), hidden as
// the window controller leaves it, with a recording delegate.
class PenolithZoomMarqueeViewTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        marquee = PenolithZoomMarqueeView::make(kit::RectMake(0, 0, WindowWidth, WindowHeight));
        window->ContentView()->AddSubview(marquee.Get());
        // The tests start from a hidden view, so a marquee that shows does so because of the
        // gesture.
        marquee->SetHidden(true);
        marquee->setDelegate(&marqueeDelegate);
    }
    void TearDown() override
    {
        // The view was given the address of a fixture member, so that pointer is withdrawn first.
        // The view then leaves the window before the base class takes its part down.
        marquee->setDelegate(nullptr);
        marquee->RemoveFromSuperview();
        marquee = nullptr;
        CanvasViewTest::TearDown();
    }

    // A press at `from`, drags through `path` (window points), a release at
    // the last point.
    void Gesture(kit::Point from, const std::vector<kit::Point>& path)
    {
        // Events go straight to the view and skip hit testing. With an empty `path`, `last` stays
        // at `from`, which makes a plain click.
        marquee->MouseDown(MakeEvent(kit::EventType::LeftMouseDown, from).Get());
        kit::Point last = from;
        for (kit::Point point : path) {
            marquee->MouseDragged(MakeEvent(kit::EventType::LeftMouseDragged, point).Get());
            last = point;
        }
        // Kept in a member because a cancelled gesture must hand this very event to the delegate,
        // and the test compares pointers.
        release = MakeEvent(kit::EventType::LeftMouseUp, last);
        marquee->MouseUp(release.Get());
    }

    Ref<PenolithZoomMarqueeView> marquee;
    RecordingMarqueeDelegate marqueeDelegate;
    Ref<kit::Event> release;
};

// A gesture counts as a drag once the width or height at the last point reaches 5, whatever its
// sign. 3 by 4 is cancelled although its diagonal is exactly 5, so each side is measured alone.
// The rectangle keeps its direction: from (100, 100) to (40, 150) gives width -60 and height 50.
// The last case passes 50 by 50 on the way but ends at 2 by -2, so it is cancelled.
TEST_F(PenolithZoomMarqueeViewTest, AReleaseReportsAClickOrTheRectangleAsDragged)
{
    struct Case {
        const char* what;
        std::vector<kit::Point> drags;
        const char* note;
        kit::Rect rect;
    } cases[] = {
        {"click", {}, "cancelled", {}},
        {"3 right, 4 down", {{103, 96}}, "cancelled", {}},
        {"6 right, 0 down", {{106, 100}}, "drawn", kit::RectMake(100, 100, 6, 0)},
        {"0 right, 5 up", {{100, 105}}, "drawn", kit::RectMake(100, 100, 0, 5)},
        {"up and left", {{60, 130}, {40, 150}}, "drawn", kit::RectMake(100, 100, -60, 50)},
        {"out and back under 5", {{150, 150}, {102, 98}}, "cancelled", {}},
    };
    for (const Case& c : cases) {
        // Assigning a new value clears the notes and rectangles of the previous case but keeps the
        // object's address, which the view still holds.
        marqueeDelegate = RecordingMarqueeDelegate();
        Gesture(kit::PointMake(100, 100), c.drags);
        // Must be an ASSERT: exactly one "drawn" note guarantees that `rects[0]` exists below.
        ASSERT_EQ(marqueeDelegate.notes, std::vector<std::string>{c.note}) << c.what;
        if (std::string(c.note) == "drawn") {
            EXPECT_TRUE(kit::RectEqual(marqueeDelegate.rects[0], c.rect)) << c.what;
        } else {
            EXPECT_EQ(marqueeDelegate.cancelEvent.Get(), release.Get()) << c.what;
        }
        EXPECT_TRUE(marquee->isMarqueeHidden()) << c.what;
    }
}

// Two states are told apart here. The press turns `isMarqueeHidden` false at once, while the view
// itself stays hidden until a side reaches 5 points.
TEST_F(PenolithZoomMarqueeViewTest, TheViewShowsOnlyWhileTheRectangleReachesFivePoints)
{
    marquee->MouseDown(MakeEvent(kit::EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    EXPECT_FALSE(marquee->isMarqueeHidden());
    EXPECT_TRUE(marquee->IsHidden());
    EXPECT_EQ(marquee->marqueePath(), nullptr);
    EXPECT_TRUE(kit::PointEqual(marquee->mouseMoveStart(), kit::PointMake(50, 50)));

    // From (50, 50), 4 by 4 stays hidden, 5 by 0 shows, -5 by -5 shows, and -4 by -4 hides the
    // view again, so showing is decided anew at each position.
    struct Step {
        kit::Point to;
        bool shown;
    } steps[] = {{{54, 54}, false}, {{55, 50}, true}, {{45, 45}, true}, {{46, 46}, false}, {{50, 80}, true}};
    for (const Step& step : steps) {
        Ref<PenolithBezierPath> path = marquee->pathForPosition(step.to);
        EXPECT_EQ(!marquee->IsHidden(), step.shown) << step.to.x << ", " << step.to.y;
        ASSERT_TRUE(path);
        // The dragged rectangle can have negative sides, while path bounds do not. At (45, 45) it
        // is (50, 50, -5, -5), which standardizes to (45, 45, 5, 5).
        kit::Rect standard = kit::RectStandardize(marquee->marqueeRect());
        EXPECT_TRUE(kit::RectEqual(path->Bounds(), standard));
    }
}

TEST_F(PenolithZoomMarqueeViewTest, TheDelegatesAnswerIsKeptAndWithoutDelegateNothingChanges)
{
    // The refused gesture is a drag and the accepted one a click, so the answers of both callbacks
    // are seen to be kept.
    marqueeDelegate.answer = false;
    Gesture(kit::PointMake(10, 10), {{50, 50}});
    EXPECT_FALSE(marquee->isHandled());
    marqueeDelegate.answer = true;
    Gesture(kit::PointMake(10, 10), {});
    EXPECT_TRUE(marquee->isHandled());

    marquee->setDelegate(nullptr);
    marqueeDelegate.notes.clear();
    Gesture(kit::PointMake(10, 10), {{50, 50}});
    EXPECT_TRUE(marqueeDelegate.notes.empty());
    // Still true from the click above: without a delegate there is no new answer to store.
    EXPECT_TRUE(marquee->isHandled());
}

TEST_F(PenolithZoomMarqueeViewTest, TheLocationIsConvertedIntoTheView)
{
    // With the frame's origin at (20, 30), the window point (100, 100) becomes (80, 70) in the
    // view and (150, 120) becomes (130, 90), hence 50 by 20.
    marquee->SetFrame(kit::RectMake(20, 30, 300, 200));
    Gesture(kit::PointMake(100, 100), {{150, 120}});
    ASSERT_EQ(marqueeDelegate.rects.size(), 1u);
    EXPECT_TRUE(kit::RectEqual(marqueeDelegate.rects[0], kit::RectMake(80, 70, 50, 20)));
}

TEST_F(PenolithZoomMarqueeViewTest, TheOutlineIsDashedAndHollow)
{
    marquee->SetFrame(kit::RectMake(0, 0, 60, 40));
    // The half point puts the bottom edge on the centre of pixel row 10. An edge on a whole number
    // would spread a thin line over two rows and leave no pixel fully inked.
    marquee->MouseDown(MakeEvent(kit::EventType::LeftMouseDown, kit::PointMake(10, 10.5)).Get());
    marquee->MouseDragged(MakeEvent(kit::EventType::LeftMouseDragged, kit::PointMake(50, 30.5)).Get());
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(60, 40);
    kit::GraphicsContext_Push(bitmap->Context());
    marquee->DrawRect(marquee->Bounds());
    kit::GraphicsContext_Pop();
    // Along the bottom edge (row 10) dashes of 2 alternate with gaps of 2.
    int inked = 0;
    int gaps = 0;
    // Covers 36 pixels, x from 12 to 47, clear of both corners. Equal dashes and gaps give 18 of
    // each; the tolerance of 2 allows for where the pattern starts and ends.
    for (int x = 12; x < 48; ++x) {
        double alpha = bitmap->PixelAt(x, 10).alpha;
        inked += alpha > 0.9 ? 1 : 0;
        gaps += alpha < 0.1 ? 1 : 0;
    }
    EXPECT_NEAR(inked, 18, 2);
    EXPECT_NEAR(gaps, 18, 2);
    EXPECT_GT(bitmap->PixelAt(11, 10).alpha, 0.9);
    EXPECT_LT(bitmap->PixelAt(11, 10).red, 0.1);
    EXPECT_EQ(bitmap->PixelAt(30, 20).alpha, 0.0); // inside
    EXPECT_EQ(bitmap->PixelAt(5, 5).alpha, 0.0);   // outside

    // Released: nothing drawn.
    marquee->MouseUp(MakeEvent(kit::EventType::LeftMouseUp, kit::PointMake(50, 30.5)).Get());
    // A new bitmap is needed because the first still holds the outline.
    std::unique_ptr<kit::BitmapContext> after = kit::BitmapContext::Make(60, 40);
    kit::GraphicsContext_Push(after->Context());
    marquee->DrawRect(marquee->Bounds());
    kit::GraphicsContext_Pop();
    EXPECT_EQ(after->PixelAt(11, 10).alpha, 0.0);
}

TEST_F(PenolithZoomMarqueeViewTest, TheZoomHandlerFeedsItTheCanvasEvents)
{
    MakeReady();
    canvas->setZoomMarqueeView(marquee.Get());
    canvas->setMode(PenolithViewModeZoom);
    canvas->MouseDown(MakeEvent(kit::EventType::LeftMouseDown, kit::PointMake(100, 100)).Get());
    canvas->MouseDragged(MakeEvent(kit::EventType::LeftMouseDragged, kit::PointMake(180, 160)).Get());
    // The canvas received these events, so a visible marquee shows that the handler passed them
    // on.
    EXPECT_FALSE(marquee->IsHidden());
    EXPECT_TRUE(PenolithViewEventHandlerZoom::isMarqueeActive());
    canvas->MouseUp(MakeEvent(kit::EventType::LeftMouseUp, kit::PointMake(180, 160)).Get());
    EXPECT_FALSE(PenolithViewEventHandlerZoom::isMarqueeActive());
    ASSERT_EQ(marqueeDelegate.rects.size(), 1u);
    EXPECT_TRUE(kit::RectEqual(marqueeDelegate.rects[0], kit::RectMake(100, 100, 80, 60)));
    // The marquee takes no clicks: the canvas stays the one hit.
    EXPECT_EQ(window->ContentView()->HitTest(kit::PointMake(150, 150)), canvas.Get());
    // Detached here because tear-down lets go of the marquee before the base class's tear-down
    // runs.
    canvas->setZoomMarqueeView(nullptr);
}

} // namespace
