// RunLoop: the main thread's run loop: timers, delayed performs, main-queue
// blocks and run-loop modes.
//
// Everything here fires on the main thread, from the run loop, in the order of
// fire times (ties in the order of scheduling). A source fires only while the
// run loop runs in one of its modes: delayed performs default to the default
// mode, so one that falls due during a modal run waits until the modal run
// ends; main-queue blocks run in all modes, as the platform's main queue does.
// A source scheduled while others fire waits for the next pass.
//
// Delayed performs retain their target and argument until they fire or are
// cancelled (targets are foundation objects answering the selector). Timers
// are retained by the run loop while valid; a target timer retains its target
// too, until invalidated.
//
// Time is Clock_Now (Clock.h). In virtual time (tests) nothing waits: RunFor
// moves the clock from one fire time to the next. With a display the toolkit's
// event loop drives the run loop (RunLoop_SetWakeHandler, used by the kit's
// application); without one, nested runs sleep until the next fire time.
//
// Nested runs: RunLoop_RunMode runs the loop in a mode until RunLoop_StopMode
// (modal runs, Application.h). In virtual time it answers false when nothing
// is left that could fire in that mode, instead of waiting forever.
// Main thread only, except MainQueue_Async and MainQueue_After.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

enum class RunLoopMode { Default = 0, ModalPanel = 1 };
using RunLoopModes = uint32_t;
constexpr RunLoopModes RunLoopModeMask(RunLoopMode mode) { return 1u << static_cast<int>(mode); }
constexpr RunLoopModes RunLoopDefaultModes = 1u << 0;
constexpr RunLoopModes RunLoopCommonModes = 0x3u;

void RunLoop_FireDue();
double RunLoop_NextFireTime();

class Timer final : public foundation::Object {
    FOUNDATION_CLASS(Timer)

    // Scheduled on the main run loop; the first fire is `interval` from now
    // (intervals below 0.1 ms count as 0.1 ms). Null when memory runs out.
    static foundation::Ref<Timer> Schedule(double interval, bool repeats, std::function<void(Timer*)> block,
                                           RunLoopModes modes = RunLoopDefaultModes);
    // Sends `selector` to `target` (retained) with the timer as argument.
    static foundation::Ref<Timer> ScheduleWithTarget(double interval, foundation::Object* target,
                                                     std::string_view selector, foundation::Object* userInfo,
                                                     bool repeats, RunLoopModes modes = RunLoopDefaultModes);

    // Stops the timer for good and drops its target, block and user info.
    void Invalidate();
    bool IsValid() const { return valid; }
    double Interval() const { return interval; }
    double FireDate() const { return fireTime; }
    bool Repeats() const { return repeats; }
    foundation::Object* UserInfo() const { return userInfo.Get(); }
    // Fires now, out of turn (a repeating timer keeps its schedule).
    void Fire();

    ~Timer() override;

private:
    Timer() = default;
    friend struct RunLoopState;
    friend void RunLoop_FireDue();
    friend double RunLoop_NextFireTime();
    double interval = 0.0;
    double fireTime = 0.0;
    bool repeats = false;
    bool valid = true;
    RunLoopModes modes = RunLoopDefaultModes;
    uint64_t sequence = 0;
    std::function<void(Timer*)> block;
    foundation::Ref<foundation::Object> target;
    std::string selector;
    foundation::Ref<foundation::Object> userInfo;
};

// Sends `selector` to `target` with `argument` (both retained, argument may be
// null) after `delay` seconds.
void RunLoop_PerformAfterDelay(foundation::Object* target, std::string_view selector,
                               foundation::Object* argument, double delay,
                               RunLoopModes modes = RunLoopDefaultModes);
// Cancels every delayed perform of `target`.
void RunLoop_CancelPreviousPerformRequests(foundation::Object* target);
// Cancels the delayed performs of `target` with this selector and an equal
// argument (two nulls are equal).
void RunLoop_CancelPreviousPerformRequests(foundation::Object* target, std::string_view selector,
                                           foundation::Object* argument);

// Runs `block` on the main thread at the next pass (any mode). Thread-safe.
void MainQueue_Async(std::function<void()> block);
// Runs `block` on the main thread after `delay` seconds (any mode). Thread-safe.
void MainQueue_After(double delay, std::function<void()> block);

RunLoopMode RunLoop_CurrentMode();
// Runs nested in `mode` until RunLoop_StopMode; see the manual above.
bool RunLoop_RunMode(RunLoopMode mode);
// Ends the innermost RunLoop_RunMode once the current source returns.
void RunLoop_StopMode();
int RunLoop_NestingDepth();

// Fires every source due now in the current mode (one pass).
void RunLoop_FireDue();
// The earliest fire time of a source that can fire in the current mode;
// infinity when none.
double RunLoop_NextFireTime();
// Virtual time: fires everything due within `seconds`, moving the clock to
// each fire time, and ends with the clock `seconds` later. Real time: keeps
// firing (and, with a display, processing toolkit events) for that long.
void RunLoop_RunFor(double seconds);
// Drops every timer, perform and block (tests start clean).
void RunLoop_Reset();

// The driver: called (on any thread) whenever the next fire time may have
// become earlier. The kit's application installs one over the toolkit's
// event loop; null removes it.
void RunLoop_SetWakeHandler(std::function<void()> wake);
// Hooks for the driver's nested runs: `run` blocks until `stop` is called.
struct RunLoopNestedDriver {
    std::function<void()> run;
    std::function<void()> stop;
    std::function<void(double seconds)> runFor;
};
void RunLoop_SetNestedDriver(RunLoopNestedDriver driver);

} // namespace kit
