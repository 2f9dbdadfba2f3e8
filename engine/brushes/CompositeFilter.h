// CompositeFilter: an ordered chain of point filters run as one.
//
// The points of a call pass the members in chain order, each member's
// output being the next one's input, and the last member's output is
// appended to the caller's output; a chain without members copies its input.
// BeginCurve and EndCurve go to every member in order (a member without the
// operation is skipped). A member that emits several points per input point
// multiplies what the next one sees: a PT1 behind a Chaikin shares the call's
// time step among the Chaikin's points.
//
// Ownership: the chain owns its members; each is created by
// `CompositeFilter_AddFilter` or `CompositeFilter_AddFilterFirst` and freed
// once, through its deallocator, by `CompositeFilter_Free`.
// `CompositeFilter_Alloc` and `CompositeFilter_Free` are the allocation and
// release functions of the (object, deallocator) convention. The record
// begins with its `Filter`; it never owns the arrays it is given.
#pragma once

#include "brushes/CompositeMember.h"
#include "brushes/Filter.h"

struct Array;

struct CompositeFilter {
    Filter filter;
    Array* members; // owned CompositeMember pairs, in chain order
};

// A new chain with no members, or null when memory runs out.
void* CompositeFilter_Alloc();
// Frees every member through its deallocator, in order, then the chain;
// null does nothing.
void CompositeFilter_Free(void* chain);

// Create a member with allocate (`Chaikin_Alloc`, `PT1_Alloc` ...) and put it
// with its deallocator at the end / the front of the chain. Answer the
// member, owned by the chain, or null when an argument is null or the
// allocation fails (nothing is then added).
void* CompositeFilter_AddFilter(CompositeFilter* chain, ObjectAllocator allocate, ObjectDeallocator deallocator);
void* CompositeFilter_AddFilterFirst(CompositeFilter* chain, ObjectAllocator allocate, ObjectDeallocator deallocator);
// The first member's deallocator, which tells its kind (compare with
// `PT1_Free`); null for an empty or null chain.
ObjectDeallocator CompositeFilter_GetFirstFilterDeallocator(const CompositeFilter* chain);
