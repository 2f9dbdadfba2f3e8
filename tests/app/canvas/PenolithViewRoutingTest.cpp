// The canvas's input routing: modes and their handlers, the modifier table,
// mouse and trackpad-touch routing (with the touch faults mended), keys,
// key equivalents, hit testing and cursors.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithCursors.h"
#include "canvas/PenolithViewEventHandlerMove.h"
#include "canvas/PenolithViewEventHandlerZoom.h"

#include "kit/Cursor.h"

using foundation::Ref;
using kit::EventModifierFlagCapsLock;
using kit::EventModifierFlagCommand;
using kit::EventModifierFlagControl;
using kit::EventModifierFlagFunction;
using kit::EventModifierFlagOption;
using kit::EventModifierFlagShift;
using kit::EventType;

namespace {

using PenolithViewRoutingTest = CanvasViewTest;

// Feeds one FlagsChanged to the canvas for each row and compares the mode that results. The tool
// name and the presence of a sticker are inputs too, because Control with Shift depends on the
// tool and Option depends on the sticker.
TEST_F(PenolithViewRoutingTest, ModifierKeysChooseTheModeByTheTable)
{
    // Reading the rows together: Command alone, or with Option and Shift, gives Zoom, while
    // Command with Control falls back to Draw. Control with Option gives the color picker, whether
    // or not Shift is added. Control with Shift opens the pastel editor for "pastel" and
    // "softpastel2" and the brush editor for "watercolor". Shift and Caps Lock by themselves leave
    // the mode at Draw.
    struct Case {
        uint32_t flags;
        bool sticker;
        const char* tool;
        int mode;
    } cases[] = {
        {EventModifierFlagCommand, false, "pencil", PenolithViewModeZoom},
        {EventModifierFlagCommand | EventModifierFlagOption | EventModifierFlagShift, false, "pencil",
         PenolithViewModeZoom},
        {EventModifierFlagCommand | EventModifierFlagControl, false, "pencil", PenolithViewModeDraw},
        {EventModifierFlagControl | EventModifierFlagOption, false, "pencil", PenolithViewModeDrawWithColorPicker},
        {EventModifierFlagControl | EventModifierFlagOption | EventModifierFlagShift, false, "pastel",
         PenolithViewModeDrawWithColorPicker},
        {EventModifierFlagControl | EventModifierFlagShift, false, "pastel", PenolithViewModePastelEditor},
        {EventModifierFlagControl | EventModifierFlagShift, false, "softpastel2", PenolithViewModePastelEditor},
        {EventModifierFlagControl | EventModifierFlagShift, false, "watercolor", PenolithViewModeBrushEditor},
        {EventModifierFlagControl, false, "pastel", PenolithViewModeBrushEditor},
        {EventModifierFlagOption, false, "pencil", PenolithViewModeColorEyedropper},
        {EventModifierFlagOption | EventModifierFlagShift, false, "pencil", PenolithViewModeColorEyedropper},
        {0, false, "pencil", PenolithViewModeDraw},
        {EventModifierFlagShift | EventModifierFlagCapsLock, false, "pencil", PenolithViewModeDraw},
        // While a sticker floats, Option is not held.
        {EventModifierFlagOption, true, "pencil", PenolithViewModeDraw},
        {EventModifierFlagControl | EventModifierFlagOption, true, "pencil", PenolithViewModeBrushEditor},
        {EventModifierFlagControl | EventModifierFlagOption | EventModifierFlagShift, true, "pastel",
         PenolithViewModePastelEditor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags << " sticker " << c.sticker << " tool "
                                        << c.tool);
        PenolithViewEnvironment environment;
        // The lambda below captures a copy of the string, so the installed environment owns the
        // name it returns and does not depend on this loop's variables.
        std::string tool = c.tool;
        environment.currentToolName = [tool] { return tool; };
        PenolithView::setEnvironment(environment);
        // The canvas learns about the sticker from the engine, so the row's flag goes in as the
        // fake engine's numeric answer, 1 for a sticker and 0 for none.
        FakePE_SetAnswer("PEStickerExists", {c.sticker ? 1.0 : 0.0});
        // The canvas must start in a mode other than the expected one, or a FlagsChanged that did
        // nothing would pass. No row expects Move, so the rows as they stand all start from it; a
        // Move row would start from Draw.
        canvas->setMode(c.mode == PenolithViewModeMove ? PenolithViewModeDraw : PenolithViewModeMove);
        canvas->FlagsChanged(Flags(c.flags).Get());
        EXPECT_EQ(canvas->mode(), c.mode);
    }
}

// Walks one canvas through the modes and checks two things at each stop: which handler is
// installed, if any, and which editor calls the delegate receives.
TEST_F(PenolithViewRoutingTest, EachModeInstallsItsHandlerAndShowsItsEditors)
{
    canvas->setDelegate(delegate.get());
    // The order of the rows matters, since the expected calls depend on the mode being left. Move
    // expects "hideBrushEditor" because the row before it opened the brush editor, and the pastel
    // row expects "hideColorPicker" because the row before it opened the picker. Moving or
    // inserting a row changes the lists of its neighbours.
    struct Case {
        int mode;
        const char* handlerClass; // null for none
        std::vector<std::string> delegateCalls;
    } cases[] = {
        {PenolithViewModeZoom, "PenolithViewEventHandlerZoom", {}},
        {PenolithViewModeBrushEditor, nullptr, {"showBrushEditor 0"}},
        {PenolithViewModeMove, "PenolithViewEventHandlerMove", {"hideBrushEditor"}},
        {PenolithViewModeDrawWithColorPicker, "ScriptedHandler", {"showColorPicker"}},
        {PenolithViewModePastelEditor, nullptr, {"showBrushEditor 1", "hideColorPicker"}},
        {PenolithViewModeDraw, "ScriptedHandler", {"hideBrushEditor"}},
        {PenolithViewModeColorEyedropper, "Eyedropper", {}},
    };
    PenolithViewEnvironment environment;
    // The draw and eyedropper handlers come from factories in the environment, so the test can
    // supply its own. Zoom and Move have no factory here and produce the canvas's own classes.
    environment.makeDrawHandler = [this](PenolithView* view) {
        return Ref<PenolithViewEventHandler>(ScriptedHandler::make(view, &log));
    };
    environment.makeEyedropperHandler = [](PenolithView* view) {
        // Adds nothing to the base handler; it exists so that the eyedropper factory has something
        // distinct to return.
        class Eyedropper : public PenolithViewEventHandler {
        public:
            explicit Eyedropper(PenolithView* view) : PenolithViewEventHandler(view) {}
        };
        return Ref<PenolithViewEventHandler>::Adopt(new Eyedropper(view));
    };
    PenolithView::setEnvironment(environment);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Kept for an address comparison and not dereferenced, because the mode change may release
        // this handler. After an editor row it is null, and the comparison below then says no more
        // than the null check.
        PenolithViewEventHandler* before = canvas->eventHandler();
        canvas->setMode(c.mode);
        EXPECT_EQ(canvas->mode(), c.mode);
        // The two editor modes leave the canvas without a handler, so mouse input has no receiver
        // while an editor mode is on.
        if (!c.handlerClass) {
            EXPECT_EQ(canvas->eventHandler(), nullptr);
        } else {
            ASSERT_NE(canvas->eventHandler(), nullptr);
            EXPECT_NE(canvas->eventHandler(), before);
            // Class names are compared for the canvas's own handlers. For the two made by the
            // factories above, the name in the row is just a label, and the check stops at a new,
            // non-null handler.
            if (std::string(c.handlerClass) != "ScriptedHandler" && std::string(c.handlerClass) != "Eyedropper")
                EXPECT_STREQ(canvas->eventHandler()->GetClass()->Name(), c.handlerClass);
        }
        // Taken once per row so that the list holds the calls of this mode change and none from
        // the row before.
        EXPECT_EQ(log.TakeStartingWith({"show", "hide"}), c.delegateCalls);
    }
}

// Asking for the current mode must not build a second handler, since a replacement would lose
// whatever state the first one holds. The repeated Space key events further down expect the same.
TEST_F(PenolithViewRoutingTest, RepeatingTheModeKeepsItsHandler)
{
    canvas->setMode(PenolithViewModeMove);
    PenolithViewEventHandler* handler = canvas->eventHandler();
    canvas->setMode(PenolithViewModeMove);
    EXPECT_EQ(canvas->eventHandler(), handler);
}

// A handler between press and release must not be swapped out, or the release would reach a
// handler that never saw the press. The refusal is tried through setMode and through the modifier
// keys.
TEST_F(PenolithViewRoutingTest, ModeChangesAreRefusedWhileTheHandlerHoldsAPress)
{
    canvas->setMode(PenolithViewModeMove);
    // Holds a reference of its own, so that isTriggered and the address comparison stay valid even
    // if the canvas were to replace the handler.
    Ref<PenolithViewEventHandler> move = foundation::RetainRef(canvas->eventHandler());
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    ASSERT_TRUE(move->isTriggered());
    canvas->setMode(PenolithViewModeZoom);
    canvas->FlagsChanged(Flags(EventModifierFlagCommand).Get());
    EXPECT_EQ(canvas->mode(), PenolithViewModeMove);
    EXPECT_EQ(canvas->eventHandler(), move.Get());
    // The release ends the press. The Command flags are then sent a second time, and Zoom is
    // expected after that new request; the test makes no claim about the mode between the two
    // calls.
    canvas->MouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(50, 50)).Get());
    canvas->FlagsChanged(Flags(EventModifierFlagCommand).Get());
    EXPECT_EQ(canvas->mode(), PenolithViewModeZoom);
}

// A number without a table entry is still stored and reported by mode(), but no handler is built
// for it and the one from the last known mode stays in place.
TEST_F(PenolithViewRoutingTest, AModeOutsideTheTableKeepsTheCurrentHandler)
{
    canvas->setDelegate(delegate.get());
    canvas->setMode(PenolithViewModeMove);
    PenolithViewEventHandler* move = canvas->eventHandler();
    // Drops what the switch to Move logged, so that the list checked at the end comes from the
    // unknown modes alone.
    log.Take();
    // Both editors are reported as showing, so the first unknown mode has something to hide. Three
    // mode changes follow, yet one pair of hide calls is expected: editors already hidden are not
    // hidden again.
    delegate->colorPickerHidden = false;
    delegate->brushEditorHidden = false;
    for (int mode : {7, -2, 99}) {
        canvas->setMode(mode);
        EXPECT_EQ(canvas->mode(), mode);
        EXPECT_EQ(canvas->eventHandler(), move) << mode;
    }
    // The editors are hidden as for any mode other than theirs.
    EXPECT_EQ(log.TakeStartingWith({"show", "hide"}), (std::vector<std::string>{"hideBrushEditor", "hideColorPicker"}));
}

// The ruler hears about Shift when its state changes, while the sticker's scale setting is sent on
// each flags event as long as a sticker exists. That is why adding Command to a held Shift repeats
// "PESetStickerHomoteticScale(false)" but not "shiftRuler YES".
TEST_F(PenolithViewRoutingTest, ShiftTellsTheRulerAndFreesAStickersProportions)
{
    canvas->setDelegate(delegate.get());
    FakePE_SetAnswer("PEStickerExists", {1});
    canvas->FlagsChanged(Flags(EventModifierFlagShift).Get());
    canvas->FlagsChanged(Flags(EventModifierFlagShift | EventModifierFlagCommand).Get());
    canvas->FlagsChanged(Flags(0).Get());
    EXPECT_EQ(log.TakeStartingWith({"shiftRuler", "PESetStickerHomoteticScale"}),
              (std::vector<std::string>{"shiftRuler YES", "PESetStickerHomoteticScale(false)",
                                        "PESetStickerHomoteticScale(false)", "shiftRuler NO",
                                        "PESetStickerHomoteticScale(true)"}));
    // With no sticker the same Shift press must not reach the engine's sticker setting.
    FakePE_SetAnswer("PEStickerExists", {0});
    canvas->FlagsChanged(Flags(EventModifierFlagShift).Get());
    EXPECT_EQ(log.TakeStartingWith({"PESetStickerHomoteticScale"}), std::vector<std::string>{});
}

// The stroke outlives its release by one frame. The release stops the idle timer and sets
// isMouseUp, but isDrawing stays true until performDrawRect has run and cleared both flags. Code
// that reads isDrawing right after a mouse up therefore still sees a stroke.
TEST_F(PenolithViewRoutingTest, AMouseStrokeSetsDrawingUntilTheFrameAfterTheRelease)
{
    MakeReady();
    UseDrawHandler();
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    EXPECT_TRUE(canvas->isDrawing());
    // The press starts a timer at 60 ticks a second, and the release removes it, which the null
    // check after MouseUp confirms.
    ASSERT_NE(canvas->idleTimer(), nullptr);
    EXPECT_DOUBLE_EQ(canvas->idleTimer()->Interval(), 1.0 / 60.0);
    canvas->MouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(60, 50)).Get());
    canvas->MouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(60, 50)).Get());
    EXPECT_EQ(canvas->idleTimer(), nullptr);
    EXPECT_TRUE(canvas->isDrawing());
    EXPECT_TRUE(canvas->isMouseUp());
    canvas->performDrawRect();
    EXPECT_FALSE(canvas->isDrawing());
    EXPECT_FALSE(canvas->isMouseUp());
    EXPECT_EQ(log.TakeStartingWith({"handler"}), (std::vector<std::string>{"handler mouseDown", "handler mouseDragged",
                                                                          "handler mouseUp"}));
}

// The point lies 5 points above the top of the content, y counting upwards. The press must be
// dropped before it marks the canvas as drawing, because a stroke begun there would have no
// handler to finish it.
TEST_F(PenolithViewRoutingTest, APressInTheTitleBarNeverReachesTheHandler)
{
    UseDrawHandler();
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, WindowHeight + 5)).Get());
    EXPECT_FALSE(canvas->isDrawing());
    EXPECT_EQ(log.TakeStartingWith({"handler"}), std::vector<std::string>{});
}

TEST_F(PenolithViewRoutingTest, PenPressureFollowsTheEventAndThePreference)
{
    // Built from fields because the event needs a tablet subtype and a pressure. Both are set, as
    // a plain mouse event is expected to switch pressure off.
    kit::EventFields pen;
    pen.type = EventType::LeftMouseDown;
    pen.subtype = kit::EventSubtype::TabletPoint;
    pen.pressure = 0.5f;
    Ref<kit::Event> penDown = kit::Event::Make(pen, window.Get());
    canvas->MouseDown(penDown.Get());
    EXPECT_TRUE(canvas->usePressure());
    // An ordinary mouse event, here a mere entry into the view, resets usePressure. The value
    // follows the latest event and is not remembered from the pen.
    canvas->MouseEntered(MakeEvent(EventType::MouseEntered, kit::PointMake(1, 1)).Get());
    EXPECT_FALSE(canvas->usePressure());
    // The preference overrides the event: the same pen event that turned pressure on above leaves
    // it off now. The canvas reads the preference while handling events, so changing it takes
    // effect without making a new canvas.
    foundation::UserDefaults::Standard()->SetBoolForKey(true, PenolithPressureDisabledKey);
    canvas->MouseUp(penDown.Get());
    EXPECT_FALSE(canvas->usePressure());
}

// Trackpad drawing: the Function key held and a touch, whichever comes
// second, start the stroke.
TEST_F(PenolithViewRoutingTest, TrackpadTouchesReachTheDrawHandlerWhileFunctionIsHeld)
{
    // A stroke ends at the first of two things, the touch ending or Function going up, and the
    // later one adds no second release. Moves after the end are dropped, as the second row shows.
    // A touch that began before Function is remembered, so pressing the key starts the stroke
    // without a new touch.
    struct Case {
        const char* name;
        std::vector<std::string> steps; // fn-down, fn-up, began, moved, ended, frame
        std::vector<std::string> handler;
    } cases[] = {
        {"Fn, then a touch that ends, then Fn up: one release",
         {"fn-down", "began", "moved", "ended", "fn-up"},
         {"handler mouseDown (touch)", "handler mouseDragged (touch)", "handler mouseUp (touch)"}},
        {"Fn up while the touch is down releases the stroke",
         {"fn-down", "began", "moved", "fn-up", "moved", "ended"},
         {"handler mouseDown (touch)", "handler mouseDragged (touch)", "handler mouseUp (touch)"}},
        {"a touch first, then Fn",
         {"began", "fn-down", "moved", "fn-up"},
         {"handler mouseDown (touch)", "handler mouseDragged (touch)", "handler mouseUp (touch)"}},
        {"two strokes in one Fn hold",
         {"fn-down", "began", "ended", "frame", "began", "ended", "fn-up"},
         {"handler mouseDown (touch)", "handler mouseUp (touch)", "handler mouseDown (touch)",
          "handler mouseUp (touch)"}},
        {"without Fn the touch does nothing", {"began", "moved", "ended"}, {}},
        {"Fn without any touch does nothing", {"fn-down", "fn-up"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A canvas of its own: the last touch is kept across resets.
        canvas->RemoveFromSuperview();
        canvas = PenolithView::make();
        window->ContentView()->AddSubview(canvas.Get());
        MakeReady();
        // Must follow the replacement of the canvas, since the handler has to be installed on the
        // new one.
        UseDrawHandler();
        log.Take();
        // Carries the held keys from step to step, so that touch events made after "fn-down" bear
        // the Function flag as real ones would.
        uint32_t flags = 0;
        for (const std::string& step : c.steps) {
            if (step == "fn-down" || step == "fn-up") {
                flags = step == "fn-down" ? EventModifierFlagFunction : 0;
                canvas->FlagsChanged(Flags(flags).Get());
            } else if (step == "began") {
                canvas->TouchesBeganWithEvent(MakeEvent(EventType::TouchesBegan, kit::PointMake(10, 10), flags).Get());
            } else if (step == "moved") {
                canvas->TouchesMovedWithEvent(MakeEvent(EventType::TouchesMoved, kit::PointMake(12, 10), flags).Get());
            } else if (step == "ended") {
                canvas->TouchesEndedWithEvent(MakeEvent(EventType::TouchesEnded, kit::PointMake(12, 10), flags).Get());
            } else if (step == "frame") {
                // Draws the frame that clears the finished stroke's state, which lets the second
                // stroke of the same Function hold start afresh.
                canvas->performDrawRect();
            }
        }
        EXPECT_EQ(log.TakeStartingWith({"handler"}), c.handler);
        // Checked after each row, including the one that has no "ended" step, where Function going
        // up has to clear the touch state by itself.
        EXPECT_FALSE(canvas->usingTouch());
    }
}

TEST_F(PenolithViewRoutingTest, ATrackpadStrokeSetsDrawingLikeAMouseStroke)
{
    MakeReady();
    UseDrawHandler();
    canvas->FlagsChanged(Flags(EventModifierFlagFunction).Get());
    // The event is made without naming the Function flag; the stroke starts because the canvas
    // remembers the key from the FlagsChanged before it.
    canvas->TouchesBeganWithEvent(MakeEvent(EventType::TouchesBegan, kit::PointMake(10, 10)).Get());
    EXPECT_TRUE(canvas->isDrawing());
    EXPECT_TRUE(canvas->usingTouch());
    // A stroke is in progress: the modifiers cannot change the mode (the
    // handler holds its press) and mouse events are ignored.
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    // The end of a touch sets the same isMouseUp flag as a mouse release, so the next frame
    // finishes both kinds of stroke in the same way.
    canvas->TouchesEndedWithEvent(MakeEvent(EventType::TouchesEnded, kit::PointMake(10, 10)).Get());
    EXPECT_TRUE(canvas->isMouseUp());
    canvas->performDrawRect();
    EXPECT_FALSE(canvas->isDrawing());
    // The list has no plain "handler mouseDown", which shows that the mouse press made during the
    // touch was dropped.
    EXPECT_EQ(log.TakeStartingWith({"handler"}),
              (std::vector<std::string>{"handler mouseDown (touch)", "handler mouseUp (touch)"}));
}

// The same key and touch that start a stroke in the test above leave no trace here, where
// UseDrawHandler is called with false. usingTouch must stay false too, or later mouse events would
// be ignored.
TEST_F(PenolithViewRoutingTest, TouchesGoOnlyToTheDrawHandler)
{
    UseDrawHandler(false);
    canvas->FlagsChanged(Flags(EventModifierFlagFunction).Get());
    canvas->TouchesBeganWithEvent(MakeEvent(EventType::TouchesBegan, kit::PointMake(10, 10)).Get());
    EXPECT_FALSE(canvas->usingTouch());
    EXPECT_EQ(log.TakeStartingWith({"handler"}), std::vector<std::string>{});
}

// Caps Lock on the touch switches the canvas to absolute coordinates. From then on the handler is
// given the stored touch event in place of the mouse event that arrived.
TEST_F(PenolithViewRoutingTest, WithCapsLockOnAtTheTouchMouseEventsArriveAsThatTouch)
{
    UseDrawHandler();
    Ref<kit::Event> touch = MakeEvent(EventType::TouchesBegan, kit::PointMake(10, 10), EventModifierFlagCapsLock);
    canvas->TouchesBeganWithEvent(touch.Get());
    EXPECT_TRUE(canvas->absoluteCoordinates());
    canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(50, 50)).Get());
    canvas->MouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(60, 50)).Get());
    ASSERT_EQ(lastMadeHandler->events.size(), 2u);
    // Compared by address: the mouse events were made at (50, 50) and (60, 50), yet both entries
    // are the very touch object made at (10, 10).
    EXPECT_EQ(lastMadeHandler->events[0].Get(), touch.Get());
    EXPECT_EQ(lastMadeHandler->events[1].Get(), touch.Get());
}

TEST_F(PenolithViewRoutingTest, SpaceHoldsTheMoveModeAndTabTogglesThePalettes)
{
    canvas->setDelegate(delegate.get());
    UseDrawHandler();
    canvas->KeyDown(Key(EventType::KeyDown, " ").Get());
    EXPECT_EQ(canvas->mode(), PenolithViewModeMove);
    PenolithViewEventHandler* move = canvas->eventHandler();
    // A held key repeats. The handler must stay the same object, or a drag in progress would lose
    // its handler at each repeat.
    for (int i = 0; i < 3; ++i)
        canvas->KeyDown(Key(EventType::KeyDown, " ", 0, true).Get());
    EXPECT_EQ(canvas->eventHandler(), move);
    canvas->KeyUp(Key(EventType::KeyUp, " ").Get());
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);

    // With Command or Option held, Space does not start the Move mode.
    for (uint32_t held : {EventModifierFlagCommand, EventModifierFlagOption}) {
        canvas->KeyDown(Key(EventType::KeyDown, " ", held).Get());
        EXPECT_EQ(canvas->mode(), PenolithViewModeDraw) << held;
    }
    // Releasing Space leads to Draw even from Zoom and with Command still held; the mode from
    // before is not restored.
    canvas->setMode(PenolithViewModeZoom);
    canvas->KeyUp(Key(EventType::KeyUp, " ", EventModifierFlagCommand).Get());
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);

    canvas->KeyDown(Key(EventType::KeyDown, "\t").Get());
    EXPECT_EQ(log.TakeStartingWith({"togglePalette"}), std::vector<std::string>{"togglePalette"});
    // A key the canvas has no use for goes on to the superclass, which the console line gives
    // away.
    canvas->KeyUp(Key(EventType::KeyUp, "a").Get());
    EXPECT_TRUE(console.Contains("PenolithView::KeyUp : calling super"));
}

TEST_F(PenolithViewRoutingTest, ReturnEnterAndEscapeGoToThePickerOrTheHandler)
{
    // An open picker takes the key before the handler gets a chance. With the picker closed, the
    // handler's own answer becomes the result, so a handler that declines leaves the key
    // unhandled. With neither, nothing is called. The last two rows show that another character
    // and an empty string are not claimed, even with both present.
    struct Case {
        const char* characters;
        bool pickerOpen;
        bool handler;
        bool handlerAnswer;
        bool handled;
        std::vector<std::string> calls;
    } cases[] = {
        {"\r", true, true, true, true, {"picker accept"}},
        {"\x03", true, false, false, true, {"picker accept"}},
        {"\n", false, true, true, true, {"handler return"}},
        {"\r", false, true, false, false, {"handler return"}},
        {"\x03", false, false, false, false, {}},
        {"\x1b", true, true, true, true, {"picker close"}},
        {"\x1b", false, true, true, true, {"handler escape"}},
        {"\x1b", false, false, false, false, {}},
        {"z", true, true, true, false, {}},
        {"", true, true, true, false, {}},
    };
    for (const Case& c : cases) {
        // Control characters would not show in a message, so the trace prints the character's
        // code, or -1 for the empty string.
        SCOPED_TRACE(testing::Message() << "character " << (c.characters[0] ? int(c.characters[0]) : -1) << " picker "
                                        << c.pickerOpen << " handler " << c.handler);
        PenolithViewEnvironment environment;
        bool open = c.pickerOpen;
        environment.colorPickerIsOpen = [open] { return open; };
        environment.acceptColorPicker = [this] { log.Note("picker accept"); };
        environment.closeColorPicker = [this] { log.Note("picker close"); };
        PenolithView::setEnvironment(environment);
        Ref<ScriptedHandler> handler = c.handler ? ScriptedHandler::make(canvas.Get(), &log) : nullptr;
        if (handler)
            handler->answer = c.handlerAnswer;
        // Rows without a handler pass null here, which also removes the handler left by the row
        // before.
        canvas->setEventHandler(handler.Get());
        EXPECT_EQ(canvas->PerformKeyEquivalent(Key(EventType::KeyDown, c.characters, 0).Get()), c.handled);
        EXPECT_EQ(log.TakeStartingWith({"picker", "handler"}), c.calls);
    }
}

TEST_F(PenolithViewRoutingTest, ClicksReachNothingWhileTheHelpIsShown)
{
    canvas->SetFrame(kit::RectMake(0, 0, WindowWidth, WindowHeight));
    // Establishes first that this point hits the canvas, so that the null below can come from
    // nothing but the help being shown.
    EXPECT_EQ(canvas->HitTest(kit::PointMake(10, 10)), canvas.Get());
    PenolithViewEnvironment environment;
    environment.isHelpDisplayed = [] { return true; };
    PenolithView::setEnvironment(environment);
    EXPECT_EQ(canvas->HitTest(kit::PointMake(10, 10)), nullptr);
    EXPECT_TRUE(canvas->AcceptsFirstResponder());
    EXPECT_TRUE(console.Contains("PenolithView::AcceptsFirstResponder: 0"));
}

TEST_F(PenolithViewRoutingTest, TheHandlersCursorCoversTheCanvasButTheToolPalette)
{
    canvas->SetFrame(kit::RectMake(0, 0, WindowWidth, WindowHeight));
    canvas->setDelegate(delegate.get());
    // The tool palette's area spans x from 0 to 50 and y from 200 to 300. The point (10, 250)
    // tested below falls inside it and (100, 100) falls outside.
    delegate->arrowArea = kit::RectMake(0, 200, 50, 100);
    canvas->setMode(PenolithViewModeMove);
    // The rectangles are set up during this call, so it has to follow the mode change and is
    // repeated after the next one.
    window->ResetCursorRects();
    kit::Cursor* move = PenolithViewEventHandlerMove::cursor(canvas.Get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->HotSpot().x, 16);
    EXPECT_EQ(move->HotSpot().y, 0);
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(100, 100)), move);
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(10, 250)), kit::Cursor::Arrow());

    canvas->setMode(PenolithViewModeBrushEditor); // no handler: no rectangles
    window->ResetCursorRects();
    // Without a handler the result is null rather than the arrow, so the rectangles of the earlier
    // mode must be gone.
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(100, 100)), nullptr);
}

TEST_F(PenolithViewRoutingTest, PresetLoadsAreHandedToTheHandler)
{
    canvas->onPresetLoaded(nullptr); // no handler: nothing
    UseDrawHandler();
    canvas->onPresetLoaded(nullptr);
    // Two calls were made and one line is expected: the call before the handler existed was
    // dropped, not kept for later. The null preset is passed on as it is.
    EXPECT_EQ(log.TakeStartingWith({"handler"}), std::vector<std::string>{"handler onPresetLoaded"});
}

} // namespace
