/*
 * Smooths stroke points by pulling a stored position towards each input point. BeginCurve restarts
 * that state and the clock, and GetPointsByAddingPoints then turns elapsed time into one decay
 * factor per call and emits one point per input point. Timing comes from the shared timestamp,
 * which must be current before either call.
 */
#include "brushes/PT1.h"

#include "brushes/PointList.h"
#include "renderer/TouchState.h"

#include <cmath>
#include <new>

float PT1_DefaultTimeStamp = 0.03f;

namespace {

PT1* AsPT1(Filter* filter)
{
    // Valid because the Filter is the first field of PT1.
    return static_cast<PT1*>(static_cast<void*>(filter));
}

// Share of the old state kept over a step of h seconds. A step that is not
// positive (no time, or a clock gone back) keeps the state: e^(-h/tau) above
// 1 would throw the output away from the input.
float Decay(float timeConstant, float h)
{
    // The negated test also catches a NaN time constant, and keeps the division below away from
    // zero.
    if (!(timeConstant > 0.001f))
        return 0.0f;
    if (!(h > 0.0f))
        return 1.0f;
    return std::exp(-h / timeConstant);
}

void BeginCurve(Filter* filter)
{
    PT1* pt1 = AsPT1(filter);
    pt1->first = true;
    pt1->lastTimestamp = timestamp;
}

void GetPointsByAddingPoints(const FilterPointsArguments* arguments)
{
    PT1* pt1 = AsPT1(arguments->filter);
    float dt = Timestamp_SecondsSince(pt1->lastTimestamp);
    pt1->lastTimestamp = timestamp;
    uint32_t points = PointList_Count(arguments->input);
    if (points == 0)
        return;
    // With 0.03 s, three points and a time constant of 0.03 s, each step is 0.01 s and a is about
    // 0.717: a state at 0 moves to about 2.83 for an input of 10.
    float a = Decay(pt1->timeConstant, dt / static_cast<float>(points));
    PointList_ForEach(arguments->input, [pt1, a, arguments](Point p) {
        if (pt1->first) {
            pt1->state = p;
            pt1->first = false;
        } else {
            pt1->state.x = p.x + (pt1->state.x - p.x) * a;
            pt1->state.y = p.y + (pt1->state.y - p.y) * a;
        }
        PointList_Add(arguments->output, pt1->state);
    });
}

void EndCurve(Filter*) {}

const FilterOperations pt1Operations = {BeginCurve, GetPointsByAddingPoints, EndCurve};

} // namespace

void* PT1_Alloc()
{
    PT1* pt1 = new (std::nothrow) PT1{};
    if (!pt1)
        return nullptr;
    pt1->filter.operations = &pt1Operations;
    pt1->first = true;
    pt1->timeConstant = PT1_DefaultTimeStamp;
    return pt1;
}

void PT1_Free(void* pt1)
{
    delete static_cast<PT1*>(pt1);
}

void PT1_SetTimeConstant(PT1* pt1, float seconds) { pt1->timeConstant = seconds; }
float PT1_GetTimeConstant(const PT1* pt1) { return pt1->timeConstant; }
void PT1_SetDefaultTimeConstant(float seconds) { PT1_DefaultTimeStamp = seconds; }
float PT1_GetDefaultTimeConstant() { return PT1_DefaultTimeStamp; }
