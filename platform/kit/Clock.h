// Clock: the one time base of the kit, in seconds since an arbitrary start.
//
// Event timestamps, the system uptime that the draw tick reads, timers and
// delayed performs all read Clock_Now, so differences between them are exact.
// Real time is CLOCK_MONOTONIC. Tests switch to virtual time, which stands
// still until Clock_Advance moves it (the run loop advances it while it runs
// in virtual time, RunLoop.h). Main thread only for the virtual switches.
#pragma once

namespace kit {

double Clock_Now();
// The platform's system uptime: the same clock as Clock_Now.
inline double Clock_SystemUptime() { return Clock_Now(); }

// Starts virtual time at `start` seconds.
void Clock_UseVirtualTime(double start);
void Clock_UseRealTime();
bool Clock_IsVirtual();
// Moves virtual time on by `seconds` (ignored in real time or when negative).
void Clock_Advance(double seconds);
// Sets virtual time to `time` when that is later than now.
void Clock_AdvanceTo(double time);

} // namespace kit
