/*
 * Creates and releases an owned pair; the member goes first, because the pair holds the
 * deallocator needed to free it.
 */
#include "brushes/CompositeMember.h"

#include <new>

CompositeMember* CompositeMember_Alloc(void* member, ObjectDeallocator deallocator)
{
    return new (std::nothrow) CompositeMember{member, deallocator};
}

void CompositeMember_Free(CompositeMember* pair)
{
    if (!pair)
        return;
    if (pair->member && pair->deallocator)
        pair->deallocator(pair->member);
    delete pair;
}
