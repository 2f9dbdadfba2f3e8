/*
 * Runs the corner-cutting stroke filter on short curves whose results are exact in binary, so
 * points can be compared with plain equality. Input goes through the generic Filter calls as a
 * flat array of x and y values, and the new points are appended to an output array. The filter
 * remembers recent points between calls, so the fixture begins a curve before each test, and
 * results depend on what was added since.
 */
#include "brushes/Chaikin.h"
#include "PointListTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ChaikinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chaikin = static_cast<Chaikin*>(Chaikin_Alloc());
        ASSERT_NE(chaikin, nullptr);
        Filter_BeginCurve(Self());
    }

    void TearDown() override { Chaikin_Free(chaikin); }

    // The generic calls take the Filter embedded in the Chaikin object, so both pointers refer to
    // one object and only the Chaikin is freed.
    Filter* Self() { return &chaikin->filter; }

    std::vector<Point> Add(const std::vector<Point>& points)
    {
        ArrayPtr in = PointsArray(points);
        ArrayPtr out(Array_Alloc());
        Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
        return PointsOf(out.get());
    }

    Chaikin* chaikin = nullptr;
};

// Two points give the places 3/8 and 5/8 along their segment: 3 and 5 between 0 and 8. A third
// point (8,8) adds two points weighed 3:12:1 and 1:12:3 over sixteen, then the same two cuts on
// the newest segment. The first is x = (3*0 + 12*8 + 1*8) / 16 = 6.5 and y = 8/16 = 0.5.
const std::vector<Point> second = {{3, 0}, {5, 0}};
const std::vector<Point> third = {{6.5f, 0.5f}, {7.5f, 1.5f}, {8, 3}, {8, 5}};

TEST_F(ChaikinTest, CutsTheLatestCornerWithTheExactWeights)
{
    EXPECT_TRUE(Add({{0, 0}}).empty());
    EXPECT_EQ(Add({{8, 0}}), second);
    EXPECT_EQ(Add({{8, 8}}), third);
    // A fourth point weighs only the last three: (8,0), (8,8), (0,8).
    std::vector<Point> fourth = {{7.5f, 6.5f}, {6.5f, 7.5f}, {5, 8}, {3, 8}};
    EXPECT_EQ(Add({{0, 8}}), fourth);
}

TEST_F(ChaikinTest, SeveralPointsInOneCallEqualOneCallEach)
{
    std::vector<Point> expected = second;
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(Add({{0, 0}, {8, 0}, {8, 8}}), expected);
}

TEST_F(ChaikinTest, AppendsToWhatTheOutputHolds)
{
    ArrayPtr in = PointsArray({{0, 0}, {8, 0}});
    ArrayPtr out = PointsArray({{-1, -2}});
    Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
    std::vector<Point> expected = {{-1, -2}, {3, 0}, {5, 0}};
    EXPECT_EQ(PointsOf(out.get()), expected);
}

TEST_F(ChaikinTest, EachCurveStartsAfresh)
{
    // These points are far from the ones below, so any that survived the end of the curve would
    // shift the expected values.
    Add({{100, 100}, {50, 50}, {20, 0}});
    Filter_EndCurve(Self());
    Filter_BeginCurve(Self());
    EXPECT_TRUE(Add({{0, 0}}).empty());
    EXPECT_EQ(Add({{8, 0}}), second);
    // Points outside BeginCurve / EndCurve make a curve of their own.
    Filter_EndCurve(Self());
    EXPECT_TRUE(Add({{0, 0}}).empty());
    EXPECT_EQ(Add({{8, 0}}), second);
}

TEST_F(ChaikinTest, LongStrokesKeepWeighingTheLastThreePoints)
{
    std::vector<Point> zigzag;
    for (int i = 0; i < 5000; i++)
        zigzag.push_back(PointMake(static_cast<float>(i % 2 ? 1000 : 0), static_cast<float>(i)));
    Add(zigzag);
    EXPECT_EQ(Add({{0, 0}}).size(), 4u);
    // Beginning again without ending the long curve must also drop its points.
    Filter_BeginCurve(Self());
    Add({{0, 0}, {8, 0}});
    EXPECT_EQ(Add({{8, 8}}), third);
}

TEST_F(ChaikinTest, EmptyOrOddInputEmitsOnlyForWholePoints)
{
    EXPECT_TRUE(Add({}).empty());
    ArrayPtr in = PointsArray({{0, 0}, {8, 0}});
    Array_AddLast(in.get(), PtrFromFloat(42)); // a lone x
    ArrayPtr out(Array_Alloc());
    Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
    EXPECT_EQ(PointsOf(out.get()), second);
    // The length counts single floats, so two points make 4. A coordinate emitted for the lone x
    // would show here.
    EXPECT_EQ(Array_Length(out.get()), 4u);
}

} // namespace
