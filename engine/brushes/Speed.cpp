/*
 * Turns stroke movement and pen pressure into one number and hands it to an object's setter under
 * a key. Each added point updates a speed and a pressure channel, which hold a value for the start
 * and the end of the newest segment; drawing steps then interpolate between the two, mix the
 * channels and apply ramps over distance. `BeginCurve` must come first, since it resets the
 * distance, point count and clock that the rest build on. Values reach the object at once through
 * `Animate`, or in two passes where the second knows the whole stroke's length.
 */
#include "brushes/Speed.h"

#include "renderer/TouchState.h"
#include "runtime/Dictionary.h"
#include "runtime/String.h"

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Into [lo, hi]; NaN gives lo, so no NaN ever reaches a target.
float ClampInto(float value, float lo, float hi)
{
    if (!(value >= lo))
        return lo;
    if (value > hi)
        return hi;
    return value;
}

// The cast holds only while `animator` sits at the very start of `Speed`, so no field may be
// placed before it.
Speed* AsSpeed(Animator* animator)
{
    return static_cast<Speed*>(static_cast<void*>(animator));
}

// Expects t in 0 to 1. The gamma form is a plain power; any other curve type takes the symmetric
// form, two mirrored halves that meet at 0.5. With gamma 2, t 0.25 gives 0.5 * 0.5^2 = 0.125 and t
// 0.75 gives 1 - 0.125 = 0.875.
float CurveOf(const SpeedChannel& block, float t)
{
    double gamma = block.curveGamma;
    if (block.curveType == SpeedCurveGamma)
        return static_cast<float>(std::pow(static_cast<double>(t), gamma));
    if (t < 0.5f)
        return static_cast<float>(0.5 * std::pow(2.0 * t, gamma));
    // 2t - 2 is negative or zero here, and a negative base with a fractional gamma would give NaN,
    // hence the absolute value.
    return static_cast<float>(1.0 - 0.5 * std::pow(std::fabs(2.0 * t - 2.0), gamma));
}

// Maps the curve input t onto the block's range and smooths the block. The
// input is kept in 0 to 1: a pressure outside it (or a curve bound that
// puts the speed outside the bounds) would otherwise fold the symmetric
// curve back or make the power NaN.
void UpdateParameters(const Speed* speed, SpeedChannel& block, float t)
{
    t = ClampInto(t, 0.0f, 1.0f);
    // `fromValue` may be the larger end, so the bounds are sorted before they serve as a clamp.
    // The clamp matters for a negative gamma, where t 0 makes the power infinite.
    float lo = std::fmin(block.fromValue, block.toValue);
    float hi = std::fmax(block.fromValue, block.toValue);
    float c = CurveOf(block, t);
    float target = ClampInto(block.fromValue + c * (block.toValue - block.fromValue), lo, hi);
    // The second point closes the first segment. Starting from the target makes both ends of that
    // segment equal, so nothing is smoothed from the previous stroke's value.
    if (speed->pointCount == 2)
        block.currentValue = target;
    // The old end becomes the new start before it is overwritten, which keeps the value continuous
    // across segments. With current 10, target 20 and damping 0.25, the segment runs from 10 to
    // 12.5.
    block.previousValue = block.currentValue;
    if (block.damping > 0.0f) {
        // A factor above 1 overshoots the target each point and diverges
        // beyond 2; 1 is already "no smoothing".
        float factor = block.damping < 1.0f ? block.damping : 1.0f;
        block.currentValue = block.currentValue * (1.0f - factor) + target * factor;
    } else {
        block.currentValue = target;
    }
}

// Curve input of the speed block for one segment. No distance over no time
// carries no speed, and equal speed bounds leave no range: both give 0. A
// distance over no time (or a clock gone backwards) is infinitely fast, so
// the upper bound.
float SpeedInput(const Speed* speed, float dt)
{
    float fromSpeed = speed->speed.fromInput;
    float toSpeed = speed->speed.toInput;
    if (fromSpeed == toSpeed)
        return 0.0f;
    float lo = std::fmin(fromSpeed, toSpeed);
    float hi = std::fmax(fromSpeed, toSpeed);
    // Only the first segment has its upper bound scaled. With bounds 100 and 500 and a coefficient
    // of 0.5, a measured 400 is cut to 250, giving (250 - 500) / (100 - 500) = 0.625.
    if (speed->pointCount == 2)
        hi = hi * speed->startSpeedMaxCoef;
    float measured;
    if (dt > 0.0f)
        measured = speed->segmentLength / dt;
    else if (speed->segmentLength > 0.0f)
        measured = INFINITY;
    else
        return 0.0f;
    // The clamp also turns the infinite speed into a finite bound before the division. The divisor
    // cannot be zero because equal bounds returned earlier.
    measured = ClampInto(measured, lo, hi);
    return (measured - toSpeed) / (fromSpeed - toSpeed);
}

// Eases value in from rampValue while distance is within the first length
// of path: a quarter circle from rampValue at distance 0 to value at length.
float Ramp(float rampValue, float value, float distance, float length)
{
    // Written as negated comparisons so that a NaN length or distance, like a zero or negative
    // length, gives the plain value.
    if (!(length > 0.0f) || !(distance < length))
        return value;
    // The cap at 1 covers a negative distance, which would otherwise put a negative number under
    // the square root. For ramp value 0, value 10, distance 20 and length 100, k is 0.8, w is 0.6
    // and the result is 6.
    float k = std::fmin(1.0f - distance / length, 1.0f);
    float w = std::sqrt(1.0f - k * k);
    return rampValue * (1.0f - w) + w * value;
}

float Interpolated(const SpeedChannel& block, float u)
{
    return block.previousValue + u * (block.currentValue - block.previousValue);
}

// The shared first steps of Animate and the deferred pre-render: advances
// `travelled` by the segment's length and answers the value before the end
// ramp; writes the segment's length through length.
float ValueAlongSegment(Speed* speed, float share, Point from, Point to, float* length)
{
    float u = ClampInto(share, 0.0f, 1.0f);
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Added before the start ramps, so they measure to the segment's end. Every call counts its
    // segment, so running both `Animate` and `DeferredAnimatePreRender` on one segment would count
    // it twice.
    speed->travelled += len;
    *length = len;

    float s = Interpolated(speed->speed, u);
    float p = Interpolated(speed->pressure, u);
    s = Ramp(speed->startValue, s, speed->travelled, speed->startDistance);
    p = Ramp(speed->startValue, p, speed->travelled, speed->startDistance);

    if (!usePressure)
        return s;
    if (speed->pressureMode == PressureModeMultiply)
        return p * s;
    // The ratio is the share of pressure: speed value 10 and pressure value 20 at 0.25 give 12.5.
    // From 1 up pressure decides alone, and at 0 or below speed does.
    float ratio = speed->pressureRatio;
    if (ratio > 0.0f && ratio < 1.0f)
        return s * (1.0f - ratio) + p * ratio;
    if (ratio > 0.0f)
        return p;
    return s;
}

void SetOnObject(const Speed* speed, float value, float travelled)
{
    // Only Brush, Smudge and Pixelator have setters; a Speed bound to any
    // other element, or to none, drives nothing.
    if (!speed->objectSetter || !speed->object || !speed->key)
        return;
    ObjectSetterArguments arguments = {speed->object, speed->key, PtrFromFloat(value), PtrFromFloat(travelled)};
    speed->objectSetter(&arguments);
}

// Joins object address, key and suffix, so animators driving different keys of one object can
// share a dictionary. The segment is not part of the name: storing a second segment in the same
// dictionary replaces the first. Object and key must not change between the two deferred passes.
std::string DeferredKey(const Speed* speed, const char* suffix)
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", speed->object);
    std::string text = address;
    text += '.';
    text += speed->key ? speed->key : "";
    text += suffix;
    return text;
}

void SetObject(const AnimatorObjectArguments* arguments)
{
    AsSpeed(arguments->animator)->object = arguments->object;
}

void SetObjectSetter(const AnimatorSetterArguments* arguments)
{
    AsSpeed(arguments->animator)->objectSetter = arguments->setter;
}

void SetKey(const AnimatorKeyArguments* arguments)
{
    Speed* speed = AsSpeed(arguments->animator);
    // Copied before the old key is freed, so passing the string from `Speed_GetKey` still reads
    // live memory.
    char* copy = String_Copy(arguments->key);
    String_Free(speed->key);
    speed->key = copy;
}

void SetFromValue(const AnimatorValueArguments* arguments)
{
    AsSpeed(arguments->animator)->speed.fromValue = FloatFromPtr(arguments->value);
}

void SetToValue(const AnimatorValueArguments* arguments)
{
    AsSpeed(arguments->animator)->speed.toValue = FloatFromPtr(arguments->value);
}

void SetCurveGamma(const AnimatorValueArguments* arguments)
{
    AsSpeed(arguments->animator)->speed.curveGamma = FloatFromPtr(arguments->value);
}

void SetCurveType(const AnimatorValueArguments* arguments)
{
    // The type travels as an integer inside the pointer word, not as an address; the low 32 bits
    // are kept.
    uintptr_t word = reinterpret_cast<uintptr_t>(arguments->value);
    AsSpeed(arguments->animator)->speed.curveType = static_cast<int32_t>(static_cast<uint32_t>(word));
}

// The channels keep their last values, which the second point replaces. The first point does not
// touch the clock, so the first segment's time runs from this call.
void BeginCurve(Animator* animator)
{
    Speed* speed = AsSpeed(animator);
    speed->travelled = 0.0f;
    speed->pointCount = 0;
    speed->lastTimestamp = timestamp;
}

void Animate(const AnimatorAnimateArguments* arguments)
{
    Speed* speed = AsSpeed(arguments->animator);
    float length;
    float value = ValueAlongSegment(speed, arguments->share, arguments->from, arguments->to, &length);
    // Measured from the segment's start, so in this immediate path the end
    // ramp eases in over the stroke's first endDistance; the taper at the
    // stroke's end comes from the deferred pair.
    value = Ramp(speed->endValue, value, speed->travelled - length, speed->endDistance);
    SetOnObject(speed, value, speed->travelled);
}

void UpdateByAddingPoint(const AnimatorPointArguments* arguments)
{
    Speed* speed = AsSpeed(arguments->animator);
    Point point = arguments->point;
    // Stops at the maximum because signed overflow is undefined, and a count wrapped to negative
    // would be taken for a new stroke's first point.
    if (speed->pointCount < INT32_MAX)
        speed->pointCount += 1;
    if (speed->pointCount < 2) {
        speed->lastPoint = point;
        return;
    }
    float dt = Timestamp_SecondsSince(speed->lastTimestamp);
    speed->lastTimestamp = timestamp;
    float dx = point.x - speed->lastPoint.x;
    float dy = point.y - speed->lastPoint.y;
    // The zoom factor scales the length used for speed only. `travelled` and the ramp distances
    // stay in the unscaled units of the segment points.
    speed->segmentLength = arguments->zoomFactor * std::sqrt(dx * dx + dy * dy);
    speed->lastPoint = point;

    float t = SpeedInput(speed, dt);
    float ratio = speed->pressureRatio;
    // The choice follows the mixing in `ValueAlongSegment`: both channels when both are read,
    // otherwise just the one that decides. A skipped channel keeps its old values, so changing
    // mode or ratio during a stroke can bring them in until the next point.
    if (usePressure && ((ratio > 0.0f && ratio < 1.0f) || speed->pressureMode == PressureModeMultiply)) {
        UpdateParameters(speed, speed->speed, t);
        UpdateParameters(speed, speed->pressure, pressure);
    } else if (!usePressure || ratio < 1.0f) {
        UpdateParameters(speed, speed->speed, t);
    } else {
        UpdateParameters(speed, speed->pressure, pressure);
    }

    if (speed->pointCount == 2) {
        // The target takes its start-of-stroke value at once.
        AnimatorAnimateArguments start = {&speed->animator, 0.0f, PointMake(0, 0), PointMake(0, 0)};
        // Both points are equal, so this sends a value without adding to `travelled`.
        Animate(&start);
    }
}

// A tap has no segment to measure, so it sends the middle of the speed range, ignoring curve,
// pressure and ramps: 4 and 10 give 7.
void AnimateTap(Animator* animator)
{
    const Speed* speed = AsSpeed(animator);
    SetOnObject(speed, (speed->speed.fromValue + speed->speed.toValue) / 2.0f, 0.0f);
}

// Stores the value without the end ramp, because the distance left to the stroke's end is unknown
// until its last segment has passed through here.
void DeferredAnimatePreRender(const AnimatorDeferredArguments* arguments)
{
    Speed* speed = AsSpeed(arguments->animator);
    float length;
    float value = ValueAlongSegment(speed, arguments->share, arguments->from, arguments->to, &length);
    Dictionary_Set(arguments->values, DeferredKey(speed, ".value").c_str(), PtrFromFloat(value));
    Dictionary_Set(arguments->values, DeferredKey(speed, ".distance").c_str(), PtrFromFloat(speed->travelled));
}

void DeferredAnimateRender(const AnimatorDeferredArguments* arguments)
{
    const Speed* speed = AsSpeed(arguments->animator);
    float value = FloatFromPtr(Dictionary_Get(arguments->values, DeferredKey(speed, ".value").c_str()));
    float distance = FloatFromPtr(Dictionary_Get(arguments->values, DeferredKey(speed, ".distance").c_str()));
    // `travelled` must be the full stroke length by now, so this pass runs after every pre-render
    // of the stroke and before the next `BeginCurve`. With 500 travelled, distance 450 and
    // `endDistance` 100, 50 remain; value 10 with end value 0 becomes about 8.66.
    float remaining = speed->travelled - distance;
    value = Ramp(speed->endValue, value, remaining, speed->endDistance);
    SetOnObject(speed, value, distance);
}

void EndCurve(Animator*) {}

// Filled by position, so the order must match `AnimatorOperations`. Several neighbours share a
// signature, such as `SetFromValue` and `SetToValue`, and swapping them would still compile.
const AnimatorOperations speedOperations = {
    SetObject,
    SetObjectSetter,
    SetKey,
    SetFromValue,
    SetToValue,
    SetCurveGamma,
    SetCurveType,
    BeginCurve,
    UpdateByAddingPoint,
    Animate,
    AnimateTap,
    DeferredAnimatePreRender,
    DeferredAnimateRender,
    EndCurve,
};

// Gamma 1 makes the symmetric curve a straight line, and damping 1 means no smoothing, so an
// unconfigured channel passes its input through as its value.
SpeedChannel DefaultChannel()
{
    SpeedChannel block = {};
    block.fromValue = 0.0f;
    block.toValue = 1.0f;
    block.fromInput = 0.0f;
    block.toInput = 1.0f;
    block.damping = 1.0f;
    block.curveGamma = 1.0f;
    block.curveType = SpeedCurveSymmetric;
    return block;
}

} // namespace

// Null and unknown words fall back to the symmetric curve.
SpeedCurveType SpeedCurveTypeFromString(const char* text)
{
    return text && std::strcmp(text, "gamma") == 0 ? SpeedCurveGamma : SpeedCurveSymmetric;
}

PressureMode PressureModeFromString(const char* text)
{
    return text && std::strcmp(text, "multiply") == 0 ? PressureModeMultiply : PressureModeMix;
}

// Returns null when memory runs out. The starting pressure ratio of 1 lets pressure decide alone
// whenever `usePressure` is on.
void* Speed_Alloc()
{
    Speed* speed = new (std::nothrow) Speed{};
    if (!speed)
        return nullptr;
    speed->animator.operations = &speedOperations;
    speed->startSpeedMaxCoef = 1.0f;
    speed->pressureRatio = 1.0f;
    speed->pressureMode = PressureModeMix;
    speed->speed = DefaultChannel();
    speed->pressure = DefaultChannel();
    return speed;
}

// Frees the key copy but not `object`, which is only borrowed.
void Speed_Free(void* object)
{
    Speed* speed = static_cast<Speed*>(object);
    if (!speed)
        return;
    String_Free(speed->key);
    delete speed;
}

void* Speed_GetObject(const Speed* speed) { return speed->object; }
// The string belongs to the speed and dies with the next key change or `Speed_Free`.
const char* Speed_GetKey(const Speed* speed) { return speed->key; }

float Speed_GetFromValue(const Speed* speed) { return speed->speed.fromValue; }
float Speed_GetToValue(const Speed* speed) { return speed->speed.toValue; }
float Speed_GetCurveGamma(const Speed* speed) { return speed->speed.curveGamma; }
void Speed_SetFromSpeed(Speed* speed, float fromSpeed) { speed->speed.fromInput = fromSpeed; }
void Speed_SetToSpeed(Speed* speed, float toSpeed) { speed->speed.toInput = toSpeed; }
// Writes the same field as `Speed_SetFilter`, scaled: 60 is stored as 0.25, and 240 or more means
// no smoothing. The later of the two calls wins.
void Speed_SetDamping(Speed* speed, float damping) { speed->speed.damping = damping / 240.0f; }
void Speed_SetFilter(Speed* speed, float factor) { speed->speed.damping = factor; }

float Speed_GetStartValue(const Speed* speed) { return speed->startValue; }
void Speed_SetStartValue(Speed* speed, float value) { speed->startValue = value; }
// Zero or a negative distance switches the start ramp off.
void Speed_SetStartDistance(Speed* speed, float distance) { speed->startDistance = distance; }
float Speed_GetEndValue(const Speed* speed) { return speed->endValue; }
void Speed_SetEndValue(Speed* speed, float value) { speed->endValue = value; }
float Speed_GetEndDistance(const Speed* speed) { return speed->endDistance; }
void Speed_SetEndDistance(Speed* speed, float distance) { speed->endDistance = distance; }
float Speed_GetStartSpeedMaxCoef(const Speed* speed) { return speed->startSpeedMaxCoef; }
void Speed_SetStartSpeedMaxCoef(Speed* speed, float coefficient) { speed->startSpeedMaxCoef = coefficient; }

float Speed_GetPressureRatio(const Speed* speed) { return speed->pressureRatio; }
void Speed_SetPressureRatio(Speed* speed, float ratio) { speed->pressureRatio = ratio; }
PressureMode Speed_GetPressureMode(const Speed* speed) { return static_cast<PressureMode>(speed->pressureMode); }
void Speed_SetPressureMode(Speed* speed, PressureMode mode) { speed->pressureMode = mode; }
float Speed_GetFromPressureValue(const Speed* speed) { return speed->pressure.fromValue; }
void Speed_SetFromPressureValue(Speed* speed, float value) { speed->pressure.fromValue = value; }
float Speed_GetToPressureValue(const Speed* speed) { return speed->pressure.toValue; }
void Speed_SetToPressureValue(Speed* speed, float value) { speed->pressure.toValue = value; }
void Speed_SetFromPressure(Speed* speed, float pressureValue) { speed->pressure.fromInput = pressureValue; }
void Speed_SetToPressure(Speed* speed, float pressureValue) { speed->pressure.toInput = pressureValue; }
// Scaled by 240 like the speed channel's damping, while `Speed_SetPressureFilter` stores the
// factor in the same field unchanged.
void Speed_SetPressureDamping(Speed* speed, float damping) { speed->pressure.damping = damping / 240.0f; }
void Speed_SetPressureFilter(Speed* speed, float factor) { speed->pressure.damping = factor; }
float Speed_GetPressureCurveGamma(const Speed* speed) { return speed->pressure.curveGamma; }
void Speed_SetPressureCurveGamma(Speed* speed, float gamma) { speed->pressure.curveGamma = gamma; }
SpeedCurveType Speed_GetPressureCurveType(const Speed* speed) { return static_cast<SpeedCurveType>(speed->pressure.curveType); }
void Speed_SetPressureCurveType(Speed* speed, SpeedCurveType type) { speed->pressure.curveType = type; }
