/*
 * Feeds point lists to a smoothing filter on a clock the tests set themselves, and compares the
 * output with exponential decay towards the input. The fixture allocates a filter, sets the shared
 * timestamp and begins a curve; its helper then moves the clock, converts the points and reads the
 * result back. The filter measures its step from that timestamp, so time has to advance before the
 * points are handed over.
 */
#include "brushes/PT1.h"
#include "PointListTestSupport.h"
#include "renderer/TouchState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PT1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Filter_BeginCurve, which takes the current time as the start of the first
        // step.
        timestamp = 1000;
        pt1 = static_cast<PT1*>(PT1_Alloc());
        ASSERT_NE(pt1, nullptr);
        Filter_BeginCurve(Self());
    }

    void TearDown() override { PT1_Free(pt1); }

    Filter* Self() { return &pt1->filter; }

    // Points arriving ms after the previous call.
    std::vector<Point> Add(int64_t ms, const std::vector<Point>& points)
    {
        timestamp += ms;
        ArrayPtr in = PointsArray(points);
        ArrayPtr out(Array_Alloc());
        Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
        return PointsOf(out.get());
    }

    PT1* pt1 = nullptr;
};

const float OneOverE = 0.36787944f;

TEST_F(PT1Test, FirstPointPassesUnchanged)
{
    std::vector<Point> out = Add(500, {{12.5f, -3}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], PointMake(12.5f, -3));
}

TEST_F(PT1Test, TimeConstantEqualToTheStepMovesOneMinusOneOverE)
{
    // The constant is in seconds, the clock in milliseconds: 0.03 is 30 ms, so h/tau is 1 and x
    // moves to about 63.2.
    EXPECT_EQ(PT1_GetTimeConstant(pt1), 0.03f);
    Add(0, {{0, 0}});
    std::vector<Point> out = Add(30, {{100, -50}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x, 100 * (1 - OneOverE), 1e-3f);
    EXPECT_NEAR(out[0].y, -50 * (1 - OneOverE), 1e-3f);
    // The state carries on: another 30 ms towards the same point.
    out = Add(30, {{100, -50}});
    EXPECT_NEAR(out[0].x, 100 * (1 - OneOverE * OneOverE), 1e-3f);
}

TEST_F(PT1Test, TinyTimeConstantsFollowTheInput)
{
    // Two points in 5 ms get 2.5 ms each; with 0.001 real smoothing would leave e^-2.5, about 8%,
    // so exact equality means no smoothing at all.
    for (float tau : {0.001f, 0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(tau);
        PT1_SetTimeConstant(pt1, tau);
        Filter_BeginCurve(Self());
        Add(0, {{0, 0}});
        EXPECT_EQ(Add(5, {{7, 9}, {-3, 4}}), (std::vector<Point>{{7, 9}, {-3, 4}}));
    }
}

TEST_F(PT1Test, CallTimeStepIsSharedAmongItsPoints)
{
    PT1_SetTimeConstant(pt1, 0.01f);
    Add(0, {{0, 0}});
    std::vector<Point> out = Add(20, {{100, 0}, {100, 0}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].x, 100 * (1 - OneOverE), 1e-3f); // 10 ms each
    EXPECT_NEAR(out[1].x, 100 * (1 - OneOverE * OneOverE), 1e-3f);
}

TEST_F(PT1Test, EmptyInputEmitsNothingButTakesTheTime)
{
    Add(0, {{0, 0}});
    EXPECT_TRUE(Add(30, {}).empty());
    std::vector<Point> out = Add(30, {{100, 0}}); // 30 ms, not 60
    EXPECT_NEAR(out[0].x, 100 * (1 - OneOverE), 1e-3f);
}

TEST_F(PT1Test, BeginCurveRestartsFromTheNextPointAndTheCurrentTime)
{
    Add(0, {{0, 0}});
    Add(30, {{100, 0}});
    // If this pause counted as a step, the last x would be close to 80 instead of 43.2.
    timestamp += 5000;
    Filter_BeginCurve(Self());
    EXPECT_EQ(Add(0, {{-20, 20}}), (std::vector<Point>{{-20, 20}}));
    std::vector<Point> out = Add(30, {{80, 20}});
    EXPECT_NEAR(out[0].x, -20 + 100 * (1 - OneOverE), 1e-3f);
}

// A clock gone back would make e^(-h/tau) exceed 1 and throw the output
// away from the input; the state holds instead.
TEST_F(PT1Test, ClockGoingBackHoldsTheState)
{
    Add(0, {{10, 10}});
    EXPECT_EQ(Add(-200, {{1000, 1000}}), (std::vector<Point>{{10, 10}}));
}

TEST(PT1Default, NewFiltersTakeTheDefaultExistingOnesKeepTheirs)
{
    EXPECT_EQ(PT1_GetDefaultTimeConstant(), 0.03f);
    PT1* before = static_cast<PT1*>(PT1_Alloc());
    PT1_SetDefaultTimeConstant(0.08f);
    PT1* after = static_cast<PT1*>(PT1_Alloc());
    EXPECT_EQ(PT1_GetTimeConstant(before), 0.03f);
    EXPECT_EQ(PT1_GetTimeConstant(after), 0.08f);
    // The default is shared by later filters, and other tests expect 0.03.
    PT1_SetDefaultTimeConstant(0.03f);
    PT1_Free(before);
    PT1_Free(after);
    PT1_Free(nullptr);
}

} // namespace
