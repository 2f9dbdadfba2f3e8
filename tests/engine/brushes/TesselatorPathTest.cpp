#include "brushes/TesselatorPath.h"
#include "brushes/TesselatorSettings.h"
#include "PointListTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Restores the process-wide settings each test may change.
class TesselatorPathTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Tesselator_SetCloseRadiusFactor(1.0f);
        Tesselator_SetCloseMaxRadiusFactor(0.4f);
        Tesselator_SetCloseWithMiddlePoint(false);
        Tesselator_SetVisvalingamThresholdArea(50.0f);
    }
};

Point Bezier(Point p1, Point p2, Point p3, Point p4, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return PointMake(static_cast<float>(a * p1.x + b * p2.x + c * p3.x + d * p4.x),
                     static_cast<float>(a * p1.y + b * p2.y + c * p3.y + d * p4.y));
}

// Distance from q to the curve, by dense sampling.
double DistanceToCurve(Point q, Point p1, Point p2, Point p3, Point p4)
{
    double best = 1e30;
    for (int k = 0; k <= 20000; k++) {
        Point b = Bezier(p1, p2, p3, p4, k / 20000.0);
        best = std::min(best, std::hypot(double(q.x) - b.x, double(q.y) - b.y));
    }
    return best;
}

std::vector<Point> Flatten(Point p1, Point p2, Point p3, Point p4, int depth = 0)
{
    ArrayPtr path(Array_Alloc());
    Tesselator_AppendCurveToPath(path.get(), depth, p1, p2, p3, p4);
    return PointsOf(path.get());
}

TEST_F(TesselatorPathTest, FlatteningFollowsTheCurveToItsEndWithoutItsStart)
{
    Point p1 = {0, 0}, p2 = {30, 80}, p3 = {90, -40}, p4 = {120, 20};
    std::vector<Point> points = Flatten(p1, p2, p3, p4);
    ASSERT_GT(points.size(), 8u);
    EXPECT_EQ(points.back(), p4);
    EXPECT_FALSE(points.front() == p1);
    // Each point lies on the curve, and no chord between neighbours strays
    // more than the tolerance from it.
    Point previous = p1;
    for (Point q : points) {
        EXPECT_LT(DistanceToCurve(q, p1, p2, p3, p4), 0.01);
        Point middle = PointMake((previous.x + q.x) / 2, (previous.y + q.y) / 2);
        EXPECT_LT(DistanceToCurve(middle, p1, p2, p3, p4), 0.5);
        previous = q;
    }
}

TEST_F(TesselatorPathTest, FlatteningTable)
{
    // A straight curve is its end point alone.
    EXPECT_EQ(Flatten({0, 0}, {10, 0}, {20, 0}, {30, 0}), (std::vector<Point>{{30, 0}}));
    // A curve from a point to itself adds nothing.
    EXPECT_TRUE(Flatten({5, 5}, {5, 5}, {5, 5}, {5, 5}).empty());
    // Beyond the depth limit nothing is added; at the limit only flat pieces.
    EXPECT_TRUE(Flatten({0, 0}, {30, 80}, {90, -40}, {120, 20}, 11).empty());
    EXPECT_EQ(Flatten({0, 0}, {10, 0}, {20, 0}, {30, 0}, 10), (std::vector<Point>{{30, 0}}));
    // A loop whose ends meet still flattens into its round part.
    EXPECT_GT(Flatten({0, 0}, {100, 100}, {-100, 100}, {0, 0}).size(), 8u);
    // A non-finite control point never passes the test: nothing, and no hang.
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Flatten({0, 0}, {nan, 0}, {20, 0}, {30, 0}).empty());
    Tesselator_AppendCurveToPath(nullptr, 0, {0, 0}, {30, 80}, {90, -40}, {120, 20});
}

std::vector<Point> Close(const std::vector<Point>& points)
{
    ArrayPtr path = PointsArray(points);
    Tesselator_ClosePath(path.get());
    return PointsOf(path.get());
}

// A lasso around a 100 x 100 box that starts at (20, 0) and runs past its
// start to (30, 0). Both ends lie within the radius (min(0.4 x 100,
// |first - last| = 10)) of their midpoint (25, 0), so both go.
const std::vector<Point> kOverlapping = {{20, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 10}, {10, 0}, {30, 0}};
const std::vector<Point> kTrimmed = {{100, 0}, {100, 100}, {0, 100}, {0, 10}, {10, 0}};

TEST_F(TesselatorPathTest, TwoPointsCloseOnTheFirst)
{
    EXPECT_EQ(Close({{3, 4}, {40, 25}}), (std::vector<Point>{{3, 4}, {40, 25}, {3, 4}}));
    EXPECT_EQ(Close({{0, 0}, {10, 0}}), (std::vector<Point>{{0, 0}, {10, 0}, {0, 0}}));
}

TEST_F(TesselatorPathTest, OverlappingEndsAreTrimmedAndBridgedAlongThePath)
{
    std::vector<Point> closed = Close(kOverlapping);
    ASSERT_GT(closed.size(), kTrimmed.size() + 2);
    EXPECT_EQ(std::vector<Point>(closed.begin(), closed.begin() + kTrimmed.size()), kTrimmed);
    EXPECT_EQ(closed.back(), kTrimmed.front());
    // The end leaves (10, 0) along its incoming direction: the average of
    // (10, 0) and (0, 10), the points within the smoothing length (5 % of
    // the path), lies up-left, so the curve runs down-right, below the box.
    const float h = 90 / 2 * std::sqrt(0.5f);
    Point p1 = {10, 0}, p2 = {10 + h, -h}, p3 = {100, 0}, p4 = {100, 0};
    float lowest = 0;
    for (size_t k = kTrimmed.size(); k < closed.size(); k++) {
        EXPECT_LT(DistanceToCurve(closed[k], p1, p2, p3, p4), 0.01) << k;
        lowest = std::min(lowest, closed[k].y);
    }
    EXPECT_LT(lowest, -5.0f);
}

TEST_F(TesselatorPathTest, MidpointVariantPassesThroughTheEndsMidpoint)
{
    Tesselator_SetCloseWithMiddlePoint(true);
    std::vector<Point> closed = Close(kOverlapping);
    ASSERT_GT(closed.size(), kTrimmed.size() + 2);
    EXPECT_EQ(std::vector<Point>(closed.begin(), closed.begin() + kTrimmed.size()), kTrimmed);
    EXPECT_EQ(closed.back(), kTrimmed.front());
    // (25, 0) is the midpoint of the untrimmed ends: the first curve ends on it.
    size_t through = 0;
    for (size_t k = kTrimmed.size(); k < closed.size(); k++)
        through += closed[k] == Point{25, 0};
    EXPECT_EQ(through, 1u);
}

TEST_F(TesselatorPathTest, PathsWithNoPointOutsideTheRadiusStayAsTheyWere)
{
    // All points in one place: the radius is 0 and no point is beyond it.
    const std::vector<Point> still = {{5, 5}, {5, 5}, {5, 5}};
    EXPECT_EQ(Close(still), still);
    // A small scribble with generous factors: the radius (10 x the gap of
    // 1.41, under 2 x the box's 10) holds every point.
    Tesselator_SetCloseRadiusFactor(10.0f);
    Tesselator_SetCloseMaxRadiusFactor(2.0f);
    const std::vector<Point> scribble = {{0, 0}, {10, 0}, {10, 10}, {1, 1}};
    EXPECT_EQ(Close(scribble), scribble);
}

TEST_F(TesselatorPathTest, RefusedPathsStayAsTheyWere)
{
    LogCapture log;
    EXPECT_TRUE(Close({}).empty());
    EXPECT_EQ(Close({{1, 2}}), (std::vector<Point>{{1, 2}}));
    Tesselator_ClosePath(nullptr);
    EXPECT_TRUE(log.Messages().empty());

    float nan = std::numeric_limits<float>::quiet_NaN();
    float inf = std::numeric_limits<float>::infinity();
    for (std::vector<Point> bad : {std::vector<Point>{{0, 0}, {nan, 5}, {10, 10}}, std::vector<Point>{{0, 0}, {10, inf}}}) {
        ArrayPtr path = PointsArray(bad);
        Tesselator_ClosePath(path.get());
        EXPECT_EQ(Array_Length(path.get()), 2 * bad.size());
    }
    // A lone trailing value is no point: the path is not touched.
    ArrayPtr odd = PointsArray({{0, 0}, {10, 0}, {10, 10}});
    Array_AddLast(odd.get(), PtrFromFloat(3.0f));
    Tesselator_ClosePath(odd.get());
    EXPECT_EQ(Array_Length(odd.get()), 7u);
    EXPECT_EQ(log.MessagesTagged("TESSELATOR").size(), 3u);
}

TEST_F(TesselatorPathTest, RepeatedPointsCloseWithoutTrouble)
{
    std::vector<Point> closed = Close({{0, 0}, {0, 0}, {50, 0}, {50, 0}, {50, 50}, {50, 50}, {0, 50}, {0, 50}});
    ASSERT_GE(closed.size(), 8u);
    EXPECT_EQ(closed.front(), (Point{0, 0}));
    EXPECT_EQ(closed.back(), closed.front());
}

TEST_F(TesselatorPathTest, SettingsAnswerWhatTheyStore)
{
    EXPECT_EQ(Tesselator_GetCloseRadiusFactor(), 1.0f);
    EXPECT_EQ(Tesselator_GetCloseMaxRadiusFactor(), 0.4f);
    EXPECT_FALSE(Tesselator_GetCloseWithMidPoint());
    EXPECT_EQ(Tesselator_GetVisvalingamThresholdArea(), 50.0f);
    EXPECT_EQ(Tesselator_SetCloseRadiusFactor(2.5f), 2.5f);
    EXPECT_EQ(Tesselator_GetCloseRadiusFactor(), 2.5f);
    EXPECT_EQ(Tesselator_SetCloseMaxRadiusFactor(0.75f), 0.75f);
    EXPECT_EQ(Tesselator_GetCloseMaxRadiusFactor(), 0.75f);
    EXPECT_TRUE(Tesselator_SetCloseWithMiddlePoint(true));
    EXPECT_TRUE(Tesselator_GetCloseWithMidPoint());
    EXPECT_EQ(Tesselator_SetVisvalingamThresholdArea(12.0f), 12.0f);
    EXPECT_EQ(Tesselator_GetVisvalingamThresholdArea(), 12.0f);
}

std::vector<Point> Simplify(const std::vector<Point>& points)
{
    std::vector<float> flat;
    for (Point p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    float* out = nullptr;
    int count = -1;
    Tesselator_VisvalingamSimplification(flat.data(), static_cast<int>(points.size()), &out, &count);
    std::vector<Point> result;
    for (int k = 0; k < count; k++)
        result.push_back(PointMake(out[2 * k], out[2 * k + 1]));
    std::free(out);
    return result;
}

TEST_F(TesselatorPathTest, SimplificationDropsTrianglesUpToTheThreshold)
{
    LogCapture log;
    // (50, 1) makes a triangle of area exactly 50 with its neighbours: dropped.
    EXPECT_EQ(Simplify({{0, 0}, {50, 1}, {100, 0}, {100, 100}, {0, 100}}),
              (std::vector<Point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(log.Count("simplified count = 5\n"), 1);
    // (50, 1.0002): area 50.01, kept.
    EXPECT_EQ(Simplify({{0, 0}, {50, 1.0002f}, {100, 0}, {100, 100}, {0, 100}}),
              (std::vector<Point>{{0, 0}, {50, 1.0002f}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    // Never below three points.
    EXPECT_EQ(Simplify({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), (std::vector<Point>{{1, 0}, {1, 1}, {0, 1}, {1, 0}}));
}

TEST_F(TesselatorPathTest, SimplificationClosesOnTheFirstPointItKept)
{
    // The first point is the flattest: it goes, and the contour closes on
    // the first point that stayed.
    EXPECT_EQ(Simplify({{50, 0.5f}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}),
              (std::vector<Point>{{100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}}));
}

TEST_F(TesselatorPathTest, SimplificationRefusesNoPoints)
{
    float* out = reinterpret_cast<float*>(1);
    int count = 7;
    Tesselator_VisvalingamSimplification(nullptr, 4, &out, &count);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
    float one[2] = {3, 4};
    Tesselator_VisvalingamSimplification(one, 0, &out, &count);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
    Tesselator_VisvalingamSimplification(one, -2, &out, &count);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Simplify({{3, 4}}), (std::vector<Point>{{3, 4}, {3, 4}}));
}

}  // namespace
