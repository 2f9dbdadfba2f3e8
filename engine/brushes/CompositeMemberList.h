// CompositeMemberList: the ordered, owned member list of the composite
// animator and the composite filter.
//
// The list is an `Array` of `CompositeMember` pairs {member, deallocator}.
// Adding creates the member through the given allocation function and takes
// ownership of it; `CompositeMemberList_Free` frees every member through its
// deallocator, in list order, then the pairs and the array. Walk the list
// with the `Array` iterator and read each entry with the `...At` functions.
#pragma once

#include "brushes/CompositeMember.h"
#include "runtime/Array.h"

// Creates a member with allocate and appends it (or, with first set, puts it
// in front) with its deallocator. Answers the member, or null when list,
// allocate or deallocator is null or an allocation fails; nothing is then
// added, and a member already made is freed again.
void* CompositeMemberList_Add(Array* list, ObjectAllocator allocate, ObjectDeallocator deallocator, bool first);
// The member of one list entry; null for a null iterator.
void* CompositeMemberList_MemberAt(ArrayIterator iterator);
// The deallocator of one list entry; null for a null iterator.
ObjectDeallocator CompositeMemberList_DeallocatorAt(ArrayIterator iterator);
// Frees every member, the pairs and the list; null does nothing.
void CompositeMemberList_Free(Array* list);
