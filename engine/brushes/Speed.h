// Speed: the animator that drives one keyed value of one object (a Brush,
// Smudge or Pixelator) from stroke speed and pen pressure.
//
// Per input point (`UpdateByAddingPoint`) it measures the speed of the latest
// segment from the points' distance and the module-wide `timestamp`, maps
// the speed (and the pen `pressure`, while `usePressure` is set) through a
// response curve into a value block, and smooths the block. Per rendered
// segment (`Animate`) it interpolates the block along the segment, eases the
// value in from a start value over a start distance, combines speed and
// pressure, and hands the result to the object's `ObjectSetter`. The
// deferred pair does the same in two steps for a stroke's redrawable tail,
// easing the value out towards the end value over the end distance: the
// pre-render step stores the value and the distance under the keys
// "<object address>.<key>.value" and "<object address>.<key>.distance" in
// the caller's dictionary, which must have string keys
// (`Dictionary_CreateWithStringKeys`), and the render step reads them back.
// A tap gets the middle of the speed block's range.
//
// Curves: with `SpeedCurveSymmetric`, c = 0.5 (2t)^gamma below t = 0.5 and
// 1 - 0.5 |2t - 2|^gamma above; with `SpeedCurveGamma`, c = t^gamma. The
// value is fromValue + c (toValue - fromValue). Note the speed mapping's
// direction: a speed of toSpeed is curve input 0 (fromValue) and a speed of
// fromSpeed is curve input 1 (toValue).
//
// Ownership: a Speed owns its copy of the key only; the object and its
// setter are borrowed and must outlive the Speed. `Speed_Alloc` and
// `Speed_Free` are the allocation and release functions of the (object,
// deallocator) convention. A Speed without object, setter or key makes no
// setter call. The record begins with its `Animator`, so the `Animator*` of
// a member whose deallocator is `Speed_Free` is the Speed itself
// (`static_cast<Speed*>(static_cast<void*>(animator))`).
//
// Runs on the frame thread under the engine lock; nothing here locks.
#pragma once

#include "brushes/Animator.h"
#include "brushes/ObjectSetter.h"
#include "runtime/Geometry.h"

#include <cstdint>

enum SpeedCurveType : int32_t {
    SpeedCurveGamma = 0,
    SpeedCurveSymmetric = 1,
};

enum PressureMode : int32_t {
    PressureModeMix = 0,
    PressureModeMultiply = 1,
};

// "gamma" gives SpeedCurveGamma; any other text, or null, SpeedCurveSymmetric.
SpeedCurveType SpeedCurveTypeFromString(const char* text);
// "multiply" gives PressureModeMultiply; any other text, or null, PressureModeMix.
PressureMode PressureModeFromString(const char* text);

// One value block: a curve from an input in 0 to 1 onto fromValue..toValue,
// and the smoothed value before and after the latest point.
struct SpeedChannel {
    float fromValue;
    float toValue;
    float fromInput; // speed block: fromSpeed, the speed at curve input 1
    float toInput;   // speed block: toSpeed, the speed at curve input 0
    float damping;   // smoothing factor per point; 0 or 1: none
    float previousValue;
    float currentValue;
    float curveGamma;
    int32_t curveType; // SpeedCurveType
};

struct Speed {
    Animator animator;
    void* object;              // borrowed, may be null
    ObjectSetter objectSetter; // may be null
    char* key;                 // owned copy, may be null
    float startValue;
    float startDistance; // 0: no start ramp
    float endValue;
    float endDistance; // 0: no end ramp
    float startSpeedMaxCoef;
    float pressureRatio;
    int32_t pressureMode; // PressureMode
    SpeedChannel speed;
    SpeedChannel pressure; // fromInput and toInput are kept, never used
    float segmentLength;
    float travelled;
    int32_t pointCount;
    Point lastPoint;
    int64_t lastTimestamp;
};

// A new Speed with the defaults (value range 0 to 1 from speeds 0 to 1,
// no smoothing, symmetric linear curves), or null when memory runs out.
void* Speed_Alloc();
// Frees the key copy and the record; null does nothing.
void Speed_Free(void* speed);

void* Speed_GetObject(const Speed* speed);
const char* Speed_GetKey(const Speed* speed); // owned by the Speed

float Speed_GetFromValue(const Speed* speed);
float Speed_GetToValue(const Speed* speed);
float Speed_GetCurveGamma(const Speed* speed);
void Speed_SetFromSpeed(Speed* speed, float fromSpeed);
void Speed_SetToSpeed(Speed* speed, float toSpeed);
// Stores damping / 240: the preset gives it per 240 points.
void Speed_SetDamping(Speed* speed, float damping);
// Stores the factor unchanged.
void Speed_SetFilter(Speed* speed, float factor);

float Speed_GetStartValue(const Speed* speed);
void Speed_SetStartValue(Speed* speed, float value);
void Speed_SetStartDistance(Speed* speed, float distance);
float Speed_GetEndValue(const Speed* speed);
void Speed_SetEndValue(Speed* speed, float value);
float Speed_GetEndDistance(const Speed* speed);
void Speed_SetEndDistance(Speed* speed, float distance);
float Speed_GetStartSpeedMaxCoef(const Speed* speed);
void Speed_SetStartSpeedMaxCoef(Speed* speed, float coefficient);

float Speed_GetPressureRatio(const Speed* speed);
void Speed_SetPressureRatio(Speed* speed, float ratio);
PressureMode Speed_GetPressureMode(const Speed* speed);
void Speed_SetPressureMode(Speed* speed, PressureMode mode);
float Speed_GetFromPressureValue(const Speed* speed);
void Speed_SetFromPressureValue(Speed* speed, float value);
float Speed_GetToPressureValue(const Speed* speed);
void Speed_SetToPressureValue(Speed* speed, float value);
void Speed_SetFromPressure(Speed* speed, float pressure);
void Speed_SetToPressure(Speed* speed, float pressure);
// Stores damping / 240, as Speed_SetDamping.
void Speed_SetPressureDamping(Speed* speed, float damping);
void Speed_SetPressureFilter(Speed* speed, float factor);
float Speed_GetPressureCurveGamma(const Speed* speed);
void Speed_SetPressureCurveGamma(Speed* speed, float gamma);
SpeedCurveType Speed_GetPressureCurveType(const Speed* speed);
void Speed_SetPressureCurveType(Speed* speed, SpeedCurveType type);
