// ReplayMapping: where a recorded position lands when a record stream is
// replayed onto another document.
//
// The recorded document (size C, pixels) is scaled by s = min(R.width /
// C.width, R.height / C.height) to fit the replay document (size R, pixels),
// centred in it, moved by the offset O (points), and turned about the replay
// document's centre by a number of quarter turns. Positions are points; the
// content scale (sx, sy) turns pixel sizes into points. The answer is in
// layer points of the replay document, before any conversion to the screen.
//
// A mapping that cannot be made (a recorded size or a content scale that is
// zero, negative or not finite, or a result that is not finite) answers
// false instead of dividing by zero. Plain functions of their arguments.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct ReplayMapping {
    Point recordedSize; // C, pixels
    Point replaySize;   // R, pixels
    Point offset;       // O, points
    int32_t quarterTurns;
    Point contentScale; // sx, sy
};

// s for the mapping; false when C has no area or R is not finite.
bool ReplayMapping_FitScale(const ReplayMapping& mapping, float* scale);

// The position of recorded point p; false (and *mapped untouched) when the
// mapping cannot be made. Quarter turns other than 1 to 3 keep the point.
bool ReplayMapping_Map(const ReplayMapping& mapping, Point p, Point* mapped);
