/*
 * Keeps timers, delayed performs and posted blocks in one shared state and runs them by fire time,
 * a sequence number settling ties. RunLoop_FireDue makes one pass over what is due, and
 * RunLoop_NextFireTime tells how long to sleep before the next pass. Scheduling calls the wake
 * handler so that an outside event loop can re-arm. A nested run pushes a mode and a stop flag,
 * then hands over to the installed driver or loops here. A lock guards the blocks alone; timers
 * and performs belong to the run loop's own thread.
 */
#include "kit/RunLoop.h"

#include "kit/Clock.h"
#include "kit/KitLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

namespace {

// Lower bound for timer intervals: RunLoop_FireDue divides by the interval, so zero must not get
// through.
constexpr double MinimumInterval = 0.0001;
constexpr double Never = std::numeric_limits<double>::infinity();

struct Perform {
    uint64_t sequence;
    double fireTime;
    RunLoopModes modes;
    foundation::Ref<foundation::Object> target;
    std::string selector;
    foundation::Ref<foundation::Object> argument;
};

struct Block {
    uint64_t sequence;
    double fireTime;
    std::function<void()> work;
};

const char* ModeName(RunLoopMode mode)
{
    switch (mode) {
    case RunLoopMode::Default:
        return "default";
    case RunLoopMode::ModalPanel:
        return "modal panel";
    }
    return "?";
}

} // namespace

struct RunLoopState {
    uint64_t nextSequence = 1;
    std::vector<foundation::Ref<Timer>> timers;
    std::vector<Perform> performs;
    // The Default entry at the bottom is not popped, so back() is valid. Each nested run adds one
    // entry here and one to stopFlags, which leaves this stack one longer.
    std::vector<RunLoopMode> modeStack{RunLoopMode::Default};
    std::vector<bool> stopFlags;
    std::function<void()> wake;
    RunLoopNestedDriver nested;

    // Blocks may come from any thread.
    std::mutex blockLock;
    std::vector<Block> blocks;

    RunLoopModes CurrentMask() const { return RunLoopModeMask(modeStack.back()); }

    void Wake()
    {
        if (wake)
            wake();
    }

    void ScheduleTimer(Timer* timer)
    {
        timer->sequence = nextSequence++;
        timers.push_back(foundation::RetainRef(timer));
        Wake();
    }

    void Unschedule(Timer* timer)
    {
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [timer](const foundation::Ref<Timer>& t) { return t.Get() == timer; }),
                     timers.end());
    }

    static void FireTimer(Timer* timer)
    {
        foundation::Ref<Timer> keep = foundation::RetainRef(timer);
        if (timer->block) {
            // Run from a copy: Invalidate called inside the block clears timer->block, which would
            // destroy the function while it executes.
            std::function<void(Timer*)> block = timer->block;
            block(timer);
        } else if (timer->target) {
            foundation::Ref<foundation::Object> target = timer->target;
            if (!target->RespondsToSelector(timer->selector))
                KitLog("Timer: %s does not answer %s", target->GetClass()->Name(), timer->selector.c_str());
            else
                target->PerformSelector(timer->selector, timer);
        }
    }
};

namespace {

RunLoopState& State()
{
    // Not freed, so objects destroyed during process exit can still reach it.
    static RunLoopState* state = new RunLoopState();
    return *state;
}

} // namespace

const foundation::Class* Timer::StaticClass()
{
    static const foundation::Class type("Timer", foundation::Object::StaticClass(), {});
    return &type;
}

Timer::~Timer() = default;

foundation::Ref<Timer> Timer::Schedule(double interval, bool repeats, std::function<void(Timer*)> block,
                                       RunLoopModes modes)
{
    foundation::Ref<Timer> timer = foundation::Ref<Timer>::Adopt(new (std::nothrow) Timer());
    if (!timer)
        return nullptr;
    timer->interval = std::max(interval, MinimumInterval);
    timer->fireTime = Clock_Now() + timer->interval;
    timer->repeats = repeats;
    timer->modes = modes;
    timer->block = std::move(block);
    State().ScheduleTimer(timer.Get());
    return timer;
}

foundation::Ref<Timer> Timer::ScheduleWithTarget(double interval, foundation::Object* target,
                                                 std::string_view selector, foundation::Object* userInfo,
                                                 bool repeats, RunLoopModes modes)
{
    foundation::Ref<Timer> timer = foundation::Ref<Timer>::Adopt(new (std::nothrow) Timer());
    if (!timer)
        return nullptr;
    timer->interval = std::max(interval, MinimumInterval);
    timer->fireTime = Clock_Now() + timer->interval;
    timer->repeats = repeats;
    timer->modes = modes;
    // The timer holds target and userInfo until Invalidate, so a target that in turn holds the
    // timer stays alive until then.
    timer->target = foundation::RetainRef(target);
    timer->selector = std::string(selector);
    timer->userInfo = foundation::RetainRef(userInfo);
    State().ScheduleTimer(timer.Get());
    return timer;
}

void Timer::Invalidate()
{
    if (!valid)
        return;
    foundation::Ref<Timer> keep = foundation::RetainRef(this);
    // Cleared before anything is released, so a destructor that calls Invalidate again returns at
    // once.
    valid = false;
    State().Unschedule(this);
    // Dropping these may release the last reference to the target.
    block = nullptr;
    target.Reset();
    userInfo.Reset();
}

// Runs the callback now, whatever the fire time. A repeating timer keeps its schedule; a one-shot
// is invalidated afterwards and so leaves the run loop's list.
void Timer::Fire()
{
    if (!valid)
        return;
    foundation::Ref<Timer> keep = foundation::RetainRef(this);
    RunLoopState::FireTimer(this);
    if (!repeats)
        Invalidate();
}

// A negative delay counts as zero, and a null target is ignored. Even with no delay, a request
// made from a callback waits for the next pass, because its sequence lies beyond the current
// pass's limit.
void RunLoop_PerformAfterDelay(foundation::Object* target, std::string_view selector, foundation::Object* argument,
                               double delay, RunLoopModes modes)
{
    if (!target)
        return;
    RunLoopState& state = State();
    state.performs.push_back(Perform{state.nextSequence++, Clock_Now() + std::max(delay, 0.0), modes,
                                     foundation::RetainRef(target), std::string(selector),
                                     foundation::RetainRef(argument)});
    state.Wake();
}

void RunLoop_CancelPreviousPerformRequests(foundation::Object* target)
{
    // Moved out first: releasing a target may run code that schedules again.
    std::vector<Perform> cancelled;
    auto& performs = State().performs;
    auto end = std::stable_partition(performs.begin(), performs.end(),
                                     [target](const Perform& p) { return p.target.Get() != target; });
    std::move(end, performs.end(), std::back_inserter(cancelled));
    performs.erase(end, performs.end());
}

// Cancels just the requests that match in target, selector and argument, the last compared with
// IsEqual. One that RunLoop_FireDue is already performing has left the list.
void RunLoop_CancelPreviousPerformRequests(foundation::Object* target, std::string_view selector,
                                           foundation::Object* argument)
{
    std::vector<Perform> cancelled;
    auto& performs = State().performs;
    auto end = std::stable_partition(performs.begin(), performs.end(), [&](const Perform& p) {
        return !(p.target.Get() == target && p.selector == selector && foundation::IsEqual(p.argument.Get(), argument));
    });
    std::move(end, performs.end(), std::back_inserter(cancelled));
    performs.erase(end, performs.end());
}

void MainQueue_After(double delay, std::function<void()> block)
{
    if (!block)
        return;
    RunLoopState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.blockLock);
        // Sequence 0 marks the block as not yet numbered: nextSequence is not covered by
        // blockLock, so a posting thread must not touch it.
        state.blocks.push_back(Block{0, Clock_Now() + std::max(delay, 0.0), std::move(block)});
    }
    // Outside the lock, because the wake handler may call RunLoop_NextFireTime, which takes
    // blockLock itself.
    state.Wake();
}

void MainQueue_Async(std::function<void()> block) { MainQueue_After(0.0, std::move(block)); }

RunLoopMode RunLoop_CurrentMode() { return State().modeStack.back(); }

int RunLoop_NestingDepth() { return static_cast<int>(State().stopFlags.size()); }

// Looks at the timers and performs the current mode admits, and at every block, since blocks carry
// no mode. Gives infinity when nothing is waiting, and a past time for an overdue source.
double RunLoop_NextFireTime()
{
    RunLoopState& state = State();
    RunLoopModes mask = state.CurrentMask();
    double next = Never;
    for (const foundation::Ref<Timer>& timer : state.timers)
        if (timer->modes & mask)
            next = std::min(next, timer->fireTime);
    for (const Perform& perform : state.performs)
        if (perform.modes & mask)
            next = std::min(next, perform.fireTime);
    std::lock_guard<std::mutex> guard(state.blockLock);
    for (const Block& block : state.blocks)
        next = std::min(next, block.fireTime);
    return next;
}

// Only sources numbered before the pass began take part, so a callback that reschedules itself
// without delay cannot keep the pass going for ever. The search starts over after each callback,
// since that may add or cancel sources and shift the indices.
void RunLoop_FireDue()
{
    RunLoopState& state = State();
    {
        // Blocks posted from other threads get their place in the order now.
        std::lock_guard<std::mutex> guard(state.blockLock);
        for (Block& block : state.blocks)
            if (block.sequence == 0)
                block.sequence = state.nextSequence++;
    }
    const uint64_t passLimit = state.nextSequence;
    // Fixed for the whole pass, so slow callbacks do not pull in sources that fall due meanwhile.
    const double now = Clock_Now();
    for (;;) {
        // A callback has stopped this nested run; what is left stays queued for a later pass.
        if (!state.stopFlags.empty() && state.stopFlags.back())
            return;
        RunLoopModes mask = state.CurrentMask();
        // The earliest due source of this pass: kind 0 timer, 1 perform, 2 block.
        int kind = -1;
        size_t index = 0;
        double bestTime = Never;
        uint64_t bestSequence = 0;
        auto consider = [&](int k, size_t i, double time, uint64_t sequence) {
            if (time > now || sequence >= passLimit || sequence == 0)
                return;
            // Of two sources due at 5.0 with sequences 7 and 9, number 7 runs first, whatever
            // their kinds.
            if (kind < 0 || time < bestTime || (time == bestTime && sequence < bestSequence)) {
                kind = k;
                index = i;
                bestTime = time;
                bestSequence = sequence;
            }
        };
        for (size_t i = 0; i < state.timers.size(); ++i)
            if (state.timers[i]->modes & mask)
                consider(0, i, state.timers[i]->fireTime, state.timers[i]->sequence);
        for (size_t i = 0; i < state.performs.size(); ++i)
            if (state.performs[i].modes & mask)
                consider(1, i, state.performs[i].fireTime, state.performs[i].sequence);
        Block block;
        {
            std::lock_guard<std::mutex> guard(state.blockLock);
            for (size_t i = 0; i < state.blocks.size(); ++i)
                consider(2, i, state.blocks[i].fireTime, state.blocks[i].sequence);
            if (kind == 2) {
                // Search and removal share one lock, so the index still fits. The block runs after
                // the lock is released and may therefore post others.
                block = std::move(state.blocks[index]);
                state.blocks.erase(state.blocks.begin() + static_cast<long>(index));
            }
        }
        if (kind < 0)
            return;
        if (kind == 0) {
            foundation::Ref<Timer> timer = state.timers[index];
            if (timer->repeats) {
                // Missed fires are not made up: the next one is the first
                // interval boundary after now.
                double steps = std::floor((now - timer->fireTime) / timer->interval) + 1.0;
                // Fire time 1.0, interval 0.5 and now 2.2 give floor(2.4) + 1 = 3 steps, so the
                // next fire is at 2.5. Set before the callback, so a nested run inside it sees the
                // new time.
                timer->fireTime += steps * timer->interval;
                // The fresh number is at or above passLimit, so the timer fires at most once per
                // pass.
                timer->sequence = state.nextSequence++;
                RunLoopState::FireTimer(timer.Get());
            } else {
                timer->Fire();
            }
        } else if (kind == 1) {
            // Taken out before the call, so a nested run or a cancel inside it does not meet this
            // request again.
            Perform perform = std::move(state.performs[index]);
            state.performs.erase(state.performs.begin() + static_cast<long>(index));
            if (perform.target->RespondsToSelector(perform.selector))
                perform.target->PerformSelector(perform.selector, perform.argument.Get());
            else
                KitLog("RunLoop: %s does not answer %s", perform.target->GetClass()->Name(), perform.selector.c_str());
        } else {
            block.work();
        }
    }
}

// Returns true when RunLoop_StopMode ended this level, and false when the run ended without a
// stop, such as when no source was left. Sources that exclude `mode` are held back meanwhile.
bool RunLoop_RunMode(RunLoopMode mode)
{
    RunLoopState& state = State();
    state.modeStack.push_back(mode);
    state.stopFlags.push_back(false);
    bool stopped = false;
    auto finish = [&]() {
        state.modeStack.pop_back();
        state.stopFlags.pop_back();
        // The outer mode is in force again, so the driver has to arm for its sources.
        state.Wake();
    };
    if (!Clock_IsVirtual() && state.nested.run) {
        state.Wake();
        state.nested.run();
        stopped = state.stopFlags.back();
        finish();
        return stopped;
    }
    for (;;) {
        RunLoop_FireDue();
        if (state.stopFlags.back()) {
            stopped = true;
            break;
        }
        double next = RunLoop_NextFireTime();
        if (next == Never) {
            KitLog("RunLoop: nothing left to run in the %s mode; leaving the nested run", ModeName(mode));
            break;
        }
        if (Clock_IsVirtual()) {
            Clock_AdvanceTo(next);
        } else {
            double wait = next - Clock_Now();
            if (wait > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    finish();
    return stopped;
}

// Ends the innermost nested run and does nothing outside one. The flag is set first because
// RunLoop_RunMode reads it once the driver's loop has returned.
void RunLoop_StopMode()
{
    RunLoopState& state = State();
    if (state.stopFlags.empty())
        return;
    state.stopFlags.back() = true;
    if (!Clock_IsVirtual() && state.nested.stop)
        state.nested.stop();
}

// Runs in the current mode without pushing one. On a virtual clock at 10.0, a run of 1.0 with a
// 0.4 timer first due at 10.4 fires it at 10.4 and 10.8, finds 11.2 past the end and leaves the
// clock at 11.0.
void RunLoop_RunFor(double seconds)
{
    RunLoopState& state = State();
    double end = Clock_Now() + std::max(seconds, 0.0);
    if (!Clock_IsVirtual()) {
        if (state.nested.runFor) {
            state.nested.runFor(seconds);
            return;
        }
        for (;;) {
            RunLoop_FireDue();
            double next = std::min(RunLoop_NextFireTime(), end);
            double wait = next - Clock_Now();
            if (Clock_Now() >= end)
                return;
            if (wait > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    for (;;) {
        RunLoop_FireDue();
        if (!state.stopFlags.empty() && state.stopFlags.back())
            return; // the nested run this was called from is ending
        double next = RunLoop_NextFireTime();
        if (next > end)
            break;
        if (next <= Clock_Now()) {
            // Due but held back by this pass: take the next pass at once.
            continue;
        }
        Clock_AdvanceTo(next);
    }
    Clock_AdvanceTo(end);
    RunLoop_FireDue();
}

// Empties the three queues without firing anything; modes, stop flags and hooks stay. The timers
// are swapped out first because Invalidate erases from state.timers, which would upset a loop over
// it.
void RunLoop_Reset()
{
    RunLoopState& state = State();
    std::vector<foundation::Ref<Timer>> timers;
    timers.swap(state.timers);
    for (const foundation::Ref<Timer>& timer : timers)
        timer->Invalidate();
    std::vector<Perform> performs;
    performs.swap(state.performs);
    // Declared outside the locked scope, so the blocks are destroyed once the lock is free and a
    // captured object's destructor may post a new one.
    std::vector<Block> blocks;
    {
        std::lock_guard<std::mutex> guard(state.blockLock);
        blocks.swap(state.blocks);
    }
}

void RunLoop_SetWakeHandler(std::function<void()> wake) { State().wake = std::move(wake); }

void RunLoop_SetNestedDriver(RunLoopNestedDriver driver) { State().nested = std::move(driver); }

} // namespace kit
