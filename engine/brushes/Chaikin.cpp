/*
 * Refines a curve by corner cutting, using a sliding window of at most three points kept in the
 * filter object. Beginning a curve empties the window, each input point enters it before the
 * refined points are computed from it, and ending the curve empties it again. Results are appended
 * to the caller's output list.
 */
#include "brushes/Chaikin.h"

#include "brushes/PointList.h"

#include <new>

namespace {

// Works because filter is the first member of Chaikin, so both have the same address; moving that
// field would break every operation here.
Chaikin* AsChaikin(Filter* filter)
{
    return static_cast<Chaikin*>(static_cast<void*>(filter));
}

// A full window shifts by one: a, b, c followed by d becomes b, c, d, and count stays 3.
void Remember(Chaikin* chaikin, Point point)
{
    if (chaikin->count < 3) {
        chaikin->history[chaikin->count++] = point;
        return;
    }
    chaikin->history[0] = chaikin->history[1];
    chaikin->history[1] = chaikin->history[2];
    chaikin->history[2] = point;
}

Point Mix2(float wa, Point a, float wb, Point b)
{
    return PointMake(wa * a.x + wb * b.x, wa * a.y + wb * b.y);
}

Point Mix3(float wa, Point a, float wb, Point b, float wc, Point c)
{
    return PointMake(wa * a.x + wb * b.x + wc * c.x, wa * a.y + wb * b.y + wc * c.y);
}

// The weights of each mix add up to 1. With x values 0, 8 and 16 in the window, the four results
// are 7, 9, 11 and 13.
void Emit(const Chaikin* chaikin, Array* output)
{
    const Point* h = chaikin->history;
    if (chaikin->count == 2) {
        PointList_Add(output, Mix2(0.625f, h[0], 0.375f, h[1]));
        PointList_Add(output, Mix2(0.375f, h[0], 0.625f, h[1]));
    } else if (chaikin->count == 3) {
        PointList_Add(output, Mix3(0.1875f, h[0], 0.75f, h[1], 0.0625f, h[2]));
        PointList_Add(output, Mix3(0.0625f, h[0], 0.75f, h[1], 0.1875f, h[2]));
        PointList_Add(output, Mix2(0.625f, h[1], 0.375f, h[2]));
        PointList_Add(output, Mix2(0.375f, h[1], 0.625f, h[2]));
    }
}

void BeginCurve(Filter* filter)
{
    AsChaikin(filter)->count = 0;
}

void GetPointsByAddingPoints(const FilterPointsArguments* arguments)
{
    Chaikin* chaikin = AsChaikin(arguments->filter);
    PointList_ForEach(arguments->input, [chaikin, arguments](Point point) {
        Remember(chaikin, point);
        Emit(chaikin, arguments->output);
    });
}

void EndCurve(Filter* filter)
{
    AsChaikin(filter)->count = 0;
}

const FilterOperations chaikinOperations = {BeginCurve, GetPointsByAddingPoints, EndCurve};

} // namespace

void* Chaikin_Alloc()
{
    // The braces zero the record, so count is 0 even when points arrive before BeginCurve.
    Chaikin* chaikin = new (std::nothrow) Chaikin{};
    if (!chaikin)
        return nullptr;
    chaikin->filter.operations = &chaikinOperations;
    return chaikin;
}

void Chaikin_Free(void* chaikin)
{
    delete static_cast<Chaikin*>(chaikin);
}
