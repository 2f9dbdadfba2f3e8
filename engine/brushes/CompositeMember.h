// CompositeMember: an owned (object, deallocator) pair, the way renderers,
// animators and filters travel.
//
// Whoever holds a pair owns the object and frees it by calling the
// deallocator on it (`CompositeMember_Free` does both). The deallocator is
// the implementation's release function (`Brush_Free`, `Speed_Free`,
// `PT1_Free` ...), so comparing it with one of them tells the object's kind;
// the records carry no kind tag. `CompositeAnimator` and `CompositeFilter`
// keep their members as an `Array` of these pairs, in order.
#pragma once

// An implementation's release function: frees the object and what it owns.
using ObjectDeallocator = void (*)(void* object);
// An implementation's allocation function: a new object, null when memory
// runs out.
using ObjectAllocator = void* (*)();

struct CompositeMember {
    void* member;
    ObjectDeallocator deallocator;
};

// A new pair taking ownership of member; null when memory runs out (member
// is then still the caller's).
CompositeMember* CompositeMember_Alloc(void* member, ObjectDeallocator deallocator);
// Frees the member through its deallocator (when both are set), then the
// pair; null does nothing.
void CompositeMember_Free(CompositeMember* pair);
