/*
 * Forwards each animator call to the matching slot of the animator's operation table. Table finds
 * the operations, then CallWith or CallOnObject invokes the slot if it is filled, so an animator
 * may implement just the operations it needs. Nothing is stored here and nothing is reported back,
 * so a caller cannot tell a skipped call from one that ran.
 */
#include "brushes/Animator.h"

namespace {

// A null animator and an animator without a table give the same null, so one test in each
// dispatcher covers both.
const AnimatorOperations* Table(const Animator* animator)
{
    return animator ? animator->operations : nullptr;
}

// Arguments is deduced from both the slot and the record, so pairing a slot with the wrong record
// type fails to compile. The record is a temporary of the calling expression, so a slot must copy
// whatever it wants to keep.
template <typename Arguments>
void CallWith(void (*slot)(const Arguments*), const Arguments& arguments)
{
    if (slot)
        slot(&arguments);
}

// For slots that take the animator itself, with no record to build.
void CallOnObject(void (*slot)(Animator*), Animator* animator)
{
    if (slot)
        slot(animator);
}

} // namespace


void Animator_SetObject(Animator* animator, void* object)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetObject, AnimatorObjectArguments{animator, object});
}

void Animator_SetObjectSetter(Animator* animator, ObjectSetter setter)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetObjectSetter, AnimatorSetterArguments{animator, setter});
}

void Animator_SetKey(Animator* animator, const char* key)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetKey, AnimatorKeyArguments{animator, key});
}

void Animator_SetFromValue(Animator* animator, void* value)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetFromValue, AnimatorValueArguments{animator, value});
}

void Animator_SetToValue(Animator* animator, void* value)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetToValue, AnimatorValueArguments{animator, value});
}

// Despite the pointer type, gamma is a float packed into a word and must not be dereferenced.
void Animator_SetCurveGamma(Animator* animator, void* gamma)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetCurveGamma, AnimatorValueArguments{animator, gamma});
}

void Animator_SetCurveType(Animator* animator, void* type)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->SetCurveType, AnimatorValueArguments{animator, type});
}

void Animator_BeginCurve(Animator* animator)
{
    if (const AnimatorOperations* table = Table(animator))
        CallOnObject(table->BeginCurve, animator);
}

void Animator_UpdateByAddingPoint(Animator* animator, Point point, float zoomFactor)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->UpdateByAddingPoint, AnimatorPointArguments{animator, point, zoomFactor});
}

void Animator_Animate(Animator* animator, float share, Point from, Point to)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->Animate, AnimatorAnimateArguments{animator, share, from, to});
}

void Animator_AnimateTap(Animator* animator)
{
    if (const AnimatorOperations* table = Table(animator))
        CallOnObject(table->AnimateTap, animator);
}

// Takes the same arguments as the render step below. The caller passes the same dictionary to both
// calls, or the render step will not find what this one stored.
void Animator_DeferredAnimatePreRender(Animator* animator, float share, Point from, Point to, Dictionary* values)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->DeferredAnimatePreRender, AnimatorDeferredArguments{animator, share, from, to, values});
}

void Animator_DeferredAnimateRender(Animator* animator, float share, Point from, Point to, Dictionary* values)
{
    if (const AnimatorOperations* table = Table(animator))
        CallWith(table->DeferredAnimateRender, AnimatorDeferredArguments{animator, share, from, to, values});
}

void Animator_EndCurve(Animator* animator)
{
    if (const AnimatorOperations* table = Table(animator))
        CallOnObject(table->EndCurve, animator);
}
