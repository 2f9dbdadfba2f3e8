// TouchState: the engine's pen and touch state for the point being processed.
//
// One set per process. The touch entry points write these values on the
// host's GL thread, under the engine lock, before the frame hands the point
// to the animators, filters and brushes, which read them directly:
//  - `timestamp`: time of the point being processed, in milliseconds as the
//    host sends them; the stroke pipeline sets it from each queued point.
//  - `usePressure`: the current stroke comes from a pen that reports
//    pressure; set at a pen touch-began, cleared when the stroke ends.
//  - `pressure`: the current pen pressure, expected in 0 to 1.
//  - `usePencil`: the pen reports tilt.
//  - `altitudeAngle`: pen altitude in radians (pi/2 is upright).
//  - `azimuthVector`: unit vector of the pen azimuth.
// Everything starts at zero (no pen). Nothing here locks.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

extern int64_t timestamp;
extern bool usePressure;
extern float pressure;
extern bool usePencil;
extern float altitudeAngle;
extern Point azimuthVector;

// Seconds from earlier to `timestamp` (negative when the clock went back);
// defined for any two timestamps (a difference beyond the 64-bit range wraps).
inline float Timestamp_SecondsSince(int64_t earlier)
{
    int64_t milliseconds = static_cast<int64_t>(static_cast<uint64_t>(timestamp) - static_cast<uint64_t>(earlier));
    return static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
}
