/*
 * Couples each member with its release function in one heap pair, so a single list can hold and
 * free objects of unrelated types. Adding makes the member, then the pair, then the list entry.
 */
#include "brushes/CompositeMemberList.h"

#include "runtime/Array.h"

void* CompositeMemberList_Add(Array* list, ObjectAllocator allocate, ObjectDeallocator deallocator, bool first)
{
    if (!list || !allocate || !deallocator)
        return nullptr;
    void* member = allocate();
    if (!member)
        return nullptr;
    CompositeMember* pair = CompositeMember_Alloc(member, deallocator);
    if (!pair) {
        // No pair took ownership, so the member has to be released here or it would leak.
        deallocator(member);
        return nullptr;
    }
    if (first)
        Array_AddFirst(list, pair);
    else
        Array_AddLast(list, pair);
    return member;
}

namespace {

const CompositeMember* PairAt(ArrayIterator iterator)
{
    return iterator ? static_cast<const CompositeMember*>(ArrayIterator_GetData(iterator)) : nullptr;
}

} // namespace

void* CompositeMemberList_MemberAt(ArrayIterator iterator)
{
    const CompositeMember* pair = PairAt(iterator);
    return pair ? pair->member : nullptr;
}

ObjectDeallocator CompositeMemberList_DeallocatorAt(ArrayIterator iterator)
{
    const CompositeMember* pair = PairAt(iterator);
    return pair ? pair->deallocator : nullptr;
}

void CompositeMemberList_Free(Array* list)
{
    if (!list)
        return;
    // The loop frees only the pairs behind the entries; the list itself stays whole until the end
    // so that the iterator can advance.
    for (ArrayIterator i = Array_Iterator(list); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        CompositeMember_Free(static_cast<CompositeMember*>(ArrayIterator_GetData(i)));
    Array_Free(list);
}
