/*
 * Sends point lists through a composite filter and checks what comes out, in which order its
 * members ran and when they were released. Each member's output is the next member's input, and
 * the result is appended to the caller's list. Logging members make the order visible, while the
 * last test computes the exact output of a real Chaikin and PT1 pair. The log and the timestamp
 * are shared globals that SetUp resets, and the Add helper moves the timestamp forward before it
 * filters.
 */
#include "brushes/Chaikin.h"
#include "brushes/CompositeFilter.h"
#include "brushes/PT1.h"
#include "PointListTestSupport.h"
#include "renderer/TouchState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::vector<std::string> events;

// A member filter that logs its operations and doubles every point it gets
// (emitting p and p + (100, 0)), so the chain order shows in the output.
struct LoggingFilter {
    // Must stay first, because Log casts a Filter pointer back to the whole LoggingFilter.
    Filter filter;
    std::string name;
};

void Log(const Filter* filter, const std::string& what)
{
    events.push_back(reinterpret_cast<const LoggingFilter*>(filter)->name + " " + what);
}

const FilterOperations loggingOperations = {
    [](Filter* f) { Log(f, "BeginCurve"); },
    [](const FilterPointsArguments* a) {
        Log(a->filter, "points " + std::to_string(PointList_Count(a->input)));
        // Adds to the output while walking the input, so the two must be different lists;
        // otherwise the list would grow under the loop.
        PointList_ForEach(a->input, [a](Point p) {
            PointList_Add(a->output, p);
            PointList_Add(a->output, PointMake(p.x + 100, p.y));
        });
    },
    [](Filter* f) { Log(f, "EndCurve"); },
};

template <const char* Name>
void* AllocLogging()
{
    return new LoggingFilter{{&loggingOperations}, Name};
}

void FreeLogging(void* filter)
{
    LoggingFilter* logging = static_cast<LoggingFilter*>(filter);
    events.push_back(logging->name + " freed");
    delete logging;
}

constexpr char A[] = "A";
constexpr char B[] = "B";

class CompositeFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        timestamp = 0;
        chain = static_cast<CompositeFilter*>(CompositeFilter_Alloc());
        ASSERT_NE(chain, nullptr);
    }

    // The pointer may be null here, since one test frees the chain itself.
    void TearDown() override { CompositeFilter_Free(chain); }

    Filter* Self() { return &chain->filter; }

    std::vector<Point> Add(int64_t ms, const std::vector<Point>& points)
    {
        // The step is added before filtering, so ms is the time since the previous call. The
        // output list is new each time, so only this call's points are returned.
        timestamp += ms;
        ArrayPtr in = PointsArray(points);
        ArrayPtr out(Array_Alloc());
        Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
        return PointsOf(out.get());
    }

    CompositeFilter* chain = nullptr;
};

TEST_F(CompositeFilterTest, EmptyChainCopiesItsInput)
{
    std::vector<Point> points = {{1, 2}, {3, 4}, {-5, 6}};
    EXPECT_EQ(Add(10, points), points);
    EXPECT_TRUE(Add(10, {}).empty());
    EXPECT_EQ(CompositeFilter_GetFirstFilterDeallocator(chain), nullptr);
}

TEST_F(CompositeFilterTest, EachMemberFeedsTheNext)
{
    CompositeFilter_AddFilter(chain, AllocLogging<A>, FreeLogging);
    CompositeFilter_AddFilter(chain, AllocLogging<B>, FreeLogging);
    std::vector<Point> out = Add(0, {{1, 1}});
    // A turns (1,1) into (1,1) and (101,1), then B doubles both. (101,1) appears twice: once as
    // B's shifted copy of the first point, once as A's shifted point passed on.
    std::vector<Point> expected = {{1, 1}, {101, 1}, {101, 1}, {201, 1}};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(events, (std::vector<std::string>{"A points 1", "B points 2"}));
}

// The chain's points never mix with what the caller's output already holds,
// and an output that is also the input gets the filtered points appended.
TEST_F(CompositeFilterTest, OnlyThisCallsPointsPassTheMembers)
{
    CompositeFilter_AddFilter(chain, AllocLogging<A>, FreeLogging);
    ArrayPtr in = PointsArray({{1, 1}});
    // A point that is already in the output must stay in front and must not be filtered.
    ArrayPtr out = PointsArray({{-7, -7}});
    Filter_GetPointsByAddingPoints(Self(), in.get(), out.get());
    EXPECT_EQ(PointsOf(out.get()), (std::vector<Point>{{-7, -7}, {1, 1}, {101, 1}}));
    EXPECT_EQ(PointsOf(in.get()), (std::vector<Point>{{1, 1}}));
    // Input and output are the same list here. Its one point is filtered into two, which are added
    // behind it, giving three.
    Filter_GetPointsByAddingPoints(Self(), in.get(), in.get());
    EXPECT_EQ(PointsOf(in.get()), (std::vector<Point>{{1, 1}, {1, 1}, {101, 1}}));
    // A null output is accepted.
    Filter_GetPointsByAddingPoints(Self(), in.get(), nullptr);
}

TEST_F(CompositeFilterTest, CurveOperationsReachMembersInOrderAndFreeOnce)
{
    CompositeFilter_AddFilter(chain, AllocLogging<A>, FreeLogging);
    // Added second but placed in front, so B comes before A in the begin, end and free lines.
    CompositeFilter_AddFilterFirst(chain, AllocLogging<B>, FreeLogging);
    Filter_BeginCurve(Self());
    Filter_EndCurve(Self());
    CompositeFilter_Free(chain);
    // Keeps TearDown from freeing the chain again.
    chain = nullptr;
    std::vector<std::string> expected = {"B BeginCurve", "A BeginCurve", "B EndCurve", "A EndCurve", "B freed", "A freed"};
    EXPECT_EQ(events, expected);
}

TEST_F(CompositeFilterTest, FirstDeallocatorTellsWhetherThePT1Leads)
{
    CompositeFilter_AddFilter(chain, PT1_Alloc, PT1_Free);
    EXPECT_EQ(CompositeFilter_GetFirstFilterDeallocator(chain), &PT1_Free);
    // Inserting in front changes the answer from PT1_Free to Chaikin_Free, so it follows the
    // current first member and not the one added first.
    void* chaikin = CompositeFilter_AddFilterFirst(chain, Chaikin_Alloc, Chaikin_Free);
    ASSERT_NE(chaikin, nullptr);
    EXPECT_EQ(CompositeFilter_GetFirstFilterDeallocator(chain), &Chaikin_Free);
    EXPECT_EQ(CompositeFilter_GetFirstFilterDeallocator(nullptr), nullptr);
    EXPECT_EQ(CompositeFilter_AddFilter(nullptr, PT1_Alloc, PT1_Free), nullptr);
    EXPECT_EQ(CompositeFilter_AddFilter(chain, PT1_Alloc, nullptr), nullptr);
}

// Chaikin then PT1: the PT1 gets the Chaikin's 0, 2 or 4 points per input
// point and shares the call's time step among them.
TEST_F(CompositeFilterTest, ChaikinThenPT1SplitsTheTimeStep)
{
    CompositeFilter_AddFilter(chain, Chaikin_Alloc, Chaikin_Free);
    PT1* pt1 = static_cast<PT1*>(CompositeFilter_AddFilter(chain, PT1_Alloc, PT1_Free));
    ASSERT_NE(pt1, nullptr);
    // The constant is in seconds: 0.01 is 10 ms, against timestamps in milliseconds.
    PT1_SetTimeConstant(pt1, 0.01f);
    Filter_BeginCurve(Self());

    EXPECT_TRUE(Add(0, {{0, 0}}).empty());
    std::vector<Point> out = Add(40, {{8, 0}}); // Chaikin: (3,0), (5,0); 20 ms each
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], PointMake(3, 0)); // the PT1's first point
    // Two points share 40 ms, so each gets 20 ms, and 20 / 10 gives the decay exp(-2), about
    // 0.135. The second output is then 5 + (3 - 5) * 0.135, about 4.73.
    float a = std::exp(-2.0f);
    float x = 5 + (3 - 5) * a;
    EXPECT_NEAR(out[1].x, x, 1e-5f);

    out = Add(40, {{8, 8}}); // four points, 10 ms each
    ASSERT_EQ(out.size(), 4u);
    const Point chaikin[] = {{6.5f, 0.5f}, {7.5f, 1.5f}, {8, 3}, {8, 5}};
    // Four points share 40 ms, so each step is 10 ms and the decay is exp(-1), about 0.368.
    float e = std::exp(-1.0f);
    // Starts from the last output of the previous call, because the PT1 keeps its state between
    // calls within a curve.
    Point state = {x, 0};
    for (int i = 0; i < 4; i++) {
        // The remaining distance to the new point shrinks by the decay. For i = 0, x is 6.5 +
        // (4.73 - 6.5) * 0.368, about 5.85.
        state.x = chaikin[i].x + (state.x - chaikin[i].x) * e;
        state.y = chaikin[i].y + (state.y - chaikin[i].y) * e;
        EXPECT_NEAR(out[i].x, state.x, 1e-4f) << i;
        EXPECT_NEAR(out[i].y, state.y, 1e-4f) << i;
    }
    Filter_EndCurve(Self());
}

} // namespace
