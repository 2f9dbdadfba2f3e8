/*
 * Runs a group of point filters behind the single Filter interface, through a static operation
 * table that Alloc installs. BeginCurve and EndCurve go straight to the members, while a points
 * call works on two temporary arrays and writes to the caller's output once, at the end. Creating,
 * storing and freeing members is left to CompositeMemberList; the public functions add the null
 * check for the chain itself.
 */
#include "brushes/CompositeFilter.h"

#include "brushes/CompositeMemberList.h"
#include "runtime/Array.h"

#include <new>

namespace {

// The cast holds only for a Filter that is the first field of a CompositeFilter, as it is when the
// call comes through chainOperations.
const CompositeFilter* AsChain(const Filter* filter)
{
    return static_cast<const CompositeFilter*>(static_cast<const void*>(filter));
}

template <typename Operation>
void ForEachMember(const Filter* filter, Operation operation)
{
    for (ArrayIterator i = Array_Iterator(AsChain(filter)->members); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        operation(static_cast<Filter*>(CompositeMemberList_MemberAt(i)));
}

void BeginCurve(Filter* filter)
{
    ForEachMember(filter, [](Filter* member) { Filter_BeginCurve(member); });
}

// The chain works on its own copy of the input, so that only this call's
// points pass the members and whatever the caller's output already holds
// stays as it is (input and output may even be the same array).
void GetPointsByAddingPoints(const FilterPointsArguments* arguments)
{
    // Without an output the call ends before any member runs, so no member sees these points.
    if (!arguments->output)
        return;
    Array* points = Array_Create(arguments->input);
    Array* scratch = Array_Alloc();
    ForEachMember(arguments->filter, [points, scratch](Filter* member) {
        Filter_GetPointsByAddingPoints(member, points, scratch);
        Array_RemoveAll(points);
        Array_AddArrayLast(points, scratch);
    });
    // The input was last read when points was created, so appending here cannot disturb it even
    // when both are the same array.
    Array_AddArrayLast(arguments->output, points);
    Array_Free(scratch);
    Array_Free(points);
}

void EndCurve(Filter* filter)
{
    ForEachMember(filter, [](Filter* member) { Filter_EndCurve(member); });
}

const FilterOperations chainOperations = {BeginCurve, GetPointsByAddingPoints, EndCurve};

} // namespace

void* CompositeFilter_Alloc()
{
    CompositeFilter* chain = new (std::nothrow) CompositeFilter{};
    if (!chain)
        return nullptr;
    chain->filter.operations = &chainOperations;
    chain->members = Array_Alloc();
    return chain;
}

void CompositeFilter_Free(void* object)
{
    CompositeFilter* chain = static_cast<CompositeFilter*>(object);
    if (!chain)
        return;
    CompositeMemberList_Free(chain->members);
    delete chain;
}

void* CompositeFilter_AddFilter(CompositeFilter* chain, ObjectAllocator allocate, ObjectDeallocator deallocator)
{
    return chain ? CompositeMemberList_Add(chain->members, allocate, deallocator, false) : nullptr;
}

void* CompositeFilter_AddFilterFirst(CompositeFilter* chain, ObjectAllocator allocate, ObjectDeallocator deallocator)
{
    // On a chain [A, B], adding C here gives [C, A, B], so C is the first to see the input.
    return chain ? CompositeMemberList_Add(chain->members, allocate, deallocator, true) : nullptr;
}

ObjectDeallocator CompositeFilter_GetFirstFilterDeallocator(const CompositeFilter* chain)
{
    return chain ? CompositeMemberList_DeallocatorAt(Array_Iterator(chain->members)) : nullptr;
}
