// CompositeAnimator: an ordered list of animators driven as one.
//
// Each per-stroke operation (BeginCurve, UpdateByAddingPoint, Animate,
// AnimateTap, the deferred pair, EndCurve) is forwarded to every member in
// insertion order with the same arguments; a member without the operation
// is skipped. The set-up operations (object, setter, key, values, curve)
// are empty: a composite is configured through its members.
//
// Ownership: the composite owns its members; each is created by
// `CompositeAnimator_AddAnimator` and freed once, through its deallocator,
// by `CompositeAnimator_Free`. `CompositeAnimator_Alloc` and
// `CompositeAnimator_Free` are the allocation and release functions of the
// (object, deallocator) convention. The record begins with its `Animator`.
//
// Runs on the frame thread under the engine lock; nothing here locks.
#pragma once

#include "brushes/Animator.h"
#include "brushes/CompositeMember.h"
#include "runtime/Array.h"

struct CompositeAnimator {
    Animator animator;
    Array* members; // owned CompositeMember pairs, in order
};

// A new composite with no members, or null when memory runs out.
void* CompositeAnimator_Alloc();
// Frees every member through its deallocator, in order, then the composite;
// null does nothing.
void CompositeAnimator_Free(void* composite);

// Creates a member with allocate (`Speed_Alloc` ...) and appends it with its
// deallocator (`Speed_Free` ...). Answers the member, owned by the
// composite, or null when an argument is null or the allocation fails
// (nothing is then added).
void* CompositeAnimator_AddAnimator(CompositeAnimator* composite, ObjectAllocator allocate, ObjectDeallocator deallocator);

// A cursor on the first member (null for no members or a null composite);
// advance it with ArrayIterator_Next while ArrayIterator_Continue holds.
ArrayIterator CompositeAnimator_GetAnimatorIterator(const CompositeAnimator* composite);
// The member animator at the cursor; null for a null cursor.
Animator* CompositeAnimatorIterator_GetAnimator(ArrayIterator iterator);
// The member's deallocator at the cursor, which tells its kind (compare
// with `Speed_Free`); null for a null cursor.
ObjectDeallocator CompositeAnimatorIterator_GetDeallocator(ArrayIterator iterator);
