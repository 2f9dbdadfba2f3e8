// The draw handler against the fake engine in virtual time: the engine calls
// of taps and strokes, thresholds, pressure, the tick's speed, idle touches
// and magic line, refusals, drying, the direction lock and straight lines.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"
#include "canvas/StylusPressureSettings.h"

#include "foundation/StandardDirectories.h"

#include <cmath>
#include <cstdio>
#include <functional>

using foundation::Ref;
using kit::EventType;

namespace {

// Delegate calls are noted in the same log that holds the engine's calls, so a test can check the
// order between the two, for example that "begin" comes before PEOnTouchBegan. It stands in for
// both the canvas delegate and the draw handler's delegate.
class DrawingDelegate : public RecordingCanvasDelegate, public PenolithViewEventHandlerDrawDelegate {
public:
    explicit DrawingDelegate(CanvasLog* log) : RecordingCanvasDelegate(log), log(log) {}
    bool canDrawOnLayer() override
    {
        log->Note("canDrawOnLayer");
        // Read at the moment the handler asks, so a test can refuse presses by clearing canDraw
        // after SetUp.
        return canDraw;
    }
    void drawingDidBeginAt(kit::Point p) override { log->Note("begin " + Text(p)); }
    void drawingDidUpdateAt(kit::Point p) override { log->Note("update " + Text(p)); }
    void drawingDidEndAt(kit::Point p) override { log->Note("end " + Text(p)); }
    static std::string Text(kit::Point p)
    {
        // %g drops trailing zeros, so 50.0 is noted as "50" and 50.5 as "50.5"; the expected
        // strings rely on this form.
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
        return text;
    }
    bool canDraw = true;

private:
    CanvasLog* log;
};

// Lines of the engine's touch calls, the tap and the speed.
const std::vector<std::string> Touches = {"PEOnTouch", "PEOnStylusTouch", "PETap", "PECancelCurrentStroke"};

class DrawHandlerTest : public CanvasViewTest {
protected:
    // The delegate is installed before draw mode is set, and the tests expect the new handler to
    // report it as its delegate. The log is emptied last, so a test sees only the lines it causes
    // itself. With this view a window point's y becomes 299 - y from the top at 1x, so 100 turns
    // into 199.
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        drawingDelegate = std::make_unique<DrawingDelegate>(&log);
        canvas->setDelegate(drawingDelegate.get());
        canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
        canvas->performDrawRect();
        canvas->setMode(PenolithViewModeDraw);
        // The cast holds only because draw mode was set on the line before. The extra reference
        // keeps this handler alive when a test changes mode and the canvas takes another one.
        draw = foundation::RetainRef(static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler()));
        log.Take();
    }
    // The services and the stylus settings are shared by all handlers, so they go back to their
    // defaults here. Many services capture locals of a test by reference and would dangle if they
    // stayed installed after it. The handler is released before the base class takes the canvas
    // down.
    void TearDown() override
    {
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        draw = nullptr;
        CanvasViewTest::TearDown();
    }

    // A pointer event at a window point (y up); a pen event with a pressure.
    Ref<kit::Event> Pointer(EventType type, double x, double y, float penPressure = -1, uint32_t flags = 0)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, y);
        // Stamped from the virtual clock, so two events without an advance between them carry the
        // same time.
        fields.timestamp = kit::Clock_Now();
        fields.modifierFlags = flags;
        // A negative pressure means a mouse. Zero still makes a pen event, so a pen that barely
        // touches can be told from a mouse.
        if (penPressure >= 0) {
            fields.subtype = kit::EventSubtype::TabletPoint;
            fields.pressure = penPressure;
        }
        return kit::Event::Make(fields, window.Get());
    }
    // Events go in through the canvas and not straight to the handler, so its routing is exercised
    // too. The temporary event lives until the end of the full expression, which covers the call.
    void Down(double x, double y, float pen = -1) { canvas->MouseDown(Pointer(EventType::LeftMouseDown, x, y, pen).Get()); }
    void Drag(double x, double y, float pen = -1, uint32_t flags = 0)
    {
        canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, x, y, pen, flags).Get());
    }
    void Up(double x, double y, float pen = -1) { canvas->MouseUp(Pointer(EventType::LeftMouseUp, x, y, pen).Get()); }
    // This replaces the whole environment, so other hooks set earlier through setEnvironment are
    // gone afterwards. The name is captured by value because the function is called long after
    // this method has returned.
    void UseTool(const std::string& name)
    {
        PenolithViewEnvironment environment;
        environment.currentToolName = [name] { return name; };
        PenolithView::setEnvironment(environment);
    }

    // The time argument of a touch line that starts with `prefix`; -1 when
    // it does not.
    static long TimeOf(const std::string& line, const std::string& prefix)
    {
        // rfind with position 0 can match only at the start, which makes it a prefix test. A
        // mismatch fails the test without stopping it, and the caller goes on with -1.
        if (line.rfind(prefix, 0) != 0) {
            ADD_FAILURE() << line << " does not start with " << prefix;
            return -1;
        }
        // stol stops at the first character that is no digit, so the rest "100850)" gives 100850.
        return std::stol(line.substr(prefix.size()));
    }

    // The test owns the delegate; the canvas is handed only the bare pointer.
    std::unique_ptr<DrawingDelegate> drawingDelegate;
    Ref<PenolithViewEventHandlerDraw> draw;
};

// Being the filling handler follows the making of draw handlers and not the current mode: a change
// to move mode leaves it alone, and the next draw handler takes it over. The reference held in
// draw also keeps its address from being reused, so the inequality at the end means something.
TEST_F(DrawHandlerTest, TheNewestDrawHandlerIsTheEnginesFillingHandler)
{
    EXPECT_EQ(FakePE_FillingHandler(), draw.Get());
    EXPECT_EQ(PenolithViewEventHandlerDraw::newest(), draw.Get());
    EXPECT_EQ(draw->delegate(), drawingDelegate.get());
    canvas->setMode(PenolithViewModeMove);
    EXPECT_EQ(FakePE_FillingHandler(), draw.Get()); // until a newer one comes
    canvas->setMode(PenolithViewModeDrawWithColorPicker);
    EXPECT_NE(FakePE_FillingHandler(), draw.Get());
    EXPECT_EQ(FakePE_FillingHandler(), canvas->eventHandler());
}

// The drag of 0.5 stays under the threshold of one backing pixel, so no stroke starts. Both
// "begin" and "end" are then reported from the release, with the tap between them, and the
// position is that of the release, 50.5, not of the press.
TEST_F(DrawHandlerTest, APressAndReleaseWithoutTravelIsATapAtTheRelease)
{
    // Time 100 s; the window point (50, 100) is (50, 199) from the top.
    Down(50, 100);
    Drag(50.5, 100); // below the threshold: ignored
    Up(50.5, 100);
    EXPECT_EQ(log.TakeStartingWith({"PETap", "PEOnTouch", "begin", "end", "canDrawOnLayer", "PEOnDrawFrame"}),
              (std::vector<std::string>{"canDrawOnLayer", "begin 50.5,199", "PETap(50.5, 199)", "end 50.5,199",
                                        "PEOnDrawFrame()"}));
    EXPECT_TRUE(console.Contains("-[PenolithViewEventHandlerDraw mouseDown:] : canDrawOnLayer = 1"));
    EXPECT_FALSE(draw->isTriggered());
}

// The stroke starts only when the drag to 52 passes the threshold, a quarter of a second after the
// press, yet PEOnTouchBegan carries the press's place and time. "begin" precedes its engine call,
// while "update" and "end" follow theirs. The release shares the last move's millisecond, 100500,
// and is therefore sent as 100501.
TEST_F(DrawHandlerTest, AMouseStrokeBeginsAtThePressWithThePressTime)
{
    Down(50, 100);
    kit::Clock_Advance(0.25);
    Drag(52, 100);
    kit::Clock_Advance(0.25);
    Drag(60, 103);
    Up(61, 103);
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouch", "begin", "update", "end", "PESetFilterEnabled"}),
              (std::vector<std::string>{"PESetFilterEnabled(true)", "begin 50,199", "PEOnTouchBegan(50, 199, 100000)",
                                        "PEOnTouchMoved(52, 199, 100250)", "update 52,199",
                                        "PEOnTouchMoved(60, 196, 100500)", "update 60,196",
                                        "PEOnTouchEnded(61, 196, 100501)", "end 61,196"}));
}

// The engine takes one point of a stroke per millisecond: moves queued behind
// a slow frame come within one, and the release with them; each is handed on
// a millisecond after the one before, so none of them is lost.
TEST_F(DrawHandlerTest, EventsOfOneMillisecondReachTheEngineEachALaterOne)
{
    Down(50, 100);
    kit::Clock_Advance(0.25);
    Drag(52, 100);
    Drag(56, 100);
    Drag(60, 100);
    // The clock now stands at 100.2602 s, which cuts down to 100260. That is past 100252, the last
    // time handed out, so the move keeps its own time; the extra 0.2 ms keeps rounding errors from
    // yielding 100259.
    kit::Clock_Advance(0.0102);
    Drag(64, 100); // 10.2 ms later: its own time again
    Up(64, 100);
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouch"}),
              (std::vector<std::string>{"PEOnTouchBegan(50, 199, 100000)", "PEOnTouchMoved(52, 199, 100250)",
                                        "PEOnTouchMoved(56, 199, 100251)", "PEOnTouchMoved(60, 199, 100252)",
                                        "PEOnTouchMoved(64, 199, 100260)", "PEOnTouchEnded(64, 199, 100261)"}));
}

// The threshold is fixed in points and grows with the scale: one point for a brush and three for
// the lasso tools. In backing pixels the cutter on a 2x screen therefore needs 3 x 2 = 6, and the
// pencil there 2.
TEST_F(DrawHandlerTest, TheFirstMoveThresholdFollowsTheScaleAndTheTool)
{
    struct Case {
        double scale;
        const char* tool;
        double begins; // backing pixels from the press at which the stroke begins
    } cases[] = {{1.0, "pencil", 1}, {2.0, "pencil", 2}, {2.0, "cutter", 6}, {1.0, "fill", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.tool);
        Ref<kit::Screen> screen =
            kit::Screen::Make(9, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), c.scale);
        window->SetScreen(screen.Get());
        canvas->performDrawRect();
        UseTool(c.tool);
        PenolithDrawHandlerServices services;
        services.fillPatternMode = [] { return 2; }; // area: a lasso
        PenolithViewEventHandlerDraw::setServices(services);
        log.Take();
        Down(100, 100);
        // Half a backing pixel short of the threshold, turned back into window points: for the
        // cutter at 2x (6 - 0.5) / 2 = 2.75 points, where 3 are needed.
        double justShort = (c.begins - 0.5) / c.scale;
        Drag(100 + justShort, 100);
        EXPECT_EQ(log.TakeStartingWith({"PEOnTouchBegan"}), std::vector<std::string>{});
        Drag(100 + c.begins / c.scale, 100);
        std::vector<std::string> began = log.TakeStartingWith({"PEOnTouchBegan", "PEOnTouchMoved"});
        // The stroke must open with exactly one begin and one move. The assertion also guards the
        // indexing below.
        ASSERT_EQ(began.size(), 2u);
        // The begin must lie at the press, not where the threshold was passed: 100 points are 200
        // backing pixels at 2x. The comma in the prefix keeps 200 from matching a longer number.
        EXPECT_EQ(began[0].rfind("PEOnTouchBegan(" + std::to_string(int(100 * c.scale)) + ", ", 0), 0u) << began[0];
        Up(100 + c.begins / c.scale, 100);
    }
}

// Black is set for the lasso stroke, and the red chosen on the canvas comes back by its release.
// Without the second call later brush strokes would stay black.
TEST_F(DrawHandlerTest, TheLassoToolsDrawInBlackAndGiveTheColourBack)
{
    canvas->setColor(kit::Color_MakeSRGB(1, 0, 0));
    UseTool("cutter");
    // Drops what choosing red and changing the tool may have logged, so that only the stroke's own
    // colour calls are compared.
    log.Take();
    Down(100, 100);
    Drag(110, 100);
    Up(110, 100);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushColor"}),
              (std::vector<std::string>{"PESetBrushColor(0, 0, 0)", "PESetBrushColor(1, 0, 0)"}));
}

// In pattern mode 0 travel does not matter: after a drag of 50 pixels the release still gives one
// fill tap at its own place, and the engine gets no touch. In mode 1 the same tool draws like a
// brush.
TEST_F(DrawHandlerTest, TheFillToolTapsInFillModeAndDrawsInDrawMode)
{
    UseTool("fill");
    std::vector<std::string> taps;
    PenolithDrawHandlerServices services;
    int patternMode = 0;
    // Captured by reference, so setting patternMode to 1 further down changes the answer without
    // installing the services again.
    services.fillPatternMode = [&patternMode] { return patternMode; };
    services.fillTap = [&taps](PenolithViewEventHandlerDraw*, kit::Point p) { taps.push_back(DrawingDelegate::Text(p)); };
    PenolithViewEventHandlerDraw::setServices(services);
    Down(100, 100);
    Drag(150, 100);
    Up(150, 100);
    EXPECT_EQ(taps, std::vector<std::string>{"150,199"});
    EXPECT_EQ(log.TakeStartingWith(Touches), std::vector<std::string>{});
    patternMode = 1;
    Down(100, 100);
    Drag(102, 100); // a brush's threshold, not the lasso's
    Up(102, 100);
    // With the clock standing still the begin has 100000, the move, which is filtered out here,
    // takes 100001, and the end 100002.
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouchBegan", "PEOnTouchEnded"}),
              (std::vector<std::string>{"PEOnTouchBegan(100, 199, 100000)", "PEOnTouchEnded(102, 199, 100002)"}));
}

// No drag is needed here: the press itself sends the begin and a move at the same point. The move
// is one millisecond later because the engine must not get two points with one time.
TEST_F(DrawHandlerTest, AContinuousBrushBeginsAtThePress)
{
    FakePE_SetAnswer("PEContinuousDrawing", {1});
    Down(50, 100);
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouch"}),
              (std::vector<std::string>{"PEOnTouchBegan(50, 199, 100000)", "PEOnTouchMoved(50, 199, 100001)"}));
    Up(50, 100);
}

// The pressure in percent is placed between minimum and maximum, clamped to 0..1 and raised to
// gamma. For 10, 70 and 0.40 that is (40 - 10) / 60 = 0.5, and gamma 2 makes it 0.25. Gamma -1
// would give 1 / 0.5 = 2, which is cut to 1. The mapping is static, so no canvas fixture is
// needed.
TEST(DrawHandlerPressure, PenPressureIsMappedThroughTheStylusSettings)
{
    struct Case {
        float minimum, maximum, gamma, pressure, expected;
    } cases[] = {
        {10, 70, 1, 0.05f, 0.0f}, {10, 70, 1, 0.10f, 0.0f}, {10, 70, 1, 0.40f, 0.5f}, {10, 70, 1, 0.70f, 1.0f},
        {10, 70, 1, 1.00f, 1.0f}, {10, 70, 2, 0.40f, 0.25f}, {0, 100, 0.5f, 0.25f, 0.5f},
        {50, 50, 1, 0.2f, 1.0f}, // no range: every press is full
        // A negative or missing gamma stays within 0..1.
        {10, 70, -1, 0.40f, 1.0f}, {10, 70, -1, 0.05f, 1.0f}, {10, 70, std::nanf(""), 0.40f, 0.0f},
    };
    for (const auto& c : cases) {
        StylusPressureSettings settings{c.minimum, c.maximum, c.gamma};
        EXPECT_NEAR(PenolithViewEventHandlerDraw::mappedPressure(c.pressure, settings), c.expected, 1e-6)
            << c.minimum << " " << c.maximum << " " << c.gamma << " " << c.pressure;
    }
}

TEST_F(DrawHandlerTest, APenStrokeSendsTheStylusCallsUnlessPressureIsOff)
{
    Down(50, 100, 0.4f);
    Drag(60, 100, 0.7f);
    Up(60, 100, 0.1f);
    EXPECT_EQ(log.TakeStartingWith(Touches),
              (std::vector<std::string>{"PEOnStylusTouchBegan(50, 199, 100000, 0.5, false, 0, 1, 0)",
                                        "PEOnStylusTouchMoved(60, 199, 100001, 1, 0, 1, 0)",
                                        "PEOnStylusTouchEnded(60, 199, 100002, 0, 0, 1, 0)"}));
    foundation::UserDefaults::Standard()->SetBoolForKey(true, PenolithPressureDisabledKey);
    Down(50, 100, 0.4f);
    Drag(60, 100, 0.7f);
    Up(60, 100, 0.1f);
    EXPECT_EQ(log.TakeStartingWith(Touches),
              (std::vector<std::string>{"PEOnTouchBegan(50, 199, 100000)", "PEOnTouchMoved(60, 199, 100001)",
                                        "PEOnTouchEnded(60, 199, 100002)"}));
}

// The speed is the distance since the last tick times 60, so 3 pixels give 180. The stroke's start
// sends 0, the second tick sends 0 because nothing moved, and the release sends a last 0.
TEST_F(DrawHandlerTest, TheTickPassesTheSpeedEverySixtiethUntilTheRelease)
{
    Down(50, 100);
    Drag(52, 100);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushSpeed"}), std::vector<std::string>{"PESetBrushSpeed(0)"});
    Drag(55, 100); // 3 pixels in one tick: 180 pixels a second
    // The tiny surplus makes sure that the tick due at exactly one sixtieth has fired despite
    // rounding.
    kit::RunLoop_RunFor(1.0 / 60.0 + 1e-6);
    kit::RunLoop_RunFor(1.0 / 60.0 + 1e-6);
    Up(55, 100);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushSpeed"}),
              (std::vector<std::string>{"PESetBrushSpeed(180)", "PESetBrushSpeed(0)", "PESetBrushSpeed(0)"}));
    // No tick after the release.
    kit::RunLoop_RunFor(0.5);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushSpeed"}), std::vector<std::string>{});
}

// A resting pen sends copies of its last point with times ahead of the clock. Later real moves
// must be shifted by the time already given away, or they would fall before points the engine has
// taken.
TEST_F(DrawHandlerTest, ARestingPenGetsIdleTouchesThatMoveLaterTimesOn)
{
    PenolithDrawHandlerServices services;
    services.brushLineTimeThreshold = [] { return 1000.0; }; // no magic line here
    PenolithViewEventHandlerDraw::setServices(services);
    Down(50, 100, 0.4f);
    // After 0.1 s at rest, two touches are injected, 0.01 s apart.
    draw->setIdleSettings(0.1, 2, 0.01);
    Drag(60, 100, 0.4f);
    log.Take();
    kit::RunLoop_RunFor(0.12);
    std::vector<std::string> idle = log.TakeStartingWith({"PEOnStylusTouchMoved"});
    ASSERT_EQ(idle.size(), 2u);
    // Injected at the tick after 0.1 s (seven ticks, 100.1167 s), 10 ms apart.
    EXPECT_EQ(idle[0], "PEOnStylusTouchMoved(60, 199, 100126, 0.5, 0, 1, 0)");
    EXPECT_EQ(idle[1], "PEOnStylusTouchMoved(60, 199, 100136, 0.5, 0, 1, 0)");
    // The clock reaches 0.25 s after the drag. The second injection falls due about 0.1 s after
    // the first and a third would need more than 0.3 s, so just two more touches appear.
    kit::RunLoop_RunFor(0.13); // one more injection, a threshold later
    EXPECT_EQ(log.TakeStartingWith({"PEOnStylusTouchMoved"}).size(), 2u);
    // Two injections of 20 ms: a real move now carries 40 ms more.
    Drag(61, 100, 0.4f);
    double now = kit::Clock_Now();
    std::vector<std::string> moved = log.TakeStartingWith({"PEOnStylusTouchMoved"});
    ASSERT_EQ(moved.size(), 1u);
    // The expected time is computed like the handler's, by cutting to whole milliseconds: 2
    // injections x 2 touches x 10 ms = 40 ms on top of the clock.
    EXPECT_EQ(moved[0], "PEOnStylusTouchMoved(61, 199, " + std::to_string(long((now + 0.04) * 1000)) +
                            ", 0.5, 0, 1, 0)");
    Up(61, 100, 0.4f);
}

// A line replaces the stroke already drawn, which shows as one PECancelCurrentStroke. Smudge,
// cutter, a wet watercolor layer, an existing sticker and an active gradient each rule it out;
// watercolor on a dry layer does not.
TEST_F(DrawHandlerTest, APauseTurnsTheStrokeIntoAStraightLineExceptForSomeTools)
{
    struct Case {
        const char* tool;
        bool wet;
        bool sticker;
        bool gradient;
        bool line;
    } cases[] = {
        {"pencil", false, false, false, true},   {"smudge", false, false, false, false},
        {"cutter", false, false, false, false},  {"watercolor", true, false, false, false},
        {"watercolor", false, false, false, true}, {"pencil", false, true, false, false},
        {"pencil", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " wet " << c.wet << " sticker " << c.sticker << " gradient "
                                        << c.gradient);
        UseTool(c.tool);
        // The answers are set for each case, false ones included, so that none is carried over
        // from the case before.
        FakePE_SetAnswer("PEIsMainLayerWet", {c.wet ? 1.0 : 0.0});
        FakePE_SetAnswer("PEStickerExists", {c.sticker ? 1.0 : 0.0});
        FakePE_SetAnswer("PEGetMagicLineSpeed", {1000});
        PenolithDrawHandlerServices services;
        bool gradient = c.gradient;
        services.isGradientActive = [gradient] { return gradient; };
        PenolithViewEventHandlerDraw::setServices(services);
        Down(50, 100);
        Drag(70, 100);
        // So small a move must not restart the wait; the 1.1 s that follow are counted as one
        // pause.
        Drag(70.5, 100); // less than a pixel: still resting
        log.Take();
        kit::RunLoop_RunFor(1.1);
        std::vector<std::string> cancelled = log.TakeStartingWith({"PECancelCurrentStroke"});
        EXPECT_EQ(cancelled.size(), c.line ? 1u : 0u);
        EXPECT_EQ(draw->isDrawLineTriggered(), c.line);
        Up(70.5, 100);
        // Gives work queued by the release its turn before the next case, and the log is emptied
        // after it.
        kit::RunLoop_RunFor(0.1);
        log.Take();
    }
}

// The distance is 150 points, or 300 backing pixels, and 300 / (1000 x 2) = 0.15 s. At 60 steps a
// second that makes nine steps, and with the starting point ten moves. A speed scaled by the main
// 1x screen would take twice as long.
TEST_F(DrawHandlerTest, AStraightLineIsResentAtTheMagicLineSpeed)
{
    // 300 backing pixels on a 2x screen at zoom 1, speed 1000: 0.15 s, nine
    // steps, ten moves ending at the drag's time. The canvas's window is on
    // the 2x screen; the main screen is 1x.
    Ref<kit::Screen> screen1x = kit::Screen::Make(3, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1);
    Ref<kit::Screen> screen2x = kit::Screen::Make(4, kit::RectMake(1280, 0, 1280, 1024), kit::RectMake(1280, 0, 1280, 1000), 2);
    kit::Screen::SetScreens({screen1x, screen2x});
    ASSERT_EQ(kit::Screen::Main().Get(), screen1x.Get());
    window->SetScreen(screen2x.Get());
    canvas->performDrawRect();
    canvas->zoom100Percent();
    FakePE_SetAnswer("PEGetMagicLineSpeed", {1000});
    FakePE_SetAnswer("PEGetZoomSpeedExponent", {1});
    canvas->setDrawLine(true);
    Down(50, 100);
    // The filter is switched off for a line, where a freehand stroke switches it on.
    Drag(51, 100); // begins the stroke as a line; nothing is drawn yet
    EXPECT_TRUE(draw->isDrawLineTriggered());
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouchMoved", "PESetFilterEnabled"}),
              std::vector<std::string>{"PESetFilterEnabled(false)"});
    // The line's times are counted back from the drag, so its begin, at about 100850, needs this
    // second of room after the press at 100000.
    kit::Clock_Advance(1.0);
    Drag(200, 100);
    std::vector<std::string> line = log.TakeStartingWith(Touches);
    // One cancel, one begin and ten moves; the fixed indexes below rest on this count.
    ASSERT_EQ(line.size(), 12u);
    EXPECT_EQ(line[0], "PECancelCurrentStroke()");
    long began = TimeOf(line[1], "PEOnTouchBegan(100, 399, ");
    // The first move repeats the starting point one millisecond after the begin.
    EXPECT_EQ(TimeOf(line[2], "PEOnTouchMoved(100, 399, "), began + 1);
    long last = TimeOf(line[11], "PEOnTouchMoved(400, 399, ");
    // One millisecond of slack, since times are cut to whole milliseconds.
    EXPECT_NEAR(last, 101000, 1);
    EXPECT_NEAR(last - began, 150, 1);
    Up(200, 100);
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouchEnded"}), std::vector<std::string>{"PEOnTouchEnded(400, 399, 101001)"});

    // A very short line still has three moves.
    Down(50, 100);
    Drag(51, 100);
    Drag(52, 100);
    // Two points are 4 backing pixels, or 0.002 s at this speed, far less than one step, so the
    // lower limit decides the number of moves.
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouchMoved"}).size(), 3u);
    Up(52, 100);

    // With an active gradient no line is drawn.
    PenolithDrawHandlerServices services;
    services.isGradientActive = [] { return true; };
    PenolithViewEventHandlerDraw::setServices(services);
    log.Take();
    // Called directly, so the gradient check must sit in drawLine itself and not just in the
    // events that lead to it.
    draw->drawLine(kit::Clock_Now());
    EXPECT_EQ(log.TakeStartingWith(Touches), std::vector<std::string>{});
}

// Shift is needed only once: it turns the running stroke into a line, and the line lasts until the
// release clears it. Each later drag cancels what was drawn and sends the line again, hence one
// cancel for one drag.
TEST_F(DrawHandlerTest, ShiftDuringAStrokeStartsAStraightLine)
{
    FakePE_SetAnswer("PEGetMagicLineSpeed", {1000});
    Down(50, 100);
    Drag(60, 100);
    EXPECT_FALSE(draw->isDrawLineTriggered());
    Drag(70, 100, -1, kit::EventModifierFlagShift);
    EXPECT_TRUE(draw->isDrawLineTriggered());
    log.Take();
    Drag(80, 100); // Shift released: still a line until the release
    EXPECT_EQ(log.TakeStartingWith({"PECancelCurrentStroke"}).size(), 1u);
    Up(80, 100);
    EXPECT_FALSE(draw->isDrawLineTriggered());
    // A pen ends a straight line at half pressure.
    Down(50, 100, 0.9f);
    Drag(60, 100, 0.9f, kit::EventModifierFlagShift);
    log.Take();
    // A pressure of 0.9 would map to 1, so the 0.5 in the end call can only come from the rule for
    // lines.
    Up(60, 100, 0.9f);
    EXPECT_EQ(log.TakeStartingWith({"PEOnStylusTouchEnded"}),
              std::vector<std::string>{"PEOnStylusTouchEnded(60, 199, 100001, 0.5, 0, 1, 0)"});
}

TEST_F(DrawHandlerTest, AStraightLineWithoutAUsableSpeedStaysBounded)
{
    // No usable speed draws at the default speed; a tiny one is capped.
    canvas->setDrawLine(true);
    // Sends one line of the same length at the given speed and counts its moves. The log is
    // emptied after the first drag, so only the line sent by the second drag is counted.
    auto moves = [&](double speed) {
        FakePE_SetAnswer("PEGetMagicLineSpeed", {speed});
        Down(50, 100);
        Drag(52, 100);
        log.Take();
        Drag(150, 100);
        size_t count = log.TakeStartingWith({"PEOnTouchMoved"}).size();
        Up(150, 100);
        return count;
    };
    const size_t atDefault = moves(1000);
    // The count must be above the lower limit of three; otherwise the comparisons below could pass
    // just because every line was held at that limit.
    EXPECT_GT(atDefault, 3u);
    // NaN has its own case because it fails every ordered comparison, so a plain test for "zero or
    // less" would let it through.
    for (double speed : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(moves(speed), atDefault) << speed;
    // The steps stop at 3600, and the starting point adds one move, as nine steps give ten.
    // Without the cap so small a speed would ask for a practically endless number of moves.
    EXPECT_EQ(moves(1e-9), 3601u);
}

// Where lines are ruled out Shift is ignored altogether: the moves go on as freehand ones and
// nothing is cancelled.
TEST_F(DrawHandlerTest, ShiftWithAToolThatDrawsNoLinesKeepsDrawing)
{
    UseTool("smudge");
    Down(50, 100);
    Drag(60, 100, -1, kit::EventModifierFlagShift);
    Drag(70, 100, -1, kit::EventModifierFlagShift);
    EXPECT_FALSE(draw->isDrawLineTriggered());
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouchMoved", "PECancelCurrentStroke"}),
              (std::vector<std::string>{"PEOnTouchMoved(60, 199, 100001)", "PEOnTouchMoved(70, 199, 100002)"}));
    Up(70, 100);
}

// The handler reads the values when it is made and again when a preset loads. If the file is
// missing, broken or lacks them, the defaults apply: no idle touches and a threshold of 1000000 s,
// which no pause reaches.
TEST_F(DrawHandlerTest, IdleSettingsComeFromTheCurrentToolsPresetFile)
{
    std::string folder = foundation::TemporaryDirectory();
    std::string good = folder + "/idle.00.xml";
    std::string broken = folder + "/broken.00.xml";
    {
        std::FILE* file = std::fopen(good.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<Preset><Brush brushName=\"brushDab:round\"/>"
                   "<PT1 lastTouchTimeThreshold=\"0.2\" fakeIdleTouchCount=\"3\" fakeTouchTimeInterval=\"0.005\"/>"
                   "</Preset>",
                   file);
        std::fclose(file);
        file = std::fopen(broken.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // PT1 is never closed, so parsing fails. Its count of 3 must not be taken over from the
        // part already read; the case below expects 0.
        std::fputs("<Preset><PT1 fakeIdleTouchCount=\"3\"></Preset>", file);
        std::fclose(file);
    }
    struct Case {
        std::string path;
        double threshold;
        int count;
        double interval;
        const char* logged; // a console line that must appear, or null
    } cases[] = {
        {good, 0.2, 3, 0.005, nullptr},
        {"xmls/ink.02.xml", 1000000, 0, 0, nullptr}, // under the resources' assets; PT1 without idle values
        {folder + "/missing.00.xml", 1000000, 0, 0, "missing.00.xml: no such file"},
        {broken, 1000000, 0, 0, "broken.00.xml: line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        PenolithDrawHandlerServices services;
        std::string path = c.path;
        services.currentToolPath = [path] { return path; };
        PenolithViewEventHandlerDraw::setServices(services);
        canvas->setMode(PenolithViewModeMove);
        canvas->setMode(PenolithViewModeDraw); // a new handler reads them
        // Not retained, so the pointer is used only until the next change of mode.
        auto* made = static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler());
        EXPECT_DOUBLE_EQ(made->lastTouchTimeThreshold(), c.threshold);
        EXPECT_EQ(made->fakeIdleTouchCount(), c.count);
        EXPECT_DOUBLE_EQ(made->fakeTouchTimeInterval(), c.interval);
        if (c.logged)
            EXPECT_TRUE(console.Contains(c.logged));
    }
    // A preset load reads them again.
    PenolithDrawHandlerServices services;
    services.currentToolPath = [good] { return good; };
    PenolithViewEventHandlerDraw::setServices(services);
    // This handler was made with the broken file and has a count of 0, so the 3 below can only
    // come from reading the good file on the preset load.
    auto* current = static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler());
    canvas->onPresetLoaded(nullptr);
    EXPECT_EQ(current->fakeIdleTouchCount(), 3);
    std::remove(good.c_str());
    std::remove(broken.c_str());
}

// The refusal holds for the whole gesture: drag and release return false as not handled, although
// the pointer travels 40 points, and the release does not turn into a tap.
TEST_F(DrawHandlerTest, ARefusedPressDrawsNothing)
{
    drawingDelegate->canDraw = false;
    Down(50, 100);
    EXPECT_FALSE(canvas->eventHandler()->mouseDragged(Pointer(EventType::LeftMouseDragged, 90, 100).Get()));
    EXPECT_FALSE(draw->mouseUp(Pointer(EventType::LeftMouseUp, 90, 100).Get()));
    EXPECT_FALSE(draw->isTriggered());
    EXPECT_EQ(log.TakeStartingWith(Touches), std::vector<std::string>{});
    EXPECT_TRUE(console.Contains("canDrawOnLayer = 0"));
}

// The press goes to textPress before the layer is asked, so not even canDrawOnLayer is logged, and
// the drag and release that follow have no effect.
TEST_F(DrawHandlerTest, ATextPressIsTakenAndDrawsNothing)
{
    UseTool("text");
    int textPresses = 0;
    PenolithDrawHandlerServices services;
    services.textPress = [&textPresses](PenolithViewEventHandlerDraw*, kit::Event*) { ++textPresses; };
    PenolithViewEventHandlerDraw::setServices(services);
    Down(50, 100);
    Drag(90, 100);
    Up(90, 100);
    EXPECT_EQ(textPresses, 1);
    EXPECT_EQ(log.TakeStartingWith({"canDrawOnLayer", "PETap", "PEOnTouch"}), std::vector<std::string>{});
}

// The cancel count is 1 only after the stroke, so the tap before it cancelled nothing. Beginning a
// stroke withdraws a pending drying, which would otherwise happen while paint is still being laid.
TEST_F(DrawHandlerTest, AutomaticDryingIsScheduledAfterAStrokeNeverAfterATap)
{
    int scheduled = 0;
    int cancelled = 0;
    PenolithDrawHandlerServices services;
    services.scheduleDry = [&scheduled] { ++scheduled; };
    services.cancelScheduledDry = [&cancelled] { ++cancelled; };
    PenolithViewEventHandlerDraw::setServices(services);
    FakePE_SetAnswer("PEGetAutoDryTimer", {2.0});
    Down(50, 100);
    Up(50, 100);
    // Only the scheduling call is counted, not the drying, so a short run of the main queue is
    // enough despite the timer of 2 s.
    kit::RunLoop_RunFor(0.01);
    EXPECT_EQ(scheduled, 0);
    Down(50, 100);
    Drag(60, 100);
    EXPECT_EQ(cancelled, 1);
    Up(60, 100);
    EXPECT_EQ(scheduled, 0); // queued on the main queue, after the release
    kit::RunLoop_RunFor(0.01);
    EXPECT_EQ(scheduled, 1);
}

TEST_F(DrawHandlerTest, APressStopsAFillAnimationAndAcceptsAnOpenColourPicker)
{
    FakePE_SetAnswer("PEIsAnimating", {1});
    PenolithViewEnvironment environment;
    environment.colorPickerIsOpen = [] { return true; };
    environment.acceptColorPicker = [this] { log.Note("picker accept"); };
    PenolithView::setEnvironment(environment);
    PenolithDrawHandlerServices services;
    services.hideRulerPalette = [this] { log.Note("hideRulerPalette"); };
    PenolithViewEventHandlerDraw::setServices(services);
    Down(50, 100);
    // The order counts too: the animation stops first, then the picker's colour is accepted, and
    // the palette is hidden last. The entries are prefixes, so "picker" finds "picker accept".
    EXPECT_EQ(log.TakeStartingWith({"PEStopCurrentAnimation", "picker", "hideRuler"}),
              (std::vector<std::string>{"PEStopCurrentAnimation()", "picker accept", "hideRulerPalette"}));
    Up(50, 100);
}

// Direction lock: 400 x 300 view at 1x showing the drawing at 100 %:
// tolerance 10 pixels, grid 4 (frame width 200 / bounds 400 x 8).
class DirectionLockTest : public DrawHandlerTest {
protected:
    // The handler already exists when the lock is turned on, so it has to follow the canvas's
    // setting and not just the state at its making.
    void SetUp() override
    {
        DrawHandlerTest::SetUp();
        canvas->setDirectionLocked(true);
    }
    // Engine positions (y from the top) of the moves sent since last asked.
    std::vector<std::string> Moves() { return log.TakeStartingWith({"PEOnTouchMoved"}); }
};

TEST_F(DirectionLockTest, GridAndToleranceFollowTheFrameAndTheBacking)
{
    EXPECT_FLOAT_EQ(draw->gridSize(), 4.0f);
    EXPECT_FLOAT_EQ(draw->gridTolerance(), 10.0f);
    canvas->zoomAtScale(4.0);
    // At four times the zoom the frame is 800 wide, and 800 / 400 x 8 = 16.
    EXPECT_FLOAT_EQ(draw->gridSize(), 16.0f);
}

TEST_F(DirectionLockTest, TwentyFiveDegreesOffAnyDirectionDecidesNothing)
{
    Down(100, 150); // (100, 149) from the top
    double r = 40;
    double angle = 25.0 * M_PI / 180.0;
    // The travel of 40 is well beyond the tolerance of 10, so only the angle leaves the direction
    // open: 25 degrees from right and 20 from the diagonal. Until it is decided no move is sent.
    Drag(100 + r * std::cos(angle), 150 + r * std::sin(angle));
    EXPECT_TRUE(draw->directionNeedsUpdate());
    EXPECT_EQ(Moves(), std::vector<std::string>{});
    // Heading right within ten degrees decides it.
    Drag(100 + 50, 150 + 3);
    EXPECT_FALSE(draw->directionNeedsUpdate());
    EXPECT_EQ(draw->direction(), 1);
    EXPECT_EQ(Moves(), std::vector<std::string>{"PEOnTouchMoved(152, 149, 100001)"}); // 150 / 4 rounds up
    Up(150, 153);
}

// Snapping alone would let the line jitter back: 135 / 16 = 8.4 rounds to 8, which is 128. The
// lock holds x at 144 until the pointer is more than 10 behind the anchor; at 120 it reverses, and
// 120 / 16 = 7.5 rounds up to 8, so 128 is sent.
TEST_F(DirectionLockTest, ALockedStrokeOnlyMovesForwardAndReversesBeyondTheTolerance)
{
    canvas->zoomAtScale(4.0); // grid 16
    Down(100, 150);
    Drag(140, 150); // 40 right: direction 1, x = snap(140) = 144
    EXPECT_EQ(draw->direction(), 1);
    EXPECT_EQ(Moves(), std::vector<std::string>{"PEOnTouchMoved(144, 149, 100001)"});
    Drag(147, 152); // within the tolerance of the anchor (140): 147 snaps to 144
    Drag(135, 150); // back 5: x never shrinks
    EXPECT_EQ(Moves(), (std::vector<std::string>{"PEOnTouchMoved(144, 149, 100002)",
                                                 "PEOnTouchMoved(144, 149, 100003)"}));
    Drag(120, 150); // back 20 beyond the tolerance: reversed, x only shrinks now
    EXPECT_EQ(draw->direction(), 0);
    EXPECT_EQ(Moves(), std::vector<std::string>{"PEOnTouchMoved(128, 149, 100004)"});
    Drag(100, 170); // 20 down on screen (y up): the axis family turns to up
    EXPECT_EQ(draw->direction(), 2);
    Up(100, 170);
    EXPECT_FALSE(draw->directionNeedsUpdate());
}

TEST_F(DirectionLockTest, DiagonalsSnapInTurnedCoordinates)
{
    Down(100, 150);
    Drag(130, 120); // right and down on screen: +x +y from the top, direction 7
    EXPECT_EQ(draw->direction(), 7);
    kit::Point p = draw->currentLocation();
    // On the diagonal through the start, (130, 179) projected and snapped.
    EXPECT_NEAR(p.y - 149, p.x - 100, 1e-3);
    // A point that never left the start would also pass the check above, so real progress is
    // required as well.
    EXPECT_GT(p.x, 100);
    Up(130, 120);
}

// The point passes through unchanged: a lock to the right would have kept y at 149 and snapped 130
// to 132 on the grid of 4.
TEST_F(DirectionLockTest, AFloatingStickerSwitchesTheLockOff)
{
    FakePE_SetAnswer("PEStickerExists", {1});
    Down(100, 150);
    Drag(130, 140);
    EXPECT_EQ(Moves(), std::vector<std::string>{"PEOnTouchMoved(130, 159, 100001)"});
    Up(130, 140);
}

} // namespace
