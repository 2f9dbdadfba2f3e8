/*
 * Turns one pair of name and value text into one parameter change on a Speed. A chain of name
 * tests handles the attributes that go through the animator, hold an enum or also raise the
 * maximum speed; the remaining names are looked up in a table of plain float setters. A name found
 * in neither place answers false with nothing changed.
 */
#include "brushes/SpeedElement.h"

#include "brushes/Animator.h"
#include "brushes/PresetValues.h"
#include "brushes/Speed.h"

#include <cstdint>
#include <cstring>

namespace {

bool Is(const char* text, const char* word)
{
    return std::strcmp(text, word) == 0;
}

using FloatSetter = void (*)(Speed* speed, float value);

struct FloatAttribute {
    const char* name;
    FloatSetter set;
};

// The two smoothing attributes differ in scale: a "damping" of 24 is stored as 24 / 240 = 0.1,
// while a "filter" of 0.1 is stored as it is.
const FloatAttribute floatAttributes[] = {
    {"pressureRatio", Speed_SetPressureRatio},
    {"fromPressureValue", Speed_SetFromPressureValue},
    {"toPressureValue", Speed_SetToPressureValue},
    {"pressureCurveGamma", Speed_SetPressureCurveGamma},
    {"startValue", Speed_SetStartValue},
    {"damping", Speed_SetDamping},
    {"filter", Speed_SetFilter},
    {"fromPressure", Speed_SetFromPressure},
    {"toPressure", Speed_SetToPressure},
    {"pressureDamping", Speed_SetPressureDamping},
    {"pressureFilter", Speed_SetPressureFilter},
    {"startDistance", Speed_SetStartDistance},
    {"endValue", Speed_SetEndValue},
    {"endDistance", Speed_SetEndDistance},
    {"startSpeedMaxCoef", Speed_SetStartSpeedMaxCoef},
};

void* FloatWord(const char* value)
{
    return PtrFromFloat(String_FloatValue(value));
}

// With a maximum of 5, a speed of 3 keeps 5 and a speed of 8 makes it 8. A null maxSpeed skips the
// tracking.
void RaiseMaxSpeed(float* maxSpeed, float speed)
{
    if (maxSpeed && !(*maxSpeed > speed))
        *maxSpeed = speed;
}

} // namespace

bool SpeedElement_ApplyAttribute(Speed* speed, const char* name, const char* value, float* maxSpeed)
{
    if (!speed || !name)
        return false;
    Animator* animator = &speed->animator;
    if (Is(name, "key")) {
        Animator_SetKey(animator, value);
    } else if (Is(name, "fromValue")) {
        Animator_SetFromValue(animator, FloatWord(value));
    } else if (Is(name, "toValue")) {
        Animator_SetToValue(animator, FloatWord(value));
    } else if (Is(name, "curveGamma")) {
        Animator_SetCurveGamma(animator, FloatWord(value));
    } else if (Is(name, "curveType")) {
        // The enum is 32 bits wide, so it is widened to pointer size before it becomes the word
        // the animator takes.
        Animator_SetCurveType(animator, reinterpret_cast<void*>(static_cast<intptr_t>(SpeedCurveTypeFromString(value))));
    } else if (Is(name, "pressureMode")) {
        Speed_SetPressureMode(speed, PressureModeFromString(value));
    } else if (Is(name, "pressureCurveType")) {
        Speed_SetPressureCurveType(speed, SpeedCurveTypeFromString(value));
    } else if (Is(name, "fromSpeed")) {
        Speed_SetFromSpeed(speed, String_FloatValue(value));
        RaiseMaxSpeed(maxSpeed, String_FloatValue(value));
    } else if (Is(name, "toSpeed")) {
        Speed_SetToSpeed(speed, String_FloatValue(value));
        RaiseMaxSpeed(maxSpeed, String_FloatValue(value));
    } else {
        for (const FloatAttribute& attribute : floatAttributes) {
            if (Is(attribute.name, name)) {
                attribute.set(speed, String_FloatValue(value));
                return true;
            }
        }
        return false;
    }
    return true;
}
