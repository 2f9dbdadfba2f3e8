// Filter: the interface of the stroke point filters (CompositeFilter,
// Chaikin, PT1), which smooth the stream of stroke points.
//
// A filter record begins with a `Filter`, whose one field points to its
// operation table: 3 slots (BeginCurve, GetPointsByAddingPoints, EndCurve),
// each a function or null. Points travel in `Array`s of float words x, y,
// x, y ... in layer points; GetPointsByAddingPoints appends the filtered
// points for the input points to output. Both arrays belong to the caller.
// The dispatchers make no call when the filter, its table or the slot is
// missing. A filter travels with its deallocator (see CompositeMember.h).
#pragma once

#include <cstddef>

struct Array;
struct FilterOperations;

struct Filter {
    const FilterOperations* operations;
};

struct FilterPointsArguments {
    Filter* filter;
    Array* input;  // borrowed
    Array* output; // borrowed; the filter appends to it
};

struct FilterOperations {
    void (*BeginCurve)(Filter* filter);                                    // 0
    void (*GetPointsByAddingPoints)(const FilterPointsArguments* arguments); // 1
    void (*EndCurve)(Filter* filter);                                      // 2
};

inline constexpr size_t FilterSlotCount = 3;
static_assert(sizeof(FilterOperations) == FilterSlotCount * sizeof(void (*)()));

void Filter_BeginCurve(Filter* filter);
void Filter_GetPointsByAddingPoints(Filter* filter, Array* input, Array* output);
void Filter_EndCurve(Filter* filter);
