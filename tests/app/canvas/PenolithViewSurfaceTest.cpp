// The canvas's surface and frames against the fake engine: the engine calls
// of the first frames, readiness, the screen check, the wet state, the brush
// colour and the stylus settings a reset loads.
#include "CanvasViewTestSupport.h"

#include "canvas/StylusPressureSettings.h"

#include "foundation/Number.h"
#include "foundation/String.h"

#include <charconv>

using foundation::Ref;

namespace {

// The fake engine's log is compared as text, so expected numbers have to be spelled as the log
// spells them. The shortest digits that read back as the same float are used. The parameter must
// stay a float: the same value passed on as a double would come out with more digits.
std::string FloatText(float value)
{
    char text[64];
    // to_chars writes no terminating zero, so the string is built from the buffer's start and the
    // returned end. The 64 characters are more than the shortest form of a float can need.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

using PenolithViewSurfaceTest = CanvasViewTest;

// The delegate is attached so that a question to it would show up in the log as well. With no size
// configured, a draw neither calls the engine nor asks whether the document is set up.
TEST_F(PenolithViewSurfaceTest, NothingReachesTheEngineBeforeTheDocumentSizeIsConfigured)
{
    canvas->setDelegate(delegate.get());
    canvas->performDrawRect();
    canvas->performDrawRect();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(canvas->isReady());
}

TEST_F(PenolithViewSurfaceTest, FirstFramesSetTheSurfaceUpUntilTheDocumentIsSetUp)
{
    canvas->setDelegate(delegate.get());
    // This size feeds two of the expected lines: the surface itself and the drawing frame. Centred
    // in the 400 x 300 view, the frame starts at (400 - 200) / 2 = 100 and (300 - 100) / 2 = 100.
    canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
    delegate->documentSetup = false;
    const std::string background = "PESetBackgroundColor(" + FloatText(216.0f / 255.0f) + ", " +
                                   FloatText(216.0f / 255.0f) + ", " + FloatText(216.0f / 255.0f) + ")";
    // The view (400 x 300) is smaller than its screen: every set-up sends
    // the screen size and puts the centred 100 % frame back.
    const std::vector<std::string> notReady = {
        "PEOnSurfaceChanged(200, 100, 1, 1)",
        background,
        "PESetScreenSize(400, 300, 1, 1)",
        "PESetDrawingFrame(100, 100, 200, 100)",
        "currentFrameWasEdited",
        "isDocumentSetup",
        "PEOnDrawFrame()",
        "PEIsMainLayerWet()",
    };
    // Take empties the log, so each pass compares the calls of one draw. The second pass shows
    // that the whole set-up is repeated as long as the delegate answers no, and that an engine
    // frame is still drawn each time.
    for (int draw = 0; draw < 2; ++draw) {
        canvas->performDrawRect();
        EXPECT_EQ(log.Take(), notReady) << "draw " << draw;
        EXPECT_FALSE(canvas->isReady());
    }

    delegate->documentSetup = true;
    canvas->performDrawRect();
    std::vector<std::string> readyDraw = notReady;
    // Index 6 lies just after "isDocumentSetup" and before "PEOnDrawFrame()". The delegate thus
    // hears that the engine is ready before the first ready frame is drawn, within the same draw
    // that got the yes.
    readyDraw.insert(readyDraw.begin() + 6, "engineReady");
    EXPECT_EQ(log.Take(), readyDraw);
    EXPECT_TRUE(canvas->isReady());

    // Ready: a frame is one engine frame and the wet check, nothing more.
    canvas->performDrawRect();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PEOnDrawFrame()", "PEIsMainLayerWet()"}));
    EXPECT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(100, 100, 200, 100)));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 1.0);
}

// With no delegate there is nobody to ask about the document, so the first draw after the size is
// known is enough. The empty list shows that neither the question nor the ready message is sent.
TEST_F(PenolithViewSurfaceTest, ACanvasWithoutDelegateIsReadyAtItsFirstDraw)
{
    canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
    canvas->performDrawRect();
    EXPECT_TRUE(canvas->isReady());
    EXPECT_EQ(log.TakeStartingWith({"engineReady", "isDocumentSetup"}), std::vector<std::string>{});
}

TEST_F(PenolithViewSurfaceTest, AResetStartsANewSurfaceAndEngineReadyComesOncePerReset)
{
    MakeReady();
    canvas->performDrawRect();
    canvas->reset();
    EXPECT_FALSE(canvas->isReady());
    canvas->performDrawRect();
    // The second draw after the reset must add nothing to the list below. A surface set up again,
    // or a second "engineReady", would appear there as an extra entry.
    canvas->performDrawRect();
    EXPECT_EQ(log.TakeStartingWith({"PEOnSurfaceCreated", "PEOnSurfaceChanged", "engineReady"}),
              (std::vector<std::string>{"PEOnSurfaceCreated()", "PEOnSurfaceChanged(200, 100, 1, 1)", "engineReady"}));
}

TEST_F(PenolithViewSurfaceTest, TheDocumentControllersSizeIsTheDrawableSize)
{
    PenolithViewEnvironment environment;
    // The callback stands for a size chosen on the document side. It wins over the 1 x 1
    // configured below, and the canvas takes it over as its configured size too, so both getters
    // return 640 x 480.
    environment.documentUserSelectedSize = [] { return kit::SizeMake(640, 480); };
    PenolithView::setEnvironment(environment);
    canvas->setConfiguredDrawableSize(kit::SizeMake(1, 1)); // the document side has chosen
    canvas->performDrawRect();
    EXPECT_TRUE(kit::SizeEqual(canvas->drawableSize(), kit::SizeMake(640, 480)));
    EXPECT_TRUE(kit::SizeEqual(canvas->configuredDrawableSize(), kit::SizeMake(640, 480)));
    EXPECT_EQ(log.TakeStartingWith({"PEOnSurfaceChanged"}),
              std::vector<std::string>{"PEOnSurfaceChanged(640, 480, 1, 1)"});
}

// The window covers the whole 1280 x 1024 screen here. The centred frame starts at (1280 - 200) /
// 2 = 540 and (1024 - 100) / 2 = 462.
TEST_F(PenolithViewSurfaceTest, AViewAsLargeAsItsScreenStillSendsItsSizeAndCentredFrame)
{
    window->SetFrame(kit::RectMake(0, 0, 1280, 1024));
    canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
    canvas->performDrawRect();
    EXPECT_EQ(log.TakeStartingWith({"PESetScreenSize", "PESetDrawingFrame"}),
              (std::vector<std::string>{"PESetScreenSize(1280, 1024, 1, 1)", "PESetDrawingFrame(540, 462, 200, 100)"}));
}

// The screen check compares whole-number parts of the backing size and scale.
TEST_F(PenolithViewSurfaceTest, TheScreenCheckSendsTheScreenSizeOnlyWhenWholeNumbersChange)
{
    // Each case is drawn once at fromScale with the usual 400 x 300 window, then moved to toScale
    // and toWindow and drawn again. At 2.0 the start is 800 x 600 pixels. A 320 x 240 window at
    // 2.5 is also 800 x 600, and both scales have the whole part 2, so nothing is sent. At 1.0, a
    // width of 400.5 still counts as 400. Only the comparison drops fractions: a size that is sent
    // carries the full scale, such as 2.5.
    struct Case {
        const char* name;
        double fromScale;
        double toScale;
        kit::Size toWindow; // points
        const char* expected; // the PESetScreenSize line, or empty for none
    } cases[] = {
        {"1x to 2x", 1.0, 2.0, kit::SizeMake(400, 300), "PESetScreenSize(800, 600, 2, 2)"},
        {"1x to 2x, the same backing pixels", 1.0, 2.0, kit::SizeMake(200, 150), "PESetScreenSize(400, 300, 2, 2)"},
        {"2x to 1x", 2.0, 1.0, kit::SizeMake(400, 300), "PESetScreenSize(400, 300, 1, 1)"},
        {"2.0 to 2.5, the same backing pixels", 2.0, 2.5, kit::SizeMake(320, 240), ""},
        {"2.0 to 2.5, more backing pixels", 2.0, 2.5, kit::SizeMake(400, 300), "PESetScreenSize(1000, 750, 2.5, 2.5)"},
        {"same scale, a fraction wider", 1.0, 1.0, kit::SizeMake(400.5, 300), ""},
        {"same scale, wider", 1.0, 1.0, kit::SizeMake(410, 300), "PESetScreenSize(410, 300, 1, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<kit::Screen> from = kit::Screen::Make(2, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000),
                                                  c.fromScale);
        Ref<kit::Screen> to = kit::Screen::Make(3, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000),
                                                c.toScale);
        // The starting size and screen must be in place before the reset and MakeReady, because
        // those draws give the canvas the values that the next check compares against. Without
        // this, a case would start from the window and screen the previous case left behind.
        window->SetFrame(kit::RectMake(100, 100, WindowWidth, WindowHeight));
        window->SetScreen(from.Get());
        canvas->reset();
        MakeReady();
        window->SetScreen(to.Get());
        window->SetFrame(kit::Rect{kit::PointMake(100, 100), c.toWindow});
        canvas->performDrawRect();
        std::vector<std::string> sent = log.TakeStartingWith({"PESetScreenSize"});
        // An empty expected text means that no line may be sent. The failure message is evaluated
        // only when the check fails, so front() is never called on an empty list.
        if (*c.expected)
            EXPECT_EQ(sent, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(sent.empty()) << sent.front();
    }
}

// The view grows to 600 x 500, which moves the 200 x 100 default frame to (600 - 200) / 2 = 200
// and (500 - 100) / 2 = 200. The zoomed frame is a separate value: it is kept, not rebuilt from
// the new default.
TEST_F(PenolithViewSurfaceTest, AResizeRecentresTheDefaultFrameAndKeepsTheZoom)
{
    MakeReady();
    canvas->zoomAtScale(2.0);
    ASSERT_DOUBLE_EQ(canvas->currentZoomFactor(), 2.0);
    kit::Rect before = canvas->currentFrame();
    window->SetFrame(kit::RectMake(100, 100, 600, 500));
    canvas->performDrawRect();
    EXPECT_TRUE(kit::RectEqual(canvas->defaultFrame(), kit::RectMake(200, 200, 200, 100)));
    EXPECT_DOUBLE_EQ(canvas->currentZoomFactor(), 2.0);
    // Re-applied, re-constrained to the new size (it already fits).
    EXPECT_TRUE(kit::RectEqual(canvas->currentFrame(), before));
    EXPECT_EQ(log.TakeStartingWith({"PESetScreenSize"}), std::vector<std::string>{"PESetScreenSize(600, 500, 1, 1)"});
}

// The engine is asked about wetness at every frame, but the delegate hears only of changes. Three
// wet frames give one "dryWasEnabled", three dry ones give one "dryWasDisabled", and canDry
// follows the last answer.
TEST_F(PenolithViewSurfaceTest, TheWetStateIsReportedOnceEachWay)
{
    MakeReady();
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    for (int i = 0; i < 3; ++i)
        canvas->performDrawRect();
    FakePE_SetAnswer("PEIsMainLayerWet", {0});
    for (int i = 0; i < 3; ++i)
        canvas->performDrawRect();
    EXPECT_EQ(log.TakeStartingWith({"dry"}), (std::vector<std::string>{"dryWasEnabled", "dryWasDisabled"}));
    EXPECT_FALSE(canvas->canDry());
}

// Both calls draw synchronously, without waiting for the next display pass, so the frame is
// already drawn when the delegate hears of the edit. The layer and the document each have their
// own message.
TEST_F(PenolithViewSurfaceTest, MarkingDirtyDrawsThenTellsTheDelegate)
{
    MakeReady();
    canvas->markLayerDirty();
    canvas->markDocumentDirty();
    EXPECT_EQ(log.TakeStartingWith({"PEOnDrawFrame", "layerWasEdited", "documentWasEdited"}),
              (std::vector<std::string>{"PEOnDrawFrame()", "layerWasEdited", "PEOnDrawFrame()", "documentWasEdited"}));
}

// The colour goes to the engine as soon as it is set, with no draw and no ready canvas needed.
// Each component is rounded to the nearest 255th: 0.1 * 255 = 25.5 gives 26, and 0.333 * 255 =
// 84.9 gives 85. The case 1 / 510 is exactly half a step and must give 1, where rounding halves to
// even would give 0.
TEST_F(PenolithViewSurfaceTest, TheBrushColourReachesTheEngineRoundedTo255ths)
{
    struct Case {
        double red, green, blue, alpha;
        int expected[3]; // in 255ths
    } cases[] = {
        {0.5, 0.5, 0.5, 1.0, {128, 128, 128}},
        {0.5, 0.5, 0.5, 0.25, {128, 128, 128}}, // alpha is not passed
        {0.2, 0.0, 1.0, 1.0, {51, 0, 255}},
        {0.1, 0.333, 0.9999, 1.0, {26, 85, 255}},
        {1.0 / 510.0, 3.0 / 510.0, 0.0, 1.0, {1, 2, 0}}, // halves away from zero
    };
    for (const auto& c : cases) {
        canvas->setColor(kit::Color_MakeSRGB(c.red, c.green, c.blue, c.alpha));
        std::string expected = "PESetBrushColor(" + FloatText(static_cast<float>(c.expected[0] / 255.0)) + ", " +
                               FloatText(static_cast<float>(c.expected[1] / 255.0)) + ", " +
                               FloatText(static_cast<float>(c.expected[2] / 255.0)) + ")";
        EXPECT_EQ(log.Take(), std::vector<std::string>{expected}) << c.red << " " << c.green << " " << c.blue;
        // The canvas keeps the alpha it was given, although the engine call has no place for it.
        EXPECT_DOUBLE_EQ(canvas->color().alpha, c.alpha);
    }
}

TEST_F(PenolithViewSurfaceTest, SymmetryRegistersItsBrushHandlerOnlyWhileOn)
{
    Ref<foundation::Object> axes = foundation::Number::MakeInt(1);
    // Turning symmetry on registers whatever handler is set at that moment, here none, hence the
    // first null. A handler set while symmetry is on is registered at once, changing the number of
    // axes makes no engine call, and turning symmetry off registers null again.
    canvas->setSymmetry(true); // no axes view yet
    canvas->setSymmetryBrushHandler(axes.Get());
    canvas->setSymmetryAxesNumber(3);
    canvas->setSymmetry(false);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PESetBrushHandler(null)", "PESetBrushHandler(1)",
                                                    "PESetBrushHandler(null)"}));
    // Symmetry is off now, so neither clearing the handler nor the reset may reach the engine's
    // brush handler. The reset does put the number of axes back from 3 to 1.
    canvas->setSymmetryBrushHandler(nullptr);
    canvas->reset();
    EXPECT_EQ(canvas->symmetryAxesNumber(), 1);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushHandler"}), std::vector<std::string>{});
}

TEST_F(PenolithViewSurfaceTest, AResetLoadsTheStylusSettingsAndWritesMissingDefaults)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // The standard defaults are shared by the whole process, so values stored earlier are removed
    // first. Only the maximum is then stored, which lets one reset show both paths: 55 is read
    // back, while the missing minimum and gamma get 10 and 1 and are written to the store.
    defaults->RemoveObjectForKey(StylusPressureMaximumKey);
    defaults->RemoveObjectForKey(StylusPressureMinimumKey);
    defaults->RemoveObjectForKey(StylusPressureGammaKey);
    defaults->SetFloatForKey(55.0f, StylusPressureMaximumKey);
    // Switched on so that the check after the reset can see it go back to off.
    canvas->setDrawLine(true);
    canvas->reset();
    StylusPressureSettings* settings = StylusPressureSettings_Shared();
    EXPECT_FLOAT_EQ(settings->maximumPressure, 55.0f);
    EXPECT_FLOAT_EQ(settings->minimumPressure, 10.0f);
    EXPECT_FLOAT_EQ(settings->pressureGamma, 1.0f);
    EXPECT_FLOAT_EQ(defaults->FloatForKey(StylusPressureMinimumKey), 10.0f);
    EXPECT_FLOAT_EQ(defaults->FloatForKey(StylusPressureGammaKey), 1.0f);
    EXPECT_FALSE(canvas->drawLine());
    EXPECT_FALSE(canvas->usePressure());

    // A stored value that is no number still counts as present (it reads 0).
    defaults->SetObjectForKey(foundation::String::Make("soft").Get(), StylusPressureGammaKey);
    // The second reset reloads the same shared settings object, so the pointer taken earlier shows
    // the new value. Gamma becomes 0 and not the default 1, because a default is used only when
    // the key is missing.
    canvas->reset();
    EXPECT_FLOAT_EQ(settings->pressureGamma, 0.0f);
}

TEST_F(PenolithViewSurfaceTest, TheSharedCanvasIsMadeOnceAndResetOnRequest)
{
    // This has to run before anything makes the shared canvas. With both flags false, the call
    // only looks it up and returns null.
    EXPECT_EQ(PenolithView::currentViewAfterCreate(false, false), nullptr);
    PenolithView* shared = PenolithView::currentView();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->mode(), PenolithViewModeNone);
    shared->setConfiguredDrawableSize(kit::SizeMake(10, 10));
    shared->performDrawRect();
    EXPECT_TRUE(shared->isReady());
    // Passing false returns the existing canvas untouched, so it stays ready. The plain
    // currentView call below returns the same object but resets it, which is why readiness is lost
    // there.
    EXPECT_EQ(PenolithView::currentViewAfterReset(false), shared);
    EXPECT_TRUE(shared->isReady());
    EXPECT_EQ(PenolithView::currentView(), shared);
    EXPECT_FALSE(shared->isReady());
    EXPECT_EQ(PenolithView::currentViewAfterCreate(false, false), shared);
}

// The name counts as dark when it contains "dark" anywhere, in upper or lower case. The letters
// must be adjacent, so "Dar k" is light, and so is an empty name.
TEST(PenolithViewAppearance, ADarkAppearanceNameInAnyCaseGivesTheDarkBackground)
{
    struct Case {
        const char* name;
        bool dark;
    } cases[] = {{"NSAppearanceNameDarkAqua", true}, {"NSAppearanceNameAqua", false}, {"DARK", true},
                 {"vibrantdark", true}, {"", false}, {"Dar k", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PenolithView_AppearanceIsDark(c.name), c.dark) << c.name;
}

TEST_F(PenolithViewSurfaceTest, AnAppearanceChangeSetsTheBackgroundAndRedraws)
{
    // Cleared first so that the flag checked at the end can only come from the appearance change.
    // The background goes to the engine at once, while the redraw is merely requested: no engine
    // frame is in the log.
    canvas->SetNeedsDisplay(false);
    canvas->appearanceDidChange();
    // Without a display the appearance is the light one.
    EXPECT_EQ(log.Take(), std::vector<std::string>{"PESetBackgroundColor(" + FloatText(216.0f / 255.0f) + ", " +
                                                   FloatText(216.0f / 255.0f) + ", " + FloatText(216.0f / 255.0f) +
                                                   ")"});
    EXPECT_TRUE(canvas->NeedsDisplay());
}

} // namespace
