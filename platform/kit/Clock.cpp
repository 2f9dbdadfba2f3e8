/*
 * Answers the time from the monotonic system clock or, once switched over, from a stored number
 * that moves only forward until it is set anew.
 */
#include "kit/Clock.h"

#include <atomic>
#include <ctime>

namespace kit {

namespace {

std::atomic<bool> virtualMode{false};
double virtualNow = 0.0;

double MonotonicSeconds()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

double Clock_Now() { return virtualMode.load() ? virtualNow : MonotonicSeconds(); }

void Clock_UseVirtualTime(double start)
{
    // Stored before the flag is raised, so a reader that sees virtual mode come on finds the new
    // start.
    virtualNow = start;
    virtualMode.store(true);
}

void Clock_UseRealTime() { virtualMode.store(false); }

bool Clock_IsVirtual() { return virtualMode.load(); }

void Clock_Advance(double seconds)
{
    if (virtualMode.load() && seconds > 0.0)
        virtualNow += seconds;
}

void Clock_AdvanceTo(double time)
{
    if (virtualMode.load() && time > virtualNow)
        virtualNow = time;
}

} // namespace kit
