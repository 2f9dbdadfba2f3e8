/*
 * Drives a Speed through the Animator calls that a stroke makes and checks the values its setter
 * receives. BeginCurve starts a stroke, adding points measures speed and pressure, the second
 * point sets a first value, and Animate then sets one value per segment. The deferred pair splits
 * that last step: pre-rendering records value and distance in a dictionary, and rendering reads
 * them back and tapers the tip. The clock, the pressure switch and the pressure are globals that
 * must be set before a point is added.
 */
#include "brushes/Speed.h"
#include "renderer/TouchState.h"
#include "runtime/Dictionary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct SetCall {
    std::string key;
    float value;
    float travelled;
};

// The object a Speed drives in these tests: it records every setter call.
struct Target {
    std::vector<SetCall> calls;
};

// Needs a Target as its object and a non-null key, from which a std::string is built. A Speed
// holds back its call when either is absent, as the binding test below checks.
void RecordingSetter(const ObjectSetterArguments* arguments)
{
    static_cast<Target*>(arguments->object)->calls.push_back(
        {arguments->key, FloatFromPtr(arguments->value), FloatFromPtr(arguments->travelled)});
}

// Binds a Speed to a recording target. The globals are reset before and after each test, so a pen
// test cannot leak its pressure into the next one.
class SpeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timestamp = 0;
        usePressure = false;
        pressure = 0.0f;
        speed = static_cast<Speed*>(Speed_Alloc());
        ASSERT_NE(speed, nullptr);
        Bind(speed, "brushWidth");
    }

    void TearDown() override
    {
        Speed_Free(speed);
        usePressure = false;
        pressure = 0.0f;
    }

    // Object, setter and key must all be set before a Speed calls anything.
    void Bind(Speed* s, const char* key)
    {
        Animator_SetObject(&s->animator, &target);
        Animator_SetObjectSetter(&s->animator, RecordingSetter);
        Animator_SetKey(&s->animator, key);
    }

    void SetValues(float from, float to)
    {
        Animator_SetFromValue(&speed->animator, PtrFromFloat(from));
        Animator_SetToValue(&speed->animator, PtrFromFloat(to));
    }

    // Begins a stroke at time 0 with its first point at the origin.
    void Begin()
    {
        timestamp = 0;
        Animator_BeginCurve(&speed->animator);
        Animator_UpdateByAddingPoint(&speed->animator, PointMake(0, 0), 1.0f);
        now = 0;
    }

    // The next point, distance along x from the previous one, after ms.
    void Next(float distance, int64_t ms, float zoom = 1.0f)
    {
        now += ms;
        x += distance;
        // The time must be set before the point is added, because it is read during that call.
        timestamp = now;
        Animator_UpdateByAddingPoint(&speed->animator, PointMake(x, 0), zoom);
    }

    // Animates a segment of the given length along x. The length moves the travelled distance, and
    // so the ramps; share picks a value between the previous point's at 0 and the latest point's
    // at 1.
    void Segment(float length, float share = 1.0f)
    {
        Animator_Animate(&speed->animator, share, PointMake(0, 0), PointMake(length, 0));
    }

    // NAN compares unequal to everything, so a check after a missing call fails and the empty
    // vector is not read.
    float Last() const { return target.calls.empty() ? NAN : target.calls.back().value; }

    Speed* speed = nullptr;
    Target target;
    int64_t now = 0;
    float x = 0;
};

const float Tolerance = 1e-5f;

// --- curves -----------------------------------------------------------------

struct CurveCase {
    bool pressureBlock;
    SpeedCurveType type;
    float gamma;
    float t;
    float curve; // expected c(t)
};

class SpeedCurveTest : public SpeedTest, public ::testing::WithParamInterface<CurveCase> {};

// The curve input t is given exactly: in the speed block, fromSpeed 1 and
// toSpeed 0 make t the measured speed (distance t over one second); in the
// pressure block t is the pen pressure. The value range 10..20 shows the
// mapping fromValue + c (toValue - fromValue).
TEST_P(SpeedCurveTest, SecondPointTakesTheCurveValue)
{
    const CurveCase& c = GetParam();
    if (c.pressureBlock) {
        usePressure = true;
        pressure = c.t;
        // The default mix ratio of 1 takes pressure alone, so the distance of 0.5 used below has
        // no influence.
        Speed_SetFromPressureValue(speed, 10.0f);
        Speed_SetToPressureValue(speed, 20.0f);
        Speed_SetPressureCurveType(speed, c.type);
        Speed_SetPressureCurveGamma(speed, c.gamma);
    } else {
        SetValues(10.0f, 20.0f);
        // The curve input works out as (toSpeed - speed) / (toSpeed - fromSpeed). With bounds 1
        // and 0 that is -speed / -1, the speed itself; the default order would give 1 - speed.
        Speed_SetFromSpeed(speed, 1.0f);
        Speed_SetToSpeed(speed, 0.0f);
        // The generic setter takes a pointer, so the enum value travels as a small integer cast to
        // one and not as an address.
        Animator_SetCurveType(&speed->animator, reinterpret_cast<void*>(static_cast<uintptr_t>(c.type)));
        Animator_SetCurveGamma(&speed->animator, PtrFromFloat(c.gamma));
    }
    Begin();
    Next(c.pressureBlock ? 0.5f : c.t, 1000);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_NEAR(Last(), 10.0f + 10.0f * c.curve, 1e-4f);
}

// Symmetric bends each half towards its own end: c = 0.5 (2t)^gamma below one half, mirrored
// above. For gamma 2, t 0.25 gives 0.5 x 0.25 = 0.125 and t 0.75 gives 1 - 0.125 = 0.875. The
// plain gamma curve is t^gamma, so 0.75 gives 0.5625. The pressure rows expect the same numbers as
// the speed rows.
INSTANTIATE_TEST_SUITE_P(Table, SpeedCurveTest,
                         ::testing::Values(CurveCase{false, SpeedCurveSymmetric, 1.0f, 0.25f, 0.25f},
                                           CurveCase{false, SpeedCurveSymmetric, 1.0f, 0.75f, 0.75f},
                                           CurveCase{false, SpeedCurveSymmetric, 2.0f, 0.25f, 0.125f},
                                           CurveCase{false, SpeedCurveSymmetric, 2.0f, 0.75f, 0.875f},
                                           CurveCase{false, SpeedCurveSymmetric, 0.5f, 0.25f, 0.35355339f},
                                           CurveCase{false, SpeedCurveSymmetric, 0.5f, 0.75f, 0.64644661f},
                                           CurveCase{false, SpeedCurveGamma, 2.0f, 0.25f, 0.0625f},
                                           CurveCase{false, SpeedCurveGamma, 2.0f, 0.75f, 0.5625f},
                                           CurveCase{false, SpeedCurveGamma, 0.5f, 0.25f, 0.5f},
                                           CurveCase{true, SpeedCurveSymmetric, 2.0f, 0.25f, 0.125f},
                                           CurveCase{true, SpeedCurveSymmetric, 2.0f, 0.75f, 0.875f},
                                           CurveCase{true, SpeedCurveGamma, 2.0f, 0.25f, 0.0625f},
                                           CurveCase{true, SpeedCurveGamma, 2.0f, 0.75f, 0.5625f}));

TEST(SpeedWords, CurveTypeAndPressureModeWords)
{
    // The words are matched by case; an unknown word or null gives the default, symmetric or mix.
    EXPECT_EQ(SpeedCurveTypeFromString("gamma"), SpeedCurveGamma);
    EXPECT_EQ(SpeedCurveTypeFromString("symmetric"), SpeedCurveSymmetric);
    EXPECT_EQ(SpeedCurveTypeFromString("Gamma"), SpeedCurveSymmetric);
    EXPECT_EQ(SpeedCurveTypeFromString(""), SpeedCurveSymmetric);
    EXPECT_EQ(SpeedCurveTypeFromString(nullptr), SpeedCurveSymmetric);
    EXPECT_EQ(PressureModeFromString("multiply"), PressureModeMultiply);
    EXPECT_EQ(PressureModeFromString("mix"), PressureModeMix);
    EXPECT_EQ(PressureModeFromString("MULTIPLY"), PressureModeMix);
    EXPECT_EQ(PressureModeFromString(nullptr), PressureModeMix);
}

// --- speed measurement ------------------------------------------------------

struct MeasureCase {
    const char* name;
    float distance;
    int64_t ms;
    float zoom;
    float value; // with the defaults: speeds 0..1 onto values 1..0
};

class SpeedMeasureTest : public SpeedTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(SpeedMeasureTest, DefaultsMapSpeedOntoValue)
{
    // The expected value is 1 - speed with the speed held in 0 .. 1, so standing still gives 1 and
    // a speed of 1 or more gives 0.
    const MeasureCase& c = GetParam();
    Begin();
    Next(c.distance, c.ms, c.zoom);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(std::isfinite(Last()));
    EXPECT_NEAR(Last(), c.value, Tolerance);
}

// 0.1 in 200 ms is a speed of 0.5, and zoom 0.5 halves a distance of 1 to the same speed. Elapsed
// times of zero or less count as infinitely fast, even for no distance, where a plain division
// would be 0 / 0. The lambda turns the name field into the test's name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, SpeedMeasureTest,
                         ::testing::Values(MeasureCase{"fast", 5.0f, 1000, 1.0f, 0.0f},
                                           MeasureCase{"exactlyToSpeed", 1.0f, 1000, 1.0f, 0.0f},
                                           MeasureCase{"still", 0.0f, 1000, 1.0f, 1.0f},
                                           MeasureCase{"quarter", 0.25f, 1000, 1.0f, 0.75f},
                                           MeasureCase{"zoomScalesDistance", 1.0f, 1000, 0.5f, 0.5f},
                                           MeasureCase{"millisecondsAreThousandths", 0.1f, 200, 1.0f, 0.5f},
                                           MeasureCase{"noTimeIsInfinitelyFast", 3.0f, 0, 1.0f, 0.0f},
                                           MeasureCase{"clockBackIsInfinitelyFast", 3.0f, -50, 1.0f, 0.0f},
                                           MeasureCase{"noDistanceOverNoTime", 0.0f, 0, 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedTest, EqualSpeedBoundsGiveTheFromValueNotNaN)
{
    SetValues(3.0f, 7.0f);
    // Equal bounds make the divisor of the curve input zero, which could give NaN or infinity. The
    // answer has to be exactly fromValue.
    Speed_SetFromSpeed(speed, 0.0f);
    Speed_SetToSpeed(speed, 0.0f);
    Begin();
    Next(0.0f, 0);
    // From the third point on, adding a point sets nothing by itself; Animate delivers its value.
    // That is why one call is still the count below.
    Next(2.0f, 16);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(Last(), 3.0f);
    Segment(1.0f);
    EXPECT_EQ(Last(), 3.0f);
}

// Timestamps come from the host as they are; their difference must not
// overflow whatever they hold.
TEST_F(SpeedTest, ExtremeTimestampsGiveAFiniteValue)
{
    // The span is 2^64 - 1 ms, about twice what int64_t can hold, so a plain signed subtraction
    // would overflow. Begin is not used because it sets the clock to 0.
    timestamp = INT64_MIN;
    Animator_BeginCurve(&speed->animator);
    Animator_UpdateByAddingPoint(&speed->animator, PointMake(0, 0), 1.0f);
    timestamp = INT64_MAX;
    Animator_UpdateByAddingPoint(&speed->animator, PointMake(1, 0), 1.0f);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(std::isfinite(Last()));
}

TEST_F(SpeedTest, StartSpeedMaxCoefBoundsOnlyTheFirstEstimate)
{
    Speed_SetFromSpeed(speed, 0.0f);
    Speed_SetToSpeed(speed, 100.0f);
    // The bound is 0.5 x toSpeed = 50, which gives t = (100 - 50) / 100 = 0.5. The later point is
    // measured at its full 80, giving (100 - 80) / 100 = 0.2.
    Speed_SetStartSpeedMaxCoef(speed, 0.5f);
    Begin();
    Next(80.0f, 1000); // bound to 50: t = 0.5
    EXPECT_NEAR(Last(), 0.5f, Tolerance);
    Next(80.0f, 1000); // within the bounds now: t = 0.2
    Segment(0.0f, 0.0f);
    EXPECT_NEAR(Last(), 0.5f, Tolerance); // share 0: the value before the point
    Segment(0.0f, 1.0f);
    EXPECT_NEAR(Last(), 0.2f, Tolerance);
}

TEST_F(SpeedTest, PressureOutsideItsRangeIsHeldAtTheEnds)
{
    usePressure = true;
    Speed_SetFromPressureValue(speed, 2.0f);
    Speed_SetToPressureValue(speed, 4.0f);
    // With a gamma below 1 a negative input would put a root of a negative number into the curve,
    // so pressure has to be held in 0 .. 1 before the curve is applied. NAN is held at the low
    // end.
    Speed_SetPressureCurveGamma(speed, 0.5f);
    struct {
        float pressure;
        float value;
    } cases[] = {{1.5f, 4.0f}, {-0.5f, 2.0f}, {NAN, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        target.calls.clear();
        pressure = c.pressure;
        Begin();
        Next(1.0f, 1000);
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(Last(), c.value);
    }
}

// --- pressure modes ---------------------------------------------------------

struct PressureCase {
    const char* name;
    bool usePressure;
    PressureMode mode;
    float ratio;
    float value;
};

class SpeedPressureTest : public SpeedTest, public ::testing::WithParamInterface<PressureCase> {};

// The speed block yields s = 0.5 (standing still, toValue 0.5) and the
// pressure block p = 0.8 (pressure 0.8 onto 0..1). A block that a mode does
// not update keeps its initial 0.
TEST_P(SpeedPressureTest, ModesCombineSpeedAndPressure)
{
    const PressureCase& c = GetParam();
    SetValues(0.0f, 0.5f);
    usePressure = c.usePressure;
    pressure = 0.8f;
    Speed_SetPressureMode(speed, c.mode);
    Speed_SetPressureRatio(speed, c.ratio);
    Begin();
    Next(0.0f, 1000);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_NEAR(Last(), c.value, Tolerance);
}

// Mix is s + ratio (p - s) with the ratio held in 0 .. 1: a quarter gives 0.5 + 0.25 x 0.3 =
// 0.575. Multiply gives 0.5 x 0.8 = 0.4 and ignores the ratio. With usePressure off just s counts,
// in either mode.
INSTANTIATE_TEST_SUITE_P(Table, SpeedPressureTest,
                         ::testing::Values(PressureCase{"mouseIgnoresPressure", false, PressureModeMix, 1.0f, 0.5f},
                                           PressureCase{"mouseIgnoresMultiply", false, PressureModeMultiply, 0.5f, 0.5f},
                                           PressureCase{"multiply", true, PressureModeMultiply, 1.0f, 0.4f},
                                           PressureCase{"multiplyWhateverTheRatio", true, PressureModeMultiply, 0.0f, 0.4f},
                                           PressureCase{"mixQuarter", true, PressureModeMix, 0.25f, 0.575f},
                                           PressureCase{"mixRatioOneIsPressureAlone", true, PressureModeMix, 1.0f, 0.8f},
                                           PressureCase{"mixRatioAboveOne", true, PressureModeMix, 2.0f, 0.8f},
                                           PressureCase{"mixRatioZeroIsSpeedAlone", true, PressureModeMix, 0.0f, 0.5f},
                                           PressureCase{"mixNegativeRatio", true, PressureModeMix, -1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedTest, MultiplyWithStartRampGivesStartValueSquared)
{
    usePressure = true;
    pressure = 0.3f;
    Speed_SetPressureMode(speed, PressureModeMultiply);
    // At distance 0 each block gives startValue, whatever the speed or pressure, and the product
    // is 0.6 x 0.6 = 0.36. A ramp laid over the finished product would give 0.6.
    Speed_SetStartValue(speed, 0.6f);
    Speed_SetStartDistance(speed, 10.0f);
    Begin();
    Next(2.0f, 100);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_NEAR(Last(), 0.36f, Tolerance);
}

// --- second point, ramps and taper -----------------------------------------

TEST_F(SpeedTest, OnePointStrokeSetsNothing)
{
    Begin();
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(SpeedTest, SecondPointSetsTheStartOfStrokeValue)
{
    // With both ramps set, the end ramp works on the result of the start ramp. At distance 0 its
    // weight is 0, so its 0.75 replaces the 0.25.
    struct {
        float startDistance;
        float endDistance;
        float value;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},  // no ramp: the speed value (standing still: toValue)
        {10.0f, 0.0f, 0.25f}, // start ramp at its start
        {0.0f, 10.0f, 0.75f}, // end ramp at its start
        {10.0f, 10.0f, 0.75f}, // the end ramp comes last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startDistance << " " << c.endDistance);
        target.calls.clear();
        Speed_SetStartValue(speed, 0.25f);
        Speed_SetEndValue(speed, 0.75f);
        Speed_SetStartDistance(speed, c.startDistance);
        Speed_SetEndDistance(speed, c.endDistance);
        Begin();
        Next(0.0f, 1000);
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_NEAR(Last(), c.value, Tolerance);
        EXPECT_EQ(target.calls.back().travelled, 0.0f);
        EXPECT_EQ(target.calls.back().key, "brushWidth");
    }
}

// Value 1 along the stroke (fromValue = toValue = 1); ramps from 0 over 10.
// A quarter circle: w = sqrt(1 - k^2), k = 1 - distance / 10.
TEST_F(SpeedTest, StartRampEasesInByTravelledDistance)
{
    SetValues(1.0f, 1.0f);
    Speed_SetStartDistance(speed, 10.0f);
    Begin();
    // The 1 px between the points is measured as speed but not counted as travelled; the segments
    // passed to Animate are what add distance.
    Next(1.0f, 100);
    // At 2 px k = 0.8 and w = sqrt(1 - 0.64) = 0.6; at 6 px k = 0.4 and w = sqrt(0.84) = 0.916515.
    // From 10 px on the weight stays 1.
    const float expected[] = {0.6f, 0.916515f, 1.0f, 1.0f}; // travelled 2, 6, 10, 14
    const float lengths[] = {2.0f, 4.0f, 4.0f, 4.0f};
    float travelled = 0;
    for (int i = 0; i < 4; i++) {
        Segment(lengths[i]);
        travelled += lengths[i];
        EXPECT_NEAR(Last(), expected[i], Tolerance) << i;
        EXPECT_EQ(target.calls.back().travelled, travelled);
    }
}

// In the immediate path the end ramp is measured from the start of each
// segment, so it eases in like a second start ramp.
TEST_F(SpeedTest, ImmediateEndRampEasesInFromTheSegmentStart)
{
    SetValues(1.0f, 1.0f);
    Speed_SetEndValue(speed, 0.0f);
    Speed_SetEndDistance(speed, 10.0f);
    Begin();
    Next(1.0f, 100);
    // The weight is taken before the segment's own length is added: at 0 it is 0, at 5 it is
    // sqrt(1 - 0.25) = 0.866025, at 10 it is 1.
    const float expected[] = {0.0f, 0.866025f, 1.0f}; // segment starts 0, 5, 10
    for (int i = 0; i < 3; i++) {
        Segment(5.0f);
        EXPECT_NEAR(Last(), expected[i], Tolerance) << i;
    }
}

TEST_F(SpeedTest, BeginCurveRestartsDistanceAndPointsButKeepsValues)
{
    SetValues(0.0f, 1.0f);
    Speed_SetStartValue(speed, 0.5f);
    Speed_SetStartDistance(speed, 4.0f);
    Begin();
    Next(0.0f, 1000);
    // 8 px is past the 4 px ramp, so the full value is reached. Had the next Begin kept that
    // distance, the last check would read 1 and not 0.5.
    Segment(8.0f);
    EXPECT_NEAR(Last(), 1.0f, Tolerance);
    target.calls.clear();
    Begin();
    EXPECT_TRUE(target.calls.empty()); // the first point of the new stroke
    Segment(0.0f);                     // values of the last stroke, ramp restarted
    EXPECT_NEAR(Last(), 0.5f, Tolerance);
}

// --- smoothing --------------------------------------------------------------

// Targets of the points (defaults: value = 1 - speed): 0.8, 0.4, 1.0.
TEST_F(SpeedTest, DampingSmoothsAfterTheFirstEstimate)
{
    // The filter weighs the new value against the old one: old x (1 - f) + new x f. The first
    // estimate has no old value before it and is taken as it is.
    Speed_SetFilter(speed, 0.5f);
    Begin();
    Next(0.2f, 1000);
    EXPECT_NEAR(Last(), 0.8f, Tolerance); // unsmoothed first estimate
    Next(0.6f, 1000);                     // 0.8 * 0.5 + 0.4 * 0.5
    Segment(0.0f, 0.0f);
    EXPECT_NEAR(Last(), 0.8f, Tolerance);
    Segment(0.0f, 0.5f);
    EXPECT_NEAR(Last(), 0.7f, Tolerance);
    Segment(0.0f, 1.0f);
    EXPECT_NEAR(Last(), 0.6f, Tolerance);
    Segment(0.0f, 7.0f); // share is held in 0..1
    EXPECT_NEAR(Last(), 0.6f, Tolerance);
    Next(0.0f, 1000); // 0.6 * 0.5 + 1.0 * 0.5
    Segment(0.0f, 1.0f);
    EXPECT_NEAR(Last(), 0.8f, Tolerance);
}

// Runs the three-point stroke above and answers the values at share 1.
std::vector<float> SmoothedValues(void (*configure)(Speed*))
{
    Speed* speed = static_cast<Speed*>(Speed_Alloc());
    Target target;
    Animator* a = &speed->animator;
    Animator_SetObject(a, &target);
    Animator_SetObjectSetter(a, RecordingSetter);
    Animator_SetKey(a, "width");
    configure(speed);
    timestamp = 0;
    Animator_BeginCurve(a);
    Animator_UpdateByAddingPoint(a, PointMake(0, 0), 1.0f);
    // The points are one second apart, so the speeds equal these distances and the unsmoothed
    // values are 0.8, 0.4, 1.0, 0.1 and 0.9.
    float distances[] = {0.2f, 0.6f, 0.0f, 0.9f, 0.1f};
    std::vector<float> values;
    float x = 0;
    for (float d : distances) {
        x += d;
        timestamp += 1000;
        Animator_UpdateByAddingPoint(a, PointMake(x, 0), 1.0f);
        // A segment of no length at share 1 delivers the latest point's value without moving the
        // travelled distance.
        Animator_Animate(a, 1.0f, PointMake(0, 0), PointMake(0, 0));
        values.push_back(target.calls.back().value);
    }
    Speed_Free(speed);
    return values;
}

TEST_F(SpeedTest, DampingSettersScaleByTwoHundredForty)
{
    std::vector<float> unsmoothed = {0.8f, 0.4f, 1.0f, 0.1f, 0.9f};
    auto expectValues = [](const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], want[i], Tolerance) << i;
    };
    // 240 / 240 is a factor of 1, which follows each point at once. A filter of 0 also means no
    // smoothing; as a plain weight it would hold the first value, 0.8, for good. 120 / 240 matches
    // the filter 0.5.
    expectValues(SmoothedValues([](Speed* s) { Speed_SetDamping(s, 240.0f); }), unsmoothed);
    expectValues(SmoothedValues([](Speed* s) { Speed_SetFilter(s, 1.0f); }), unsmoothed);
    expectValues(SmoothedValues([](Speed* s) { Speed_SetFilter(s, 0.0f); }), unsmoothed);
    expectValues(SmoothedValues([](Speed* s) { Speed_SetDamping(s, 120.0f); }),
                 SmoothedValues([](Speed* s) { Speed_SetFilter(s, 0.5f); }));
}

// A factor above 1 would overshoot every point and, beyond 2, grow without
// bound; it smooths no more than 1 does.
TEST_F(SpeedTest, DampingAboveOneDoesNotOvershoot)
{
    // 720 / 240 = 3. Used as it is, the second value would be 0.8 + 3 x (0.4 - 0.8) = -0.4 in
    // place of 0.4.
    std::vector<float> values = SmoothedValues([](Speed* s) { Speed_SetDamping(s, 720.0f); });
    std::vector<float> unsmoothed = {0.8f, 0.4f, 1.0f, 0.1f, 0.9f};
    ASSERT_EQ(values.size(), unsmoothed.size());
    for (size_t i = 0; i < values.size(); i++)
        EXPECT_NEAR(values[i], unsmoothed[i], Tolerance) << i;
}

TEST_F(SpeedTest, PressureBlockSmoothsWithItsOwnDamping)
{
    usePressure = true;
    Speed_SetPressureFilter(speed, 0.25f);
    Begin();
    // The pressure is read when the point is added, so it has to change before each Next.
    pressure = 0.2f;
    Next(0.0f, 100);
    EXPECT_NEAR(Last(), 0.2f, Tolerance);
    pressure = 1.0f;
    Next(0.0f, 100); // 0.2 * 0.75 + 1.0 * 0.25
    Segment(0.0f, 1.0f);
    EXPECT_NEAR(Last(), 0.4f, Tolerance);
    // A factor of 1 from here on: the next point drops the smoothed 0.4 and takes 0.7 at once.
    Speed_SetPressureDamping(speed, 240.0f);
    pressure = 0.7f;
    Next(0.0f, 100);
    Segment(0.0f, 1.0f);
    EXPECT_NEAR(Last(), 0.7f, Tolerance);
}

// --- tap, deferred pair -----------------------------------------------------

TEST_F(SpeedTest, TapSetsTheMiddleOfTheSpeedRange)
{
    // A tap has no speed to measure, so it takes (2 + 5) / 2 = 3.5. Pressure and the start ramp,
    // both set here, leave it untouched, and no stroke has to be begun first.
    SetValues(2.0f, 5.0f);
    usePressure = true;
    pressure = 1.0f;
    Speed_SetStartDistance(speed, 10.0f);
    Animator_AnimateTap(&speed->animator);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(Last(), 3.5f);
    EXPECT_EQ(target.calls.back().travelled, 0.0f);
}

// Adds three dictionaries, each holding the state of one pre-rendered point.
class SpeedDeferredTest : public SpeedTest {
protected:
    void SetUp() override
    {
        SpeedTest::SetUp();
        for (Dictionary*& d : states)
            d = Dictionary_CreateWithStringKeys();
    }

    void TearDown() override
    {
        for (Dictionary* d : states)
            Dictionary_Free(d);
        SpeedTest::TearDown();
    }

    void PreRender(Dictionary* state, float length)
    {
        Animator_DeferredAnimatePreRender(&speed->animator, 1.0f, PointMake(0, 0), PointMake(length, 0), state);
    }

    void Render(Dictionary* state)
    {
        // The share and the points differ from those in PreRender, so the right results can come
        // just from the dictionary.
        Animator_DeferredAnimateRender(&speed->animator, 0.5f, PointMake(9, 9), PointMake(7, 7), state);
    }

    Dictionary* states[3] = {};
};

TEST_F(SpeedDeferredTest, PreRenderRecordsValueAndDistanceWithoutSetting)
{
    SetValues(1.0f, 1.0f);
    Speed_SetStartValue(speed, 0.0f);
    Speed_SetStartDistance(speed, 10.0f);
    Speed_SetEndDistance(speed, 100.0f);
    Begin();
    Next(1.0f, 100);
    target.calls.clear();
    PreRender(states[0], 5.0f);
    EXPECT_TRUE(target.calls.empty());
    // An entry's name is made of the object's address, the animator's key and the field. That lets
    // several animators share one dictionary.
    char key[600];
    std::snprintf(key, sizeof key, "%p.brushWidth.value", static_cast<void*>(&target));
    EXPECT_NEAR(FloatFromPtr(Dictionary_Get(states[0], key)), 0.866025f, Tolerance); // start ramp, no end ramp
    std::snprintf(key, sizeof key, "%p.brushWidth.distance", static_cast<void*>(&target));
    EXPECT_EQ(FloatFromPtr(Dictionary_Get(states[0], key)), 5.0f);
}

// Value 1 recorded at distances 5, 10, 15; the end ramp (to 0 over 10) is
// measured back from the latest pre-rendered point.
TEST_F(SpeedDeferredTest, RenderTapersByTheDistanceStillAhead)
{
    SetValues(1.0f, 1.0f);
    Speed_SetEndValue(speed, 0.0f);
    Speed_SetEndDistance(speed, 10.0f);
    Begin();
    Next(1.0f, 100);
    target.calls.clear();
    // All three are pre-rendered before the first render, which puts the tip at 15. The points at
    // 5, 10 and 15 are then 10, 5 and 0 px from it, with weights 1, sqrt(0.75) = 0.866025 and 0.
    // Rendered straight after its own pre-render, each would count as the tip and taper to 0.
    for (Dictionary* d : states)
        PreRender(d, 5.0f);
    Render(states[0]);
    Render(states[1]);
    Render(states[2]);
    Render(states[0]);
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_NEAR(target.calls[0].value, 1.0f, Tolerance); // 10 ahead: unchanged
    EXPECT_NEAR(target.calls[1].value, 0.866025f, Tolerance);
    EXPECT_NEAR(target.calls[2].value, 0.0f, Tolerance); // the tip
    EXPECT_EQ(target.calls[0].travelled, 5.0f);
    EXPECT_EQ(target.calls[1].travelled, 10.0f);
    EXPECT_EQ(target.calls[2].travelled, 15.0f);
    EXPECT_NEAR(target.calls[3].value, 1.0f, Tolerance); // rendering moves nothing on
}

TEST_F(SpeedDeferredTest, MissingEntriesReadAsZero)
{
    SetValues(1.0f, 1.0f);
    Speed_SetEndValue(speed, 0.5f);
    Speed_SetEndDistance(speed, 1.0f);
    Begin();
    // Nothing was pre-rendered, so value, distance and tip are all 0 and the end ramp gives its
    // endValue, 0.5. A null state is accepted too and still makes its call.
    Render(states[0]);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(Last(), 0.5f); // recorded value 0 at distance 0, at the tip
    EXPECT_EQ(target.calls.back().travelled, 0.0f);
    Animator_DeferredAnimateRender(&speed->animator, 1.0f, PointMake(0, 0), PointMake(0, 0), nullptr);
    EXPECT_EQ(target.calls.size(), 2u);
}

TEST_F(SpeedDeferredTest, SpeedsOfOneObjectKeepSeparateEntries)
{
    Speed* alpha = static_cast<Speed*>(Speed_Alloc());
    Bind(alpha, "color.a");
    SetValues(3.0f, 3.0f);
    Animator_SetFromValue(&alpha->animator, PtrFromFloat(0.25f));
    Animator_SetToValue(&alpha->animator, PtrFromFloat(0.25f));
    for (Speed* s : {speed, alpha}) {
        Animator_BeginCurve(&s->animator);
        Animator_UpdateByAddingPoint(&s->animator, PointMake(0, 0), 1.0f);
        Animator_UpdateByAddingPoint(&s->animator, PointMake(1, 0), 1.0f);
    }
    target.calls.clear();
    PreRender(states[0], 2.0f);
    Animator_DeferredAnimatePreRender(&alpha->animator, 1.0f, PointMake(0, 0), PointMake(2, 0), states[0]);
    // Two Speeds with a value and a distance each. Names built from the object alone would let the
    // second overwrite the first.
    EXPECT_EQ(Dictionary_Length(states[0]), 4u);
    Render(states[0]);
    Animator_DeferredAnimateRender(&alpha->animator, 1.0f, PointMake(0, 0), PointMake(0, 0), states[0]);
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].key, "brushWidth");
    EXPECT_EQ(target.calls[0].value, 3.0f);
    EXPECT_EQ(target.calls[1].key, "color.a");
    EXPECT_EQ(target.calls[1].value, 0.25f);
    Speed_Free(alpha);
}

// --- binding ------------------------------------------------------------------

// A Speed bound by "object" to an element without a setter (a Dual, a filter,
// an animator) has an object but no setter; one bound to nothing has
// neither. Neither may call anything, whatever operation runs.
TEST(SpeedBinding, UnboundSpeedsMakeNoSetterCall)
{
    Target target;
    Dictionary* state = Dictionary_CreateWithStringKeys();
    // Each round leaves out part of the binding and then runs the whole sequence of operations. In
    // round 2 a call would reach RecordingSetter with a null key, so the Speed must check the key
    // as well as the object and the setter.
    for (int binding = 0; binding < 4; binding++) {
        SCOPED_TRACE(binding);
        Speed* speed = static_cast<Speed*>(Speed_Alloc());
        Animator* a = &speed->animator;
        if (binding == 0) { // object only, as from a Dual id
            Animator_SetObject(a, &target);
            Animator_SetKey(a, "brushWidth");
        } else if (binding == 1) { // setter without an object
            Animator_SetObjectSetter(a, RecordingSetter);
            Animator_SetKey(a, "brushWidth");
        } else if (binding == 2) { // object and setter but no key
            Animator_SetObject(a, &target);
            Animator_SetObjectSetter(a, RecordingSetter);
        } // binding 3: nothing at all
        timestamp = 0;
        Animator_BeginCurve(a);
        Animator_UpdateByAddingPoint(a, PointMake(0, 0), 1.0f);
        timestamp = 20;
        Animator_UpdateByAddingPoint(a, PointMake(3, 4), 1.0f);
        Animator_Animate(a, 1.0f, PointMake(0, 0), PointMake(3, 4));
        Animator_AnimateTap(a);
        Animator_DeferredAnimatePreRender(a, 1.0f, PointMake(0, 0), PointMake(1, 1), state);
        Animator_DeferredAnimateRender(a, 1.0f, PointMake(0, 0), PointMake(1, 1), state);
        Animator_EndCurve(a);
        Speed_Free(speed);
    }
    EXPECT_TRUE(target.calls.empty());
    Dictionary_Free(state);
}

TEST_F(SpeedTest, KeyIsACopyAndReplacedCopiesAreFreed)
{
    char key[] = "color.r";
    Animator_SetKey(&speed->animator, key);
    // The new text has the same seven letters, so it fits the array. If the Speed had kept the
    // caller's pointer, its key would now read as a row of x.
    std::strcpy(key, "xxxxxxx");
    EXPECT_STREQ(Speed_GetKey(speed), "color.r");
    Animator_SetKey(&speed->animator, "color.g");
    // Null clears the key, and a later key makes the Speed work again: the object and the setter
    // stay bound throughout.
    Animator_SetKey(&speed->animator, nullptr);
    EXPECT_EQ(Speed_GetKey(speed), nullptr);
    Animator_SetKey(&speed->animator, "color.b");
    Animator_AnimateTap(&speed->animator);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].key, "color.b");
    EXPECT_EQ(Speed_GetObject(speed), &target);
}

TEST(SpeedDefaults, AllocSetsTheDocumentedDefaults)
{
    Speed* speed = static_cast<Speed*>(Speed_Alloc());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(Speed_GetObject(speed), nullptr);
    EXPECT_EQ(Speed_GetKey(speed), nullptr);
    EXPECT_EQ(Speed_GetFromValue(speed), 0.0f);
    EXPECT_EQ(Speed_GetToValue(speed), 1.0f);
    EXPECT_EQ(Speed_GetCurveGamma(speed), 1.0f);
    EXPECT_EQ(Speed_GetStartValue(speed), 0.0f);
    EXPECT_EQ(Speed_GetEndValue(speed), 0.0f);
    EXPECT_EQ(Speed_GetEndDistance(speed), 0.0f);
    EXPECT_EQ(Speed_GetStartSpeedMaxCoef(speed), 1.0f);
    // With mix and a ratio of 1, a stroke with usePressure on follows pressure alone by default,
    // and one without it follows the speed.
    EXPECT_EQ(Speed_GetPressureRatio(speed), 1.0f);
    EXPECT_EQ(Speed_GetPressureMode(speed), PressureModeMix);
    EXPECT_EQ(Speed_GetFromPressureValue(speed), 0.0f);
    EXPECT_EQ(Speed_GetToPressureValue(speed), 1.0f);
    EXPECT_EQ(Speed_GetPressureCurveGamma(speed), 1.0f);
    EXPECT_EQ(Speed_GetPressureCurveType(speed), SpeedCurveSymmetric);
    Speed_Free(speed);
    Speed_Free(nullptr);
}

} // namespace
