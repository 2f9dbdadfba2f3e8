/*
 * Checks how the text attributes of a speed element are turned into the fields of a Speed. One
 * table feeds the text "2.5" to a list of float attributes and reads back the field each should
 * reach; a second test covers words, the key and refused names. Both pass maxSpeed, an in-out
 * value that a speed bound can raise but not lower.
 */
#include "brushes/Speed.h"
#include "brushes/SpeedElement.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using SpeedPointer = std::unique_ptr<Speed, void (*)(void*)>;

struct FloatCase {
    const char* name;
    float (*read)(const Speed* speed);
    float expected; // of the text "2.5"
};

TEST(SpeedElement, EveryFloatAttributeReachesItsSetter)
{
    // The two damping rows expect 2.5 / 240, since those setters divide by 240 before storing.
    const FloatCase cases[] = {
        {"fromValue", Speed_GetFromValue, 2.5f},
        {"toValue", Speed_GetToValue, 2.5f},
        {"curveGamma", Speed_GetCurveGamma, 2.5f},
        {"pressureRatio", Speed_GetPressureRatio, 2.5f},
        {"fromPressureValue", Speed_GetFromPressureValue, 2.5f},
        {"toPressureValue", Speed_GetToPressureValue, 2.5f},
        {"pressureCurveGamma", Speed_GetPressureCurveGamma, 2.5f},
        {"startValue", Speed_GetStartValue, 2.5f},
        {"endValue", Speed_GetEndValue, 2.5f},
        {"endDistance", Speed_GetEndDistance, 2.5f},
        {"startSpeedMaxCoef", Speed_GetStartSpeedMaxCoef, 2.5f},
        {"fromSpeed", [](const Speed* s) { return s->speed.fromInput; }, 2.5f},
        {"toSpeed", [](const Speed* s) { return s->speed.toInput; }, 2.5f},
        {"damping", [](const Speed* s) { return s->speed.damping; }, 2.5f / 240},
        {"pressureDamping", [](const Speed* s) { return s->pressure.damping; }, 2.5f / 240},
        {"startDistance", [](const Speed* s) { return s->startDistance; }, 2.5f},
    };
    for (const FloatCase& c : cases) {
        // A new Speed for each row, so a value left by an earlier row cannot satisfy a later one.
        SpeedPointer speed(static_cast<Speed*>(Speed_Alloc()), Speed_Free);
        float maxSpeed = 1400;
        EXPECT_TRUE(SpeedElement_ApplyAttribute(speed.get(), c.name, "2.5", &maxSpeed)) << c.name;
        EXPECT_FLOAT_EQ(c.read(speed.get()), c.expected) << c.name;
        EXPECT_FLOAT_EQ(maxSpeed, 1400) << c.name;
    }
}

TEST(SpeedElement, WordsKeyAndMaximumSpeed)
{
    SpeedPointer speed(static_cast<Speed*>(Speed_Alloc()), Speed_Free);
    float maxSpeed = 1400;
    Speed* s = speed.get();
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "key", "color.a", &maxSpeed));
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "curveType", "gamma", &maxSpeed));
    // The name is known, so the call reports true, but the word is matched by case and "Gamma"
    // falls back to symmetric.
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "pressureCurveType", "Gamma", &maxSpeed));
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "pressureMode", "multiply", &maxSpeed));
    EXPECT_STREQ(Speed_GetKey(s), "color.a");
    EXPECT_EQ(s->speed.curveType, SpeedCurveGamma);
    EXPECT_EQ(Speed_GetPressureCurveType(s), SpeedCurveSymmetric);
    EXPECT_EQ(Speed_GetPressureMode(s), PressureModeMultiply);
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "toSpeed", "1800", &maxSpeed));
    EXPECT_FLOAT_EQ(maxSpeed, 1800);
    // 1500 is above the starting 1400 but below the 1800 already seen, so the maximum stays.
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "fromSpeed", "1500", &maxSpeed));
    EXPECT_FLOAT_EQ(maxSpeed, 1800);
    EXPECT_TRUE(SpeedElement_ApplyAttribute(s, "fromSpeed", "1500", nullptr));
    EXPECT_FALSE(SpeedElement_ApplyAttribute(s, "id", "x", &maxSpeed));
    EXPECT_FALSE(SpeedElement_ApplyAttribute(s, "object", "x", &maxSpeed));
    // Attribute names are matched by case too, so 9000 is not taken up.
    EXPECT_FALSE(SpeedElement_ApplyAttribute(s, "FromSpeed", "9000", &maxSpeed));
    EXPECT_FLOAT_EQ(maxSpeed, 1800);
}

} // namespace
