// Animator: the interface of the per-stroke value animators (Speed,
// CompositeAnimator), which drive one value of another object from stroke
// speed and pen pressure.
//
// An animator record begins with an `Animator`, whose one field points to
// its operation table: 14 slots in the fixed order below, each a function or
// null. An operation without arguments receives the animator; one with
// arguments receives one pointer to an argument record whose first field is
// the animator, valid for the call only. No operation has a result. The
// dispatchers (`Animator_Animate` ...) make no call when the animator, its
// table or the slot is missing.
//
// Values and integer settings travel as pointer-sized words (float words
// made with `PtrFromFloat`). The animator sets values on its object through
// the `ObjectSetter` it is given. The deferred pair's dictionary belongs to
// the caller and carries what the pre-render step computed to the render
// step. An animator travels with its deallocator (see CompositeMember.h).
#pragma once

#include "brushes/ObjectSetter.h"
#include "runtime/Geometry.h"

#include <cstddef>

struct Dictionary;
struct AnimatorOperations;

struct Animator {
    const AnimatorOperations* operations;
};

struct AnimatorObjectArguments {
    Animator* animator;
    void* object; // the driven object, borrowed
};

struct AnimatorSetterArguments {
    Animator* animator;
    ObjectSetter setter;
};

struct AnimatorKeyArguments {
    Animator* animator;
    const char* key; // borrowed
};

// For SetFromValue, SetToValue, SetCurveGamma (float words) and SetCurveType
// (an integer word).
struct AnimatorValueArguments {
    Animator* animator;
    void* value;
};

struct AnimatorPointArguments {
    Animator* animator;
    Point point;
    float zoomFactor;
};

struct AnimatorAnimateArguments {
    Animator* animator;
    float share;
    Point from;
    Point to;
};

struct AnimatorDeferredArguments {
    Animator* animator;
    float share;
    Point from;
    Point to;
    Dictionary* values; // owned by the caller
};

struct AnimatorOperations {
    void (*SetObject)(const AnimatorObjectArguments* arguments);                 // 0
    void (*SetObjectSetter)(const AnimatorSetterArguments* arguments);           // 1
    void (*SetKey)(const AnimatorKeyArguments* arguments);                       // 2
    void (*SetFromValue)(const AnimatorValueArguments* arguments);               // 3
    void (*SetToValue)(const AnimatorValueArguments* arguments);                 // 4
    void (*SetCurveGamma)(const AnimatorValueArguments* arguments);              // 5
    void (*SetCurveType)(const AnimatorValueArguments* arguments);               // 6
    void (*BeginCurve)(Animator* animator);                                      // 7
    void (*UpdateByAddingPoint)(const AnimatorPointArguments* arguments);        // 8
    void (*Animate)(const AnimatorAnimateArguments* arguments);                  // 9
    void (*AnimateTap)(Animator* animator);                                      // 10
    void (*DeferredAnimatePreRender)(const AnimatorDeferredArguments* arguments); // 11
    void (*DeferredAnimateRender)(const AnimatorDeferredArguments* arguments);   // 12
    void (*EndCurve)(Animator* animator);                                        // 13
};

inline constexpr size_t AnimatorSlotCount = 14;
static_assert(sizeof(AnimatorOperations) == AnimatorSlotCount * sizeof(void (*)()));
static_assert(offsetof(AnimatorOperations, BeginCurve) == 7 * sizeof(void (*)()));
static_assert(offsetof(AnimatorOperations, EndCurve) == 13 * sizeof(void (*)()));

void Animator_SetObject(Animator* animator, void* object);
void Animator_SetObjectSetter(Animator* animator, ObjectSetter setter);
void Animator_SetKey(Animator* animator, const char* key);
void Animator_SetFromValue(Animator* animator, void* value);
void Animator_SetToValue(Animator* animator, void* value);
void Animator_SetCurveGamma(Animator* animator, void* gamma);
void Animator_SetCurveType(Animator* animator, void* type);
void Animator_BeginCurve(Animator* animator);
void Animator_UpdateByAddingPoint(Animator* animator, Point point, float zoomFactor);
void Animator_Animate(Animator* animator, float share, Point from, Point to);
void Animator_AnimateTap(Animator* animator);
void Animator_DeferredAnimatePreRender(Animator* animator, float share, Point from, Point to, Dictionary* values);
void Animator_DeferredAnimateRender(Animator* animator, float share, Point from, Point to, Dictionary* values);
void Animator_EndCurve(Animator* animator);
