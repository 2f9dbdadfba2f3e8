/*
 * Lets a group of animators be driven as one. The operations table routes each curve event to a
 * loop over the member list, which makes the matching Animator call on every member with the same
 * arguments. Members enter through CompositeAnimator_AddAnimator, and the list is given up when
 * the composite is freed.
 */
#include "brushes/CompositeAnimator.h"

#include "brushes/CompositeMemberList.h"

#include <new>

namespace {

// The casts through void pointers adjust no address, so the Animator has to sit at the very start
// of the composite.
const CompositeAnimator* AsComposite(const Animator* animator)
{
    return static_cast<const CompositeAnimator*>(static_cast<const void*>(animator));
}

// Calls operation on every member in order, with the member in place of
// the composite.
template <typename Operation>
void ForEachMember(const Animator* animator, Operation operation)
{
    // The next position is taken after operation returns, so an operation must leave the current
    // list entry in place.
    for (ArrayIterator i = Array_Iterator(AsComposite(animator)->members); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        operation(static_cast<Animator*>(CompositeMemberList_MemberAt(i)));
}

void BeginCurve(Animator* animator)
{
    ForEachMember(animator, [](Animator* member) { Animator_BeginCurve(member); });
}

void UpdateByAddingPoint(const AnimatorPointArguments* a)
{
    ForEachMember(a->animator, [a](Animator* member) { Animator_UpdateByAddingPoint(member, a->point, a->zoomFactor); });
}

void Animate(const AnimatorAnimateArguments* a)
{
    ForEachMember(a->animator, [a](Animator* member) { Animator_Animate(member, a->share, a->from, a->to); });
}

void AnimateTap(Animator* animator)
{
    ForEachMember(animator, [](Animator* member) { Animator_AnimateTap(member); });
}

// Runs this pass on all members before returning, so a render call made afterwards finds each
// member already prepared.
void DeferredAnimatePreRender(const AnimatorDeferredArguments* a)
{
    ForEachMember(a->animator, [a](Animator* member) {
        Animator_DeferredAnimatePreRender(member, a->share, a->from, a->to, a->values);
    });
}

void DeferredAnimateRender(const AnimatorDeferredArguments* a)
{
    ForEachMember(a->animator, [a](Animator* member) {
        Animator_DeferredAnimateRender(member, a->share, a->from, a->to, a->values);
    });
}

void EndCurve(Animator* animator)
{
    ForEachMember(animator, [](Animator* member) { Animator_EndCurve(member); });
}

// Entries are matched by position, so their order must follow the fields of AnimatorOperations.
// The leading nulls are operations the composite does not supply.
const AnimatorOperations compositeOperations = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    BeginCurve,
    UpdateByAddingPoint,
    Animate,
    AnimateTap,
    DeferredAnimatePreRender,
    DeferredAnimateRender,
    EndCurve,
};

} // namespace

void* CompositeAnimator_Alloc()
{
    CompositeAnimator* composite = new (std::nothrow) CompositeAnimator{};
    if (!composite)
        return nullptr;
    // Calls reach the functions above through this pointer, so it is set before the object is
    // handed out.
    composite->animator.operations = &compositeOperations;
    composite->members = Array_Alloc();
    return composite;
}

void CompositeAnimator_Free(void* object)
{
    CompositeAnimator* composite = static_cast<CompositeAnimator*>(object);
    if (!composite)
        return;
    // Must come before the delete, since the composite holds the pointer to the list.
    CompositeMemberList_Free(composite->members);
    delete composite;
}

// With a null composite the allocator is not passed on and the answer is null.
void* CompositeAnimator_AddAnimator(CompositeAnimator* composite, ObjectAllocator allocate, ObjectDeallocator deallocator)
{
    return composite ? CompositeMemberList_Add(composite->members, allocate, deallocator, false) : nullptr;
}

// A null composite gives a null iterator.
ArrayIterator CompositeAnimator_GetAnimatorIterator(const CompositeAnimator* composite)
{
    return composite ? Array_Iterator(composite->members) : nullptr;
}

// The list returns an untyped pointer, so the allocator given when adding must produce objects
// that begin with an Animator.
Animator* CompositeAnimatorIterator_GetAnimator(ArrayIterator iterator)
{
    return static_cast<Animator*>(CompositeMemberList_MemberAt(iterator));
}

// Answers for the same list entry as CompositeAnimatorIterator_GetAnimator when given the same
// iterator.
ObjectDeallocator CompositeAnimatorIterator_GetDeallocator(ArrayIterator iterator)
{
    return CompositeMemberList_DeallocatorAt(iterator);
}
