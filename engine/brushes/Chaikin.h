// Chaikin: the corner-cutting point filter.
//
// For each input point it emits refined points around the latest corner of
// the stroke: nothing for a curve's first point; 0.625 A + 0.375 B and
// 0.375 A + 0.625 B for the second point B after A; and for every later
// point c after a, b the four points 0.1875 a + 0.75 b + 0.0625 c,
// 0.0625 a + 0.75 b + 0.1875 c, 0.625 b + 0.375 c and 0.375 b + 0.625 c.
// The output therefore never reaches the latest input point: it stops 5/8 of
// the way along the latest segment. Each coordinate is computed on its own
// in single precision, terms added left to right.
//
// Only the last three points of a curve enter the output, so that is all it
// keeps (a stroke of any length costs nothing more). A point given outside
// BeginCurve / EndCurve starts a curve of its own.
//
// Ownership: `Chaikin_Alloc` and `Chaikin_Free` are the allocation and
// release functions of the (object, deallocator) convention; it never owns
// the arrays it is given. The record begins with its `Filter`.
#pragma once

#include "brushes/Filter.h"
#include "runtime/Geometry.h"

#include <cstdint>

struct Chaikin {
    Filter filter;
    Point history[3]; // the curve's latest points, oldest first
    uint32_t count;   // points of the current curve, counted up to 3
};

// A new Chaikin with an empty history, or null when memory runs out.
void* Chaikin_Alloc();
// Null does nothing.
void Chaikin_Free(void* chaikin);
