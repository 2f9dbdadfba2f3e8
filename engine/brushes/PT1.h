// PT1: the first-order lag point filter (a time-constant low-pass on the
// point positions).
//
// Each call shares the time since the previous call (the module-wide
// `timestamp`, in milliseconds) equally among its input points; for each
// point p with step h the state moves to p + (state - p) e^(-h / tau), the
// exact step response of a lag with time constant tau, and is emitted. A
// time constant of 0.001 s or less follows the input exactly. The first
// point after BeginCurve (or after allocation) is taken as the state
// unchanged. A call without points emits nothing but still takes the time.
//
// `PT1_DefaultTimeStamp` is the time constant (seconds) that each new PT1
// takes, 0.03 at load; changing it leaves existing filters alone.
//
// Ownership: `PT1_Alloc` and `PT1_Free` are the allocation and release
// functions of the (object, deallocator) convention; it never owns the
// arrays it is given. The record begins with its `Filter`.
#pragma once

#include "brushes/Filter.h"
#include "runtime/Geometry.h"

#include <cstdint>

struct PT1 {
    Filter filter;
    bool first;           // the next point starts the curve
    Point state;          // the filter's output position
    float timeConstant;   // seconds
    int64_t lastTimestamp; // milliseconds
};

extern float PT1_DefaultTimeStamp;

// A new PT1 with the default time constant, or null when memory runs out.
void* PT1_Alloc();
// Null does nothing.
void PT1_Free(void* pt1);

void PT1_SetTimeConstant(PT1* pt1, float seconds);
float PT1_GetTimeConstant(const PT1* pt1);
void PT1_SetDefaultTimeConstant(float seconds);
float PT1_GetDefaultTimeConstant();
