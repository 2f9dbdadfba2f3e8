/*
 * Drives the run loop on a virtual clock, so every due time is exact and can be compared to the
 * millisecond. A test queues delayed performs, timers and main-queue blocks, then moves time on
 * with RunLoop_RunFor, Clock_Advance with RunLoop_FireDue, or a modal run. What fires is mostly
 * written to one shared journal as "name@milliseconds", by Target::Ping for performs and by Note
 * for closures, and the test compares the whole list. The fixture empties the journal and the loop
 * before each test, so no entry or source carries over.
 */
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/KitLog.h"
#include "kit/RunLoop.h"

#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Shared by Ping and Note, so entries from performs, timers and blocks stand in the order in which
// they really ran.
std::vector<std::string> journal;

// A perform target that notes each call in the journal and whether it is
// still alive.
class Target : public foundation::Object {
    // The flag is borrowed: it is written again in the destructor, so the bool must outlive the
    // last reference to the target, including one held by a pending perform or timer.
    FOUNDATION_CLASS(Target)
    explicit Target(std::string name, bool* alive = nullptr) : name(std::move(name)), alive(alive)
    {
        if (alive)
            *alive = true;
    }
    ~Target() override
    {
        if (alive)
            *alive = false;
    }
    // Reached by its registered name, "ping:". A Number argument is added after the name, as in
    // "first:1@100"; with a null argument the entry is just "other@100".
    void Ping(foundation::Object* argument)
    {
        std::string text = name;
        if (auto* number = foundation::As<foundation::Number>(argument))
            text += ":" + std::to_string(number->IntValue());
        // Adding 0.5 before the cast rounds to the nearest millisecond: a 60 Hz tick at 16.67 ms
        // is written as 17, and the next at 33.33 as 33.
        journal.push_back(text + "@" + std::to_string(static_cast<int>(Clock_Now() * 1000.0 + 0.5)));
    }
    std::string name;
    bool* alive;
};

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        // Sources left from earlier go before the clock starts again at 0, so none of them can
        // fire on the new time line.
        RunLoop_Reset();
        Clock_UseVirtualTime(0.0);
    }
    void TearDown() override
    {
        RunLoop_Reset();
        Clock_UseRealTime();
        // A test's sink captures that test's locals by reference, so it must not stay installed
        // for the next one.
        KitLog_SetSink(nullptr);
    }
};

// Uses the same rounding as Target::Ping, so both kinds of entry can be compared in one list.
void Note(const char* what) { journal.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(Clock_Now() * 1000.0 + 0.5))); }

} // namespace

const foundation::Class* Target::StaticClass()
{
    // Built once, on the first call. The table ties the string "ping:" to the member function, so
    // the string must stay equal to the one the tests pass when they schedule or cancel.
    static const foundation::Class type("Target", foundation::Object::StaticClass(),
                                        {foundation::Method("ping:", &Target::Ping)});
    return &type;
}

TEST_F(RunLoopTest, SourcesFireInTimeOrderOnTheVirtualClock)
{
    Ref<Target> target = MakeRef<Target>("perform");
    RunLoop_PerformAfterDelay(target.Get(), "ping:", nullptr, 0.030);
    Ref<Timer> tick = Timer::Schedule(1.0 / 60.0, true, [](Timer*) { Note("tick"); });
    MainQueue_After(0.020, []() { Note("block"); });
    Ref<Timer> once = Timer::Schedule(0.030, false, [](Timer*) { Note("once"); }); // ties go in order
    // The span includes its end: the third tick falls due at 3/60 s, which is 50 ms, and still
    // fires.
    RunLoop_RunFor(0.05);
    std::vector<std::string> expected = {"tick@17", "block@20", "perform@30", "once@30", "tick@33", "tick@50"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(once->IsValid());
    EXPECT_TRUE(tick->IsValid());
    tick->Invalidate();
    // With nothing left to fire, the clock still moves the full second, from 0.05 to 1.05.
    RunLoop_RunFor(1.0);
    EXPECT_EQ(journal.size(), expected.size());
    EXPECT_DOUBLE_EQ(Clock_Now(), 1.05);
}

TEST_F(RunLoopTest, DelayedPerformsKeepTheirTargetAliveUntilTheyFireOrAreCancelled)
{
    bool firstAlive = false, secondAlive = false;
    {
        Ref<Target> first = MakeRef<Target>("first", &firstAlive);
        Ref<Target> second = MakeRef<Target>("second", &secondAlive);
        // The test gives up its references to the target at the end of the block and to the number
        // at the end of this statement, so the pending perform has to hold both.
        RunLoop_PerformAfterDelay(first.Get(), "ping:", foundation::Number::MakeInt(1).Get(), 0.1);
        RunLoop_PerformAfterDelay(second.Get(), "ping:", foundation::Number::MakeInt(2).Get(), 0.1);
        RunLoop_PerformAfterDelay(second.Get(), "ping:", foundation::Number::MakeInt(3).Get(), 0.2);
    }
    EXPECT_TRUE(firstAlive);
    EXPECT_TRUE(secondAlive);
    RunLoop_PerformAfterDelay(nullptr, "ping:", nullptr, 0.0); // a null target is ignored
    RunLoop_RunFor(0.15);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:1@100", "second:2@100"}));
    EXPECT_FALSE(firstAlive); // released once fired
    EXPECT_TRUE(secondAlive); // its later perform still holds it
    RunLoop_RunFor(0.1);
    EXPECT_FALSE(secondAlive);
    EXPECT_EQ(journal.back(), "second:3@200");
}

TEST_F(RunLoopTest, CancellingByTargetDropsEveryPerformOfThatTarget)
{
    bool alive = false;
    Ref<Target> other = MakeRef<Target>("other");
    {
        Ref<Target> target = MakeRef<Target>("cancelled", &alive);
        RunLoop_PerformAfterDelay(target.Get(), "ping:", nullptr, 0.1);
        RunLoop_PerformAfterDelay(target.Get(), "ping:", foundation::Number::MakeInt(5).Get(), 0.2);
        RunLoop_PerformAfterDelay(other.Get(), "ping:", nullptr, 0.1);
        // Cancelling with an argument is aimed at one perform: 5 is pending, while 6 matches
        // nothing and must do no harm. The later call without an argument drops whatever is left
        // for the target, here the performs with null and with 7. The perform of other has the
        // same name and delay and must survive.
        RunLoop_CancelPreviousPerformRequests(target.Get(), "ping:", foundation::Number::MakeInt(5).Get());
        RunLoop_CancelPreviousPerformRequests(target.Get(), "ping:", foundation::Number::MakeInt(6).Get());
        RunLoop_PerformAfterDelay(target.Get(), "ping:", foundation::Number::MakeInt(7).Get(), 0.3);
        RunLoop_CancelPreviousPerformRequests(target.Get());
    }
    EXPECT_FALSE(alive); // the cancelled performs let go of it
    RunLoop_RunFor(1.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"other@100"}));
}

TEST_F(RunLoopTest, ADefaultModePerformWaitsWhileAModalRunIsActive)
{
    Ref<Target> target = MakeRef<Target>("default");
    Ref<Window> panel = MakeRef<Window>(RectMake(0, 0, 100, 100), WindowStyleTitled, true);
    long code = 0;
    // Runs at 0 ms inside RunLoop_RunFor and starts a second, nested run. The perform is due at 10
    // ms but belongs to the default mode, so it is passed over while the timer fires at 20 and the
    // block at 50. That block stops the run with 7, and the overdue perform fires at 50, after
    // "modal ended".
    MainQueue_After(0.0, [&]() {
        RunLoop_PerformAfterDelay(target.Get(), "ping:", nullptr, 0.010);
        // Common-mode sources run inside the modal run; default-mode ones wait.
        MainQueue_After(0.050, [&]() {
            Note("modal block");
            EXPECT_EQ(RunLoop_CurrentMode(), RunLoopMode::ModalPanel);
            Application_StopModalWithCode(7);
        });
        // The mask limits this timer to the modal mode; without it the timer would be scheduled
        // with the default argument.
        Ref<Timer> modalTick = Timer::Schedule(0.020, false, [](Timer*) { Note("modal timer"); },
                                               RunLoopModeMask(RunLoopMode::ModalPanel));
        // Returns only when the modal run is over, so this block stays on the stack from 0 to 50
        // ms while other sources run.
        code = Application_RunModalForWindow(panel.Get());
        Note("modal ended");
    });
    RunLoop_RunFor(0.1);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"modal timer@20", "modal block@50", "modal ended@50", "default@50"}));
    EXPECT_EQ(RunLoop_CurrentMode(), RunLoopMode::Default);
    EXPECT_EQ(Application_ModalWindow(), nullptr);
    EXPECT_FALSE(panel->IsVisible() && Application_ModalWindow());
    panel->OrderOut();
}

TEST_F(RunLoopTest, AModalRunWithNothingLeftToRunEndsInVirtualTime)
{
    std::vector<std::string> lines;
    KitLog_SetSink([&](const std::string& line) { lines.push_back(line); });
    Ref<Window> panel = MakeRef<Window>(RectMake(0, 0, 10, 10), WindowStyleTitled, true);
    Ref<Target> target = MakeRef<Target>("default");
    RunLoop_PerformAfterDelay(target.Get(), "ping:", nullptr, 0.0);
    // The one pending source is in the default mode and virtual time brings no outside input, so
    // nothing could end this run. It gives up with the abort code and logs one line instead of
    // waiting forever.
    EXPECT_EQ(Application_RunModalForWindow(panel.Get()), ModalResponseAbort);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothing left"), std::string::npos);
    EXPECT_TRUE(journal.empty()); // the default-mode perform still waits
    // A run of zero length fires what is already due without moving the clock.
    RunLoop_RunFor(0.0);
    EXPECT_EQ(journal.size(), 1u);
    panel->OrderOut();
}

TEST_F(RunLoopTest, ClosingTheModalWindowEndsTheRun)
{
    Ref<Window> panel = MakeRef<Window>(RectMake(0, 0, 10, 10), WindowStyleTitled, true);
    panel->SetFloatingPanel(true);
    // The modal run raises the panel from its floating level for as long as it lasts, and closing
    // the panel ends the run as an abort. Time goes no further than the block that closed it,
    // hence 0.5 on the clock.
    MainQueue_After(0.5, [&]() {
        EXPECT_EQ(panel->Level(), WindowLevel::ModalPanel);
        panel->Close();
    });
    EXPECT_EQ(Application_RunModalForWindow(panel.Get()), ModalResponseAbort);
    EXPECT_TRUE(panel->IsFloatingPanel()); // its own level again
    EXPECT_DOUBLE_EQ(Clock_Now(), 0.5);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(RunLoopTest, TargetTimersRetainTheirTargetUntilInvalidated)
{
    bool alive = false;
    Ref<Timer> timer;
    {
        Ref<Target> target = MakeRef<Target>("timer", &alive);
        // After this scope the timer holds the only reference to the target. Invalidate has to
        // release it at once, since the test still holds the timer itself.
        timer = Timer::ScheduleWithTarget(0.25, target.Get(), "ping:", nullptr, true);
    }
    RunLoop_RunFor(0.6);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer@250", "timer@500"}));
    EXPECT_TRUE(alive);
    timer->Invalidate();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(timer->IsValid());
}

TEST_F(RunLoopTest, ARepeatingTimerHeldUpDoesNotMakeUpMissedFires)
{
    Ref<Timer> tick = Timer::Schedule(0.1, true, [](Timer*) { Note("tick"); });
    Clock_Advance(0.35); // as if the main thread were busy
    // The fires due at 100, 200 and 300 ms collapse into a single one at 350. The next keeps to
    // the original grid and comes at 400, not at 450, which would be 100 ms after the late fire.
    RunLoop_FireDue();
    RunLoop_RunFor(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick@350", "tick@400"}));
    tick->Invalidate();
}

TEST_F(RunLoopTest, SourcesScheduledWhileFiringWaitForTheNextPass)
{
    std::function<void()> again;
    int runs = 0;
    // Each run queues the block again. Were new blocks taken up in the same pass, FireDue would
    // never return; a pass therefore runs only what was queued before it began, one run per call.
    again = [&]() {
        ++runs;
        MainQueue_Async(again);
    };
    MainQueue_Async(again);
    RunLoop_FireDue();
    EXPECT_EQ(runs, 1);
    RunLoop_FireDue();
    EXPECT_EQ(runs, 2);
    // The second pass left one more block queued, and it refers to again and runs, so it is
    // dropped before these locals go.
    RunLoop_Reset();
}

TEST_F(RunLoopTest, BlocksFromOtherThreadsRunOnTheMainRunLoop)
{
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&]() { MainQueue_Async([&]() { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the block is queued before the main loop runs. Until then ranOn is
    // still the empty id, which is no thread's, so queueing alone has run nothing.
    worker.join();
    EXPECT_NE(ranOn, mainThread);
    RunLoop_RunFor(0.0);
    EXPECT_EQ(ranOn, mainThread);
}
