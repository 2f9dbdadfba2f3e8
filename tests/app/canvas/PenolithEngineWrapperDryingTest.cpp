// Drying, delayed drying in the run loop's default mode, the time constant
// and the modal activity indicator, against the fake engine in virtual time.
#include "canvas/ActivityIndicatorWindow.h"
#include "canvas/PenolithEngineWrapper.h"

#include "WrapperVirtualTimeTest.h"
#include "fakepe/FakePE.h"

#include "foundation/Number.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

using Lines = std::vector<std::string>;

// Runs the wrapper on virtual time with one journal for engine calls, canvas requests and notes on
// whether the activity window is up. `Take` empties the journal, so each expectation covers what
// happened since the previous one.
class WrapperDryingTest : public WrapperVirtualTimeTest {
protected:
    // The 13.5 in the modal run test counts from this 10.0: 1.5 in the run loop and 2.0 until the
    // modal run is stopped.
    WrapperDryingTest() : WrapperVirtualTimeTest(10.0) {}

    void SetUp() override
    {
        WrapperVirtualTimeTest::SetUp();
        RefreshCanvasNotingActivity();
        // Drops the engine calls made during set-up; the tests compare whole journals and would
        // otherwise see them.
        FakePE_TakeCalls();
    }

    // True when the journal holds a drying of the main layer.
    bool Dried(const Lines& calls)
    {
        // Compares whole lines, so the question "PEDryMainLayerUsesEdgeDarkening()" does not count
        // as a drying.
        return std::find(calls.begin(), calls.end(), "PEDryMainLayer()") != calls.end();
    }
};

TEST_F(WrapperDryingTest, TimeConstantComesFromTheDefaultsOrIs3Hundredths)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // Without a stored value the new wrapper has to fall back to 0.03.
    defaults->RemoveObjectForKey(PenolithDefaultTimeConstantKey);
    FakePE_TakeCalls();
    Ref<PenolithEngineWrapper> fresh = PenolithEngineWrapper::make();
    EXPECT_EQ(FakePE_TakeCalls(), Lines{"PESetDefaultTimeConstant(0.03)"});
    EXPECT_FLOAT_EQ(fresh->defaultTimeConstant(), 0.03f);
    // The fallback can also be read from the defaults afterwards, not just from the wrapper.
    EXPECT_FLOAT_EQ(defaults->FloatForKey(PenolithDefaultTimeConstantKey), 0.03f);

    // A stored value wins over the fallback: the next wrapper hands 0.05 to the engine as it is
    // made.
    defaults->SetFloatForKey(0.05f, PenolithDefaultTimeConstantKey);
    Ref<PenolithEngineWrapper> stored = PenolithEngineWrapper::make();
    EXPECT_EQ(FakePE_TakeCalls(), Lines{"PESetDefaultTimeConstant(0.05)"});

    // The setter does both jobs, telling the engine and storing the value for later wrappers.
    stored->setDefaultTimeConstant(0.125f);
    EXPECT_EQ(FakePE_TakeCalls(), Lines{"PESetDefaultTimeConstant(0.125)"});
    EXPECT_FLOAT_EQ(defaults->FloatForKey(PenolithDefaultTimeConstantKey), 0.125f);
}

TEST_F(WrapperDryingTest, EdgeDarkeningDryingRunsBehindTheActivityWindow)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    // This answer alone separates the test from the plain drying below: it sends the work through
    // the activity window and its quarter-second wait.
    FakePE_SetAnswer("PEDryMainLayerUsesEdgeDarkening", {1});
    FakePE_SetAnswer("PEDryMainLayer", {1});
    double start = kit::Clock_Now();
    wrapper->dryIfNeeded();
    EXPECT_GE(kit::Clock_Now() - start, 0.25);
    EXPECT_FALSE(wrapper->activityIndicator());
    // "(activity window shown)" follows the frame, so the dried layer is drawn while the window is
    // still up; the cursor rectangles are rebuilt last.
    EXPECT_EQ(journal.Take(), (Lines{"PEIsMainLayerWet()", "PEDryMainLayerUsesEdgeDarkening()", "PEDryMainLayer()",
                                     "canvas setNeedsDisplay", "canvas markLayerDirty", "PEOnDrawFrame()",
                                     "(activity window shown)", "canvas rebuildCursorRects"}));
}

TEST_F(WrapperDryingTest, PlainDryingRunsAtOnce)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEDryMainLayer", {1});
    double start = kit::Clock_Now();
    wrapper->dryIfNeeded();
    // Exact equality works because the clock is virtual: it stands still unless something waits on
    // the run loop.
    EXPECT_EQ(kit::Clock_Now(), start);
    EXPECT_EQ(journal.Take(), (Lines{"PEIsMainLayerWet()", "PEDryMainLayerUsesEdgeDarkening()", "PEDryMainLayer()",
                                     "canvas setNeedsDisplay", "canvas markLayerDirty", "PEOnDrawFrame()",
                                     "(no activity window)", "canvas rebuildCursorRects"}));
}

TEST_F(WrapperDryingTest, DryLayerWithAStickerAppliesItAndWithNeitherDoesNothing)
{
    // A queued answer is used once, while a set answer stays. The second `dryIfNeeded` therefore
    // finds no sticker and stops after its two questions.
    FakePE_QueueAnswer("PEStickerExists", {1});
    wrapper->dryIfNeeded();
    EXPECT_EQ(journal.Take(),
              (Lines{"PEIsMainLayerWet()", "PEStickerExists()", "canvas setNeedsDisplay", "PEApplySticker()",
                     "canvas markLayerDirty", "PEOnDrawFrame()", "(no activity window)", "canvas rebuildCursorRects"}));
    wrapper->dryIfNeeded();
    EXPECT_EQ(journal.Take(), (Lines{"PEIsMainLayerWet()", "PEStickerExists()"}));
}

TEST_F(WrapperDryingTest, ScheduledDryComesAfterThePresetDelayUnlessCancelled)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEGetAutoDryTimer", {2});
    wrapper->scheduleDry();
    // Drops the questions asked while scheduling, so the next journal covers just the waiting
    // time.
    journal.Take();
    // The delay is 2, so at 1.99 nothing may have dried; the further 0.02 passes the due time.
    kit::RunLoop_RunFor(1.99);
    EXPECT_FALSE(Dried(journal.Take()));
    kit::RunLoop_RunFor(0.02);
    EXPECT_TRUE(Dried(journal.Take()));

    wrapper->scheduleDry();
    wrapper->scheduleDry(); // two strokes, two requests: one cancel drops both
    kit::RunLoop_RunFor(1.0);
    wrapper->cancelScheduledDry();
    journal.Take();
    // Runs well past the due time of both requests, so one that survived the cancel would show.
    kit::RunLoop_RunFor(5.0);
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(WrapperDryingTest, NoDelayOrADryLayerSchedulesNothing)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEGetAutoDryTimer", {0});
    wrapper->scheduleDry();
    // A delay of 0 means no automatic drying, not drying at once.
    EXPECT_EQ(journal.Take(), (Lines{"PEIsMainLayerWet()", "PEGetAutoDryTimer()"}));
    FakePE_SetAnswer("PEIsMainLayerWet", {0});
    FakePE_SetAnswer("PEGetAutoDryTimer", {3});
    wrapper->scheduleDry();
    // Wetness is asked first; for a dry layer the timer is not even read.
    EXPECT_EQ(journal.Take(), Lines{"PEIsMainLayerWet()"});
    kit::RunLoop_RunFor(10.0);
    EXPECT_EQ(journal.Take(), Lines{});
}

// The delayed drying runs in the default mode only: one due during a modal
// run waits until the run ends.
TEST_F(WrapperDryingTest, ADryDueDuringAModalRunWaitsForItsEnd)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEGetAutoDryTimer", {2});
    wrapper->scheduleDry();
    // Uses up 1.5 of the delay of 2, so the drying falls due 0.5 into the modal run, which lasts
    // 2.0.
    kit::RunLoop_RunFor(1.5);
    journal.Take();

    Ref<kit::Window> panel = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 100, 100), kit::WindowStyleTitled);
    // Starts as true so that the timer block has to run for the test to pass.
    bool driedDuringModal = true;
    kit::MainQueue_After(2.0, [&] {
        driedDuringModal = Dried(journal.Take());
        kit::Application_StopModal();
    });
    kit::Application_RunModalForWindow(panel.Get());
    EXPECT_FALSE(driedDuringModal);
    EXPECT_GE(kit::Clock_Now(), 13.5);
    // The drying is overdue by now, so a hundredth of a second in the default mode is enough.
    kit::RunLoop_RunFor(0.01);
    EXPECT_TRUE(Dried(journal.Take()));
}

// The same fixture under another suite name, for the tests of the window rather than of the
// drying.
class ActivityIndicatorRunTest : public WrapperDryingTest {};

TEST_F(ActivityIndicatorRunTest, WorkRunsAQuarterSecondLaterInsideTheModalRun)
{
    double start = kit::Clock_Now();
    double started = 0.0;
    kit::Window* modal = nullptr;
    kit::Window* shown = nullptr;
    bool visible = false;
    // Capturing locals by reference works because the call returns only after the work has run.
    // The window is gone by then, so its state has to be noted inside the work.
    wrapper->displayActivityIndicatorAndRun([&] {
        started = kit::Clock_Now();
        modal = kit::Application_ModalWindow();
        shown = wrapper->activityIndicator();
        visible = shown && shown->IsVisible();
    });
    EXPECT_GE(started - start, 0.25);
    EXPECT_TRUE(shown);
    EXPECT_EQ(modal, shown);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(wrapper->activityIndicator());
    EXPECT_FALSE(kit::Application_ModalWindow());
    // The nested run loop must be left completely; a depth above 0 would mean the modal run is
    // still on the stack.
    EXPECT_EQ(kit::RunLoop_NestingDepth(), 0);
}

TEST_F(ActivityIndicatorRunTest, NestedWorkRunsAtOnceUnderTheSameWindow)
{
    kit::Window* outer = nullptr;
    kit::Window* inner = nullptr;
    double outerTime = 0.0;
    double innerTime = 0.0;
    wrapper->displayActivityIndicatorAndRun([&] {
        outer = wrapper->activityIndicator();
        outerTime = kit::Clock_Now();
        wrapper->displayActivityIndicatorAndRun([&] {
            inner = wrapper->activityIndicator();
            innerTime = kit::Clock_Now();
        });
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(inner, outer);
    // The inner call neither waits another quarter second nor opens a second modal run.
    EXPECT_EQ(innerTime, outerTime);
}

TEST_F(ActivityIndicatorRunTest, WindowIsCentredOnTheDocumentWindow)
{
    Ref<kit::Window> document =
        foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 1000, 800), kit::WindowStyleTitled);
    canvas.hostWindow = document.Get();
    kit::Rect frame;
    wrapper->displayActivityIndicatorAndRun([&] { frame = wrapper->activityIndicator()->Frame(); });
    // The document's centre is x = 100 + 1000 / 2 = 600; less half the window's width of 200 that
    // gives 500.
    EXPECT_DOUBLE_EQ(frame.origin.x, 500.0);
    EXPECT_DOUBLE_EQ(frame.origin.y, 400.0);
    EXPECT_DOUBLE_EQ(frame.size.width, 200.0);

    // Without a document window the activity window keeps its place.
    canvas.hostWindow = nullptr;
    wrapper->displayActivityIndicatorAndRun([&] { frame = wrapper->activityIndicator()->Frame(); });
    EXPECT_DOUBLE_EQ(frame.origin.x, 0.0);
}

TEST_F(ActivityIndicatorRunTest, TheIndicatorAnimatesWhileTheWorkWaits)
{
    bool animating = false;
    wrapper->displayActivityIndicatorAndRun([&] {
        // Looked up inside the work, while the window exists.
        ActivityIndicatorView* view = ActivityIndicatorWindow_IndicatorView(wrapper->activityIndicator());
        animating = view && view->animates() && view->animation() && !view->IsHidden();
    });
    EXPECT_TRUE(animating);
}

// Failing work still ends the modal run and takes the window down; the
// failure reaches the caller.
TEST_F(ActivityIndicatorRunTest, FailingWorkStopsTheModalRunAndReachesTheCaller)
{
    kit::Window* shown = nullptr;
    EXPECT_THROW(wrapper->displayActivityIndicatorAndRun([&] {
        shown = wrapper->activityIndicator();
        throw std::runtime_error("disk full");
    }),
                 std::runtime_error);
    // Shows that the work did start. The pointer is only tested, not followed, as the window has
    // been taken down.
    ASSERT_TRUE(shown);
    EXPECT_FALSE(wrapper->activityIndicator());
    EXPECT_FALSE(kit::Application_ModalWindow());
    EXPECT_EQ(kit::RunLoop_NestingDepth(), 0);

    // And the next call works as usual.
    bool ran = false;
    wrapper->displayActivityIndicatorAndRun([&] { ran = true; });
    EXPECT_TRUE(ran);
}

} // namespace
