// The draw handler's text and sticker gestures against the fake engine: the
// text press opens the editor without reaching the engine; a press outside a
// floating sticker commits it and draws nothing; a press inside drags it; an
// Option-drag stamps a copy first; Return and Escape with and without a
// sticker or wet paint.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"
#include "canvas/PenolithViewEventHandlerDrawTextAndStickers.h"

#include <cstdio>

using foundation::Ref;
using kit::EventType;

namespace {

// Stands in for both delegates the draw handler talks to. It allows drawing and notes the
// question, so a test can check where the question falls among the engine calls; the three drawing
// callbacks leave no trace in the log.
class AllowingDelegate : public RecordingCanvasDelegate, public PenolithViewEventHandlerDrawDelegate {
public:
    explicit AllowingDelegate(CanvasLog* log) : RecordingCanvasDelegate(log), log(log) {}
    bool canDrawOnLayer() override
    {
        log->Note("canDrawOnLayer");
        return true;
    }
    void drawingDidBeginAt(kit::Point) override {}
    void drawingDidUpdateAt(kit::Point) override {}
    void drawingDidEndAt(kit::Point) override {}

private:
    // Not owned. It is the fixture's log, the same pointer the base class is given, so the notes
    // of both delegates and the engine calls can be compared in one sequence.
    CanvasLog* log;
};

// The engine calls of touches, taps and stickers, and the delegate's notes.
const std::vector<std::string> Gestures = {"PEOnTouch", "PEOnStylusTouch", "PETap", "PEStickerHitTest",
                                           "PEApplySticker", "PEDrawSticker", "PEOnDrawFrame", "PEUndo",
                                           "canDrawOnLayer", "layerWasEdited", "dryIfNeeded", "open"};

class TextAndStickerGesturesTest : public CanvasViewTest {
protected:
    // The order counts: the two hooks are assigned after the install call, so the test's lambdas
    // replace whatever it put there, and the services are in place before draw mode is entered.
    // The final Take throws away what the set-up logged, so each test starts from an empty log.
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        drawingDelegate = std::make_unique<AllowingDelegate>(&log);
        canvas->setDelegate(drawingDelegate.get());
        canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
        canvas->performDrawRect();
        PenolithDrawHandlerServices services;
        PenolithViewEventHandlerDraw_InstallTextAndStickerGestures(&services);
        // Drying is only noted here and no engine call is made, which is why the Return test
        // expects this note and no PEDryMainLayer.
        services.dryIfNeeded = [this] { log.Note("dryIfNeeded"); };
        services.showTextEditorAt = [this](kit::Point p) {
            char text[64];
            std::snprintf(text, sizeof text, "open text editor at %g,%g", p.x, p.y);
            log.Note(text);
        };
        PenolithViewEventHandlerDraw::setServices(services);
        canvas->setMode(PenolithViewModeDraw);
        // The cast relies on draw mode having just been set. The Ref keeps the handler alive
        // independently of the canvas.
        draw = foundation::RetainRef(static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler()));
        log.Take();
    }
    // The services are static state of the handler class and hold lambdas that capture this
    // fixture, so they must be emptied before the fixture goes away. The handler reference is
    // dropped before the base class takes the canvas down; the delegate, a member, outlasts both.
    void TearDown() override
    {
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        draw = nullptr;
        CanvasViewTest::TearDown();
    }

    Ref<kit::Event> Pointer(EventType type, double x, double y, uint32_t flags = 0, int clicks = 1)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, y);
        fields.timestamp = kit::Clock_Now();
        fields.modifierFlags = flags;
        fields.clickCount = clicks;
        return kit::Event::Make(fields, window.Get());
    }
    // A press carries no modifier flags in these tests. Shift and Option arrive first with a drag,
    // so the handler has to decide about them there.
    bool Down(double x, double y) { return draw->mouseDown(Pointer(EventType::LeftMouseDown, x, y).Get()); }
    bool Drag(double x, double y, uint32_t flags = 0)
    {
        return draw->mouseDragged(Pointer(EventType::LeftMouseDragged, x, y, flags).Get());
    }
    bool Up(double x, double y) { return draw->mouseUp(Pointer(EventType::LeftMouseUp, x, y).Get()); }
    // Replaces the whole environment with one that has just a tool name. The lambda captures the
    // name by value, because it is called long after the argument is gone.
    void UseTool(const std::string& name)
    {
        PenolithViewEnvironment environment;
        environment.currentToolName = [name] { return name; };
        PenolithView::setEnvironment(environment);
    }
    // A floating sticker that holds the press position or not.
    static void FloatingSticker(bool hit)
    {
        FakePE_SetAnswer("PEStickerExists", {1});
        FakePE_SetAnswer("PEStickerHitTest", {hit ? 1.0 : 0.0});
    }

    // The canvas is given the bare pointer, so this member has to stay alive until the canvas has
    // been torn down.
    std::unique_ptr<AllowingDelegate> drawingDelegate;
    Ref<PenolithViewEventHandlerDraw> draw;
};

// The press is consumed but the drag and release are not. The log is filtered by the full gesture
// list and holds a single entry, so neither the layer permission nor a sticker hit test was asked
// for before the editor opened.
TEST_F(TextAndStickerGesturesTest, ATextPressOpensTheEditorAtTheClickInCanvasPointsAndNeverReachesTheEngine)
{
    UseTool("text");
    // The window point (50, 100) is (50, 199) in backing pixels from the top;
    // the editor is given view points.
    EXPECT_TRUE(Down(50, 100));
    EXPECT_FALSE(Drag(90, 100));
    EXPECT_FALSE(Up(90, 100));
    EXPECT_EQ(log.TakeStartingWith(Gestures), (std::vector<std::string>{"open text editor at 50,100"}));
    EXPECT_FALSE(draw->isAllowed());
}

TEST_F(TextAndStickerGesturesTest, WithoutAViewControllerATextPressIsConsumedAndOpensNothing)
{
    UseTool("text");
    // Starts from the installed services and empties one hook, so the others stay as SetUp left
    // them. The handler already exists at this point, so the expected silence also shows that it
    // looks the hook up at the press and keeps no earlier copy.
    PenolithDrawHandlerServices services = PenolithViewEventHandlerDraw::services();
    services.showTextEditorAt = nullptr;
    PenolithViewEventHandlerDraw::setServices(services);
    EXPECT_TRUE(Down(50, 100));
    EXPECT_FALSE(Up(50, 100));
    EXPECT_EQ(log.TakeStartingWith(Gestures), std::vector<std::string>{});
}

// The permission is asked first, then the hit test, and a miss applies the sticker, draws a frame
// and reports the edit, in that order. The rest of that gesture is refused, so the press that
// commits a sticker leaves no stroke behind.
TEST_F(TextAndStickerGesturesTest, APressOutsideTheStickerCommitsItDrawsNothingAndTheNextPressDraws)
{
    FloatingSticker(false);
    Down(50, 100);
    EXPECT_FALSE(Drag(120, 100));
    EXPECT_FALSE(Up(120, 100));
    EXPECT_EQ(log.TakeStartingWith(Gestures), (std::vector<std::string>{
                                                  "canDrawOnLayer",
                                                  "PEStickerHitTest(50, 199)",
                                                  "PEApplySticker()",
                                                  "PEOnDrawFrame()",
                                                  "layerWasEdited",
                                              }));
    // The sticker is in the layer now: the next press draws.
    FakePE_SetAnswer("PEStickerExists", {0});
    Down(50, 100);
    EXPECT_TRUE(Drag(120, 100));
    std::vector<std::string> next = log.TakeStartingWith({"PEOnTouch", "PEApplySticker", "PEStickerHitTest"});
    ASSERT_FALSE(next.empty());
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The arguments after the position are left out of the comparison. The y value is 300 - 1 -
    // 100 = 199 in the 300 point high view.
    EXPECT_EQ(next[0].rfind("PEOnTouchBegan(50, 199,", 0), 0u) << next[0];
}

TEST_F(TextAndStickerGesturesTest, APressInsideTheStickerDragsItWithTouchesAndNoStraightLine)
{
    FloatingSticker(true);
    Down(50, 100);
    EXPECT_TRUE(Drag(120, 100, kit::EventModifierFlagShift));
    EXPECT_FALSE(draw->isDrawLineTriggered()) << "Shift draws no line while the sticker moves";
    EXPECT_TRUE(Up(125, 100));
    // The filter also lets through apply, draw and cancel calls, so a count of three proves both
    // that the touches arrived and that the sticker was neither committed, stamped nor cancelled
    // during the drag.
    std::vector<std::string> calls = log.TakeStartingWith({"PEOnTouch", "PEApplySticker", "PEDrawSticker", "PECancel"});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("PEOnTouchBegan(50, 199,", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("PEOnTouchMoved(120, 199,", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2].rfind("PEOnTouchEnded(125, 199,", 0), 0u) << calls[2];
}

// Option is known only once the drag comes, yet the stamp must precede the touch. The handler
// therefore holds the touch back at the press and begins it during the drag, still at the press
// position (50, 199) and not at (120, 199). Were it sent at once, the copy could not come first.
TEST_F(TextAndStickerGesturesTest, AnOptionDragOfTheStickerStampsACopyBeforeDraggingIt)
{
    FloatingSticker(true);
    // Whatever the tool: the cutter that lifted the sticker too.
    for (const char* tool : {"pencil", "cutter", "smudge"}) {
        UseTool(tool);
        Down(50, 100);
        Drag(120, 100, kit::EventModifierFlagOption);
        std::vector<std::string> calls = log.TakeStartingWith({"PEOnTouchBegan", "PEDrawSticker", "PEOnDrawFrame"});
        ASSERT_GE(calls.size(), 3u) << tool;
        EXPECT_EQ(calls[0], "PEDrawSticker()") << tool;
        EXPECT_EQ(calls[1], "PEOnDrawFrame()") << tool;
        EXPECT_EQ(calls[2].rfind("PEOnTouchBegan(50, 199,", 0), 0u) << calls[2];
        // Ends the gesture and empties the log, so the next tool starts with no press pending and
        // its first entry is its own.
        Up(120, 100);
        log.Take();
    }

    // Without Option the sticker only moves.
    Down(50, 100);
    Drag(120, 100);
    EXPECT_EQ(log.TakeStartingWith({"PEDrawSticker"}), std::vector<std::string>{});
}

// One row of the Return table: the two states the fake engine reports, whether the key is taken,
// and the exact calls expected in order.
struct ReturnCase {
    bool sticker;
    bool wet;
    bool answer;
    std::vector<std::string> calls;
};

// Covers all four combinations of sticker and wet paint. The commit comes before the drying when
// both apply, and the key is taken if at least one of them had work to do; with neither, it is
// passed on.
TEST_F(TextAndStickerGesturesTest, ReturnCommitsAStickerAndDriesAWetLayer)
{
    const std::vector<std::string> commit = {"PEApplySticker()", "PEOnDrawFrame()", "layerWasEdited"};
    std::vector<std::string> commitAndDry = commit;
    commitAndDry.push_back("dryIfNeeded");
    const ReturnCase cases[] = {
        {true, true, true, commitAndDry},
        {true, false, true, commit},
        {false, true, true, {"dryIfNeeded"}},
        {false, false, false, {}},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(std::string(c.sticker ? "sticker" : "no sticker") + (c.wet ? ", wet" : ", dry"));
        FakePE_SetAnswer("PEStickerExists", {c.sticker ? 1.0 : 0.0});
        FakePE_SetAnswer("PEIsMainLayerWet", {c.wet ? 1.0 : 0.0});
        log.Take();
        // As the canvas hands the key on.
        EXPECT_EQ(canvas->PerformKeyEquivalent(Key(EventType::KeyDown, "\r").Get()), c.answer);
        // The engine's own drying call is in the filter so that it would show up as an extra entry
        // if the handler bypassed the service hook.
        EXPECT_EQ(log.TakeStartingWith({"PEApplySticker", "PEOnDrawFrame", "layerWasEdited", "dryIfNeeded", "PEDryMainLayer"}),
                  c.calls);
    }
}

// With a sticker, Escape makes a single undo, draws a frame and reports the edit. Without one it
// returns false and leaves the engine's undo alone, so the key remains free for others.
TEST_F(TextAndStickerGesturesTest, EscapeUndoesOnceWithAStickerAndIsPassedOnWithout)
{
    FakePE_SetAnswer("PEStickerExists", {0});
    EXPECT_FALSE(canvas->PerformKeyEquivalent(Key(EventType::KeyDown, "\x1b").Get()));
    EXPECT_EQ(log.TakeStartingWith({"PEUndo", "PEOnDrawFrame"}), std::vector<std::string>{});

    FakePE_SetAnswer("PEStickerExists", {1});
    EXPECT_TRUE(canvas->PerformKeyEquivalent(Key(EventType::KeyDown, "\x1b").Get()));
    EXPECT_EQ(log.TakeStartingWith({"PEUndo", "PEOnDrawFrame", "layerWasEdited"}),
              (std::vector<std::string>{"PEUndo()", "PEOnDrawFrame()", "layerWasEdited"}));
}

} // namespace
