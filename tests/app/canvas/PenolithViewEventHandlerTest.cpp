// The handler contract's base, the move handler's pan and the zoom
// handler's marquee and cursors.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithCursors.h"
#include "canvas/PenolithViewEventHandlerMove.h"
#include "canvas/PenolithViewEventHandlerZoom.h"

#include "kit/Cursor.h"
#include "kit/EventTranslator.h"

using foundation::Ref;
using kit::EventType;

namespace {

using PenolithViewEventHandlerTest = CanvasViewTest;

// The base answers false to all three mouse calls but still keeps the triggered state: mouseDown
// sets it, mouseDragged leaves it and mouseUp clears it. One press event serves for all three
// calls, so the state follows the method called and not the event's type. Return, Escape and the
// cursor have neutral answers that a handler must override to take part.
TEST_F(PenolithViewEventHandlerTest, TheBaseHandlerPassesEveryEventOnAndBracketsThePress)
{
    Ref<PenolithViewEventHandler> handler = PenolithViewEventHandler::make(canvas.Get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->penolithView(), canvas.Get());
    Ref<kit::Event> event = MakeEvent(EventType::LeftMouseDown, kit::PointMake(1, 1));
    EXPECT_FALSE(handler->isTriggered());
    EXPECT_FALSE(handler->mouseDown(event.Get()));
    EXPECT_TRUE(handler->isTriggered());
    EXPECT_FALSE(handler->mouseDragged(event.Get()));
    EXPECT_TRUE(handler->isTriggered());
    EXPECT_FALSE(handler->mouseUp(event.Get()));
    EXPECT_FALSE(handler->isTriggered());
    EXPECT_FALSE(handler->performReturnAction());
    EXPECT_FALSE(handler->performEscapeAction());
    EXPECT_FALSE(handler->isDrawHandler());
    EXPECT_EQ(handler->classCursor(canvas.Get()), nullptr);
}

// The frame covers the whole window so that (10, 10) lies within the canvas. The second lookup has
// no ResetCursorRects before it, so setting the handler must itself invalidate the rectangles. The
// new handler is passed from a temporary Ref, and the canvas has to hold its own reference for the
// lookup to reach it.
TEST_F(PenolithViewEventHandlerTest, ANewHandlerHasTheWindowRebuildTheCanvasCursor)
{
    canvas->SetFrame(kit::RectMake(0, 0, WindowWidth, WindowHeight));
    canvas->setMode(PenolithViewModeMove);
    window->ResetCursorRects();
    kit::Cursor* move = PenolithViewEventHandlerMove::cursor(canvas.Get());
    ASSERT_EQ(window->CursorAtPoint(kit::PointMake(10, 10)), move);
    // Made for the canvas (as a mode change does) but not yet installed:
    // the window forgets its rectangles and asks again.
    canvas->setEventHandler(PenolithViewEventHandlerZoom::make(canvas.Get(), nullptr).Get());
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(10, 10)),
              PenolithCursors_Named(PenolithCursorMagnifierPlus, kit::PointMake(13, 13)));
}

TEST_F(PenolithViewEventHandlerTest, AHandlerOutlivingItsCanvasTalksToNothing)
{
    canvas->setMode(PenolithViewModeMove);
    // Retained before the canvas goes, since the canvas's own hold on its handler ends with it.
    // Both the view tree and the test's Ref must let go before the canvas is destroyed.
    Ref<PenolithViewEventHandler> move = foundation::RetainRef(canvas->eventHandler());
    canvas->RemoveFromSuperview();
    canvas = nullptr;
    // The handler's link to its canvas reads as null once the canvas is gone, so its methods must
    // check it before use. The press and release are still reported as handled.
    EXPECT_EQ(move->penolithView(), nullptr);
    EXPECT_TRUE(move->mouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(1, 1)).Get()));
    EXPECT_TRUE(move->mouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(5, 1)).Get()));
}

// Starts in move mode with a 200 x 100 drawing in the middle of a 400 x 300 view. The handler
// reference is released with the fixture, after the base class's TearDown; the test above shows
// that a handler may outlive its canvas.
class MoveHandlerTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        MakeReady();
        canvas->setMode(PenolithViewModeMove);
        move = foundation::RetainRef(static_cast<PenolithViewEventHandlerMove*>(canvas->eventHandler()));
    }
    Ref<PenolithViewEventHandlerMove> move;
};

// Pointer travel is scaled to backing pixels and its y is negated, because window points go up and
// the frame goes down. At scale 2 a travel of (10, 5) points moves the frame by (20, -10) pixels.
TEST_F(MoveHandlerTest, TheFrameFollowsThePointersTravel)
{
    struct Case {
        double scale;
        kit::Point travel; // points, y up
        kit::Point moved;  // backing pixels, y down
    } cases[] = {
        {1.0, kit::PointMake(100, 50), kit::PointMake(100, -50)},
        {1.0, kit::PointMake(-30, -20), kit::PointMake(-30, 20)},
        {2.0, kit::PointMake(10, 5), kit::PointMake(20, -10)},
        {1.0, kit::PointMake(0, 0), kit::PointMake(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " travel " << c.travel.x << "," << c.travel.y);
        // Each case gets a screen of its own scale, then a draw, then a return to 100 %, so the
        // starting frame is read afresh and nothing carries over from the case before.
        Ref<kit::Screen> screen =
            kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), c.scale);
        window->SetScreen(screen.Get());
        canvas->performDrawRect();
        canvas->zoom100Percent();
        kit::Rect start = canvas->currentFrame();
        kit::Point from = kit::PointMake(150, 120);
        EXPECT_TRUE(move->mouseDown(MakeEvent(EventType::LeftMouseDown, from).Get()));
        EXPECT_TRUE(kit::RectEqual(move->downFrame(), start));
        // Every drag computes the frame from the press anew.
        EXPECT_TRUE(move->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(0, 0)).Get()));
        kit::Point to = kit::PointMake(from.x + c.travel.x, from.y + c.travel.y);
        EXPECT_TRUE(move->mouseDragged(MakeEvent(EventType::LeftMouseDragged, to).Get()));
        EXPECT_TRUE(move->mouseUp(MakeEvent(EventType::LeftMouseUp, to).Get()));
        EXPECT_FALSE(move->isTriggered());
        // In the first case the detour to (0, 0) shifts the frame by (-150, 120). Adding the
        // travel from the press to that result would end at (-50, 70) from the start instead of
        // the expected (100, -50).
        EXPECT_TRUE(kit::RectEqual(canvas->currentFrame(),
                                   kit::RectOffset(start, c.moved.x, c.moved.y)));
        EXPECT_TRUE(canvas->NeedsDisplay());
    }
}

// The press is at x 100 and the frame starts at 100. A travel of 1000 would put it at 1100, but
// 400 - 50 = 350 is the limit. Going back to 110 is a travel of 10 from the press and gives 110,
// whereas stepping back 990 from the stopped frame would push it far off to the left.
TEST_F(MoveHandlerTest, ADragStopsAtTheBoundaryAndResumesFromThePress)
{
    kit::Rect start = canvas->currentFrame(); // (100, 100, 200, 100) in 400 x 300, boundary 50
    move->mouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(100, 100)).Get());
    move->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(1100, 100)).Get());
    EXPECT_DOUBLE_EQ(canvas->currentFrame().origin.x, 350);
    move->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(110, 100)).Get());
    EXPECT_DOUBLE_EQ(canvas->currentFrame().origin.x, start.origin.x + 10);
    move->mouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(110, 100)).Get());
}

TEST_F(MoveHandlerTest, ItsCursorIsTheMoveCursor)
{
    kit::Cursor* cursor = move->classCursor(canvas.Get());
    ASSERT_NE(cursor, nullptr);
    // Compares pointers, so asking twice for the same name and hot spot must give the same cursor
    // object.
    EXPECT_EQ(cursor, PenolithCursors_Named(PenolithCursorMove, kit::PointMake(16, 0)));
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_DOUBLE_EQ(cursor->GetImage()->GetSize().width, 32);
    EXPECT_FALSE(cursor->GetImage()->Pixels().isNull());
}

// A marquee that appears once the drag has gone far enough.
class FakeMarquee : public kit::View {
public:
    // Starts hidden, because visibility is how this fake signals that a marquee is being drawn.
    FakeMarquee() { SetHidden(true); }
    void MouseDown(kit::Event*) override { log.push_back("down"); }
    // The x of the event alone decides: a drag to 15 leaves the view hidden and one to 40 shows
    // it. Once shown, it stays so until the release.
    void MouseDragged(kit::Event* event) override
    {
        log.push_back("dragged");
        if (event->LocationInWindow().x > 20)
            SetHidden(false);
    }
    void MouseUp(kit::Event*) override
    {
        log.push_back("up");
        SetHidden(true);
    }
    std::vector<std::string> log;
};

// The marquee is handed to the canvas before zoom mode is entered, since the handler made by the
// mode change is the one that has to know it. The canvas fills the window so that the cursor
// lookups fall inside it.
class ZoomHandlerTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        marquee = foundation::MakeRef<FakeMarquee>();
        canvas->SetFrame(kit::RectMake(0, 0, WindowWidth, WindowHeight));
        canvas->setZoomMarqueeView(marquee.Get());
        canvas->setMode(PenolithViewModeZoom);
        zoom = foundation::RetainRef(static_cast<PenolithViewEventHandlerZoom*>(canvas->eventHandler()));
    }
    // The Option state sits in the shared event translator and would outlive the fixture, so it is
    // released here even if a test failed halfway.
    void TearDown() override
    {
        SetOption(false);
        CanvasViewTest::TearDown();
    }
    // The platform's "modifier flags now" follow the keyboard.
    static void SetOption(bool held)
    {
        kit::RawKey key;
        key.modifierKey = kit::RawModifierKey::Option;
        key.press = held;
        key.modifierFlags = held ? 0 : kit::EventModifierFlagOption;
        kit::EventTranslator::Shared()->TranslateKey(key, nullptr);
    }
    kit::Cursor* Named(const char* name) { return PenolithCursors_Named(name, kit::PointMake(13, 13)); }

    Ref<FakeMarquee> marquee;
    Ref<PenolithViewEventHandlerZoom> zoom;
};

// Follows one press through the marquee. The first drag is too short to show it, so the handler is
// triggered while the marquee is not yet active; the second shows it and changes the cursor from
// plus to plain. The release hides it again and ends both states, and the marquee's own log proves
// that each event reached it once.
TEST_F(ZoomHandlerTest, TheMarqueeGetsThePressAndItsCursorShowsWhileItIsDrawn)
{
    EXPECT_EQ(zoom->marqueeView(), marquee.Get());
    window->ResetCursorRects();
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(5, 5)), Named(PenolithCursorMagnifierPlus));
    EXPECT_TRUE(zoom->mouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(10, 10)).Get()));
    EXPECT_TRUE(zoom->isTriggered());
    EXPECT_TRUE(zoom->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(15, 10)).Get()));
    EXPECT_FALSE(PenolithViewEventHandlerZoom::isMarqueeActive());
    EXPECT_TRUE(zoom->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(40, 30)).Get()));
    EXPECT_TRUE(PenolithViewEventHandlerZoom::isMarqueeActive());
    // The window was told to rebuild: the plain magnifier shows.
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(5, 5)), Named(PenolithCursorMagnifier));
    EXPECT_TRUE(zoom->mouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(40, 30)).Get()));
    EXPECT_FALSE(zoom->isTriggered());
    EXPECT_FALSE(PenolithViewEventHandlerZoom::isMarqueeActive());
    EXPECT_EQ(marquee->log, (std::vector<std::string>{"down", "dragged", "dragged", "up"}));
}

// The cursor is chosen from the modifiers held at the time of the call, with no event passed in.
// Letting go of Option must bring the plus back.
TEST_F(ZoomHandlerTest, OptionShowsTheMinusMagnifier)
{
    EXPECT_EQ(PenolithViewEventHandlerZoom::cursor(canvas.Get()), Named(PenolithCursorMagnifierPlus));
    SetOption(true);
    EXPECT_EQ(PenolithViewEventHandlerZoom::cursor(canvas.Get()), Named(PenolithCursorMagnifierMinus));
    SetOption(false);
    EXPECT_EQ(PenolithViewEventHandlerZoom::cursor(canvas.Get()), Named(PenolithCursorMagnifierPlus));
    for (const char* name : {PenolithCursorMagnifier, PenolithCursorMagnifierPlus, PenolithCursorMagnifierMinus}) {
        ASSERT_NE(Named(name), nullptr) << name;
        EXPECT_DOUBLE_EQ(Named(name)->HotSpot().x, 13);
    }
    EXPECT_NE(Named(PenolithCursorMagnifierPlus), Named(PenolithCursorMagnifierMinus));
    // An unknown name yields null and no substitute cursor, so callers have to allow for it.
    EXPECT_EQ(PenolithCursors_Named("Cursor.Penolith.none", kit::Point{}), nullptr);
}

TEST_F(ZoomHandlerTest, WithoutAMarqueeThePressIsStillOwned)
{
    canvas->setZoomMarqueeView(nullptr);
    // Leaving zoom mode and coming back makes a new handler, which then finds no marquee. Clearing
    // the canvas's marquee alone would leave the one from SetUp in use.
    canvas->setMode(PenolithViewModeMove);
    canvas->setMode(PenolithViewModeZoom);
    PenolithViewEventHandler* handler = canvas->eventHandler();
    EXPECT_TRUE(handler->mouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(10, 10)).Get()));
    EXPECT_TRUE(handler->mouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(50, 10)).Get()));
    // A mode change is refused while the press is held. That also keeps the unretained handler
    // pointer valid for the release below.
    canvas->setMode(PenolithViewModeDraw);
    EXPECT_EQ(canvas->mode(), PenolithViewModeZoom);
    EXPECT_TRUE(handler->mouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(50, 10)).Get()));
}

} // namespace
