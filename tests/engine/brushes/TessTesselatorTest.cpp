/*
 * Exercises the C-style tessellator by running contours through add, tessellate and read-back,
 * then comparing the triangles with an independent winding-number reference. Most tests share one
 * path: a fresh tessellator, contours loaded as tightly packed x, y floats, one tessellation call,
 * and a per-pixel triangle count set against the mask for the same contours. Contours must be
 * added before tessellating, and results are read only afterwards, while the tessellator is still
 * alive. Other tests cover refused input, null handles and a counting allocator that can be told
 * to run dry.
 */
#include "brushes/TessTesselator.h"
#include "TessCoverage.h"
#include "support/LogCapture.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using Contour = std::vector<float>;
using Contours = std::vector<Contour>;

// Shapes checked by coverage must stay within 0 to 64 on both axes, since nothing beyond the grid
// is sampled and a stray triangle out there would go unnoticed.
const TessGrid kGrid = {64, 64};
// The two normals differ only in the sign of z, so multiplying a triangle's signed area by
// normal[2] gives the same sign test for both.
const float kNormalUp[3] = {0.0f, 0.0f, 1.0f};
const float kNormalDown[3] = {0.0f, 0.0f, -1.0f};

// Frees the tessellator on every way out of a test, including the early return of a failed ASSERT.
struct TessDeleter {
    void operator()(TessTesselator* tess) const { tessDeleteTess(tess); }
};
using TessPtr = std::unique_ptr<TessTesselator, TessDeleter>;

TessPtr NewTess()
{
    // A null allocator asks for the default one; the tests that count memory call tessNewTess
    // themselves with their own.
    TessPtr tess(tessNewTess(nullptr));
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in functions
    // returning void.
    EXPECT_NE(tess, nullptr);
    return tess;
}

// Passes each contour with a stride of 8 bytes and half its float count as the vertex count. An
// empty contour is still passed on, with count 0, which the NoPoint case depends on.
void AddContours(TessTesselator* tess, const Contours& contours)
{
    for (const Contour& c : contours)
        tessAddContour(tess, 2, c.data(), 2 * sizeof(float), static_cast<int>(c.size() / 2));
}

// Asks for triangles (3 corners per polygon) with 2 floats per output vertex. The coverage and
// area helpers index elements in threes and vertices in pairs, so these two numbers must change
// together with them. The tests expect 1 for success and 0 for a refusal.
int Tesselate(TessTesselator* tess, const float* normal = kNormalUp, int rule = TESS_WINDING_NONZERO)
{
    return tessTesselate(tess, rule, TESS_POLYGONS, 3, 2, normal);
}

// Runs (x0, y0), (x1, y0), (x1, y1), (x0, y1), which TessWinding counts as +1 inside when x0 < x1
// and y0 < y1. The closing edge is implied, so the first point is not repeated.
Contour Square(float x0, float y0, float x1, float y1)
{
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

Contour Reversed(const Contour& c)
{
    Contour r;
    // The index is tested before it is decremented, so the unsigned counter stops after vertex 0
    // instead of wrapping, and an empty contour gives an empty result. Whole x, y pairs are moved;
    // reversing single floats would swap the axes.
    for (size_t k = c.size() / 2; k-- > 0;) {
        r.push_back(c[2 * k]);
        r.push_back(c[2 * k + 1]);
    }
    return r;
}

// A five-pointed star drawn as one self-crossing contour.
Contour Pentagram(float cx, float cy, float radius)
{
    Contour c;
    const double pi = std::acos(-1.0);
    // Each step turns 144 degrees, so the path visits every second tip and goes round twice in
    // five edges. The centre therefore has winding 2 and the tips 1. With centre (32, 32) and
    // radius 28 the first tip is at (32, 4), just beyond the probe at (32, 6).
    for (int k = 0; k < 5; k++) {
        double angle = -pi / 2 + k * 4 * pi / 5;
        c.push_back(static_cast<float>(cx + radius * std::cos(angle)));
        c.push_back(static_cast<float>(cy + radius * std::sin(angle)));
    }
    return c;
}

// The coverage of the tessellated contours, checked to equal the nonzero
// reference sample for sample.
std::vector<int> ExpectNonzeroCoverage(const Contours& contours, const float* normal = kNormalUp)
{
    // The comparison is of counts, not just of filled or empty, so a sample under two triangles
    // fails as surely as a missed one. The coverage is returned even after a failure, letting the
    // caller go on to its own probes.
    TessPtr tess = NewTess();
    AddContours(tess.get(), contours);
    EXPECT_EQ(Tesselate(tess.get(), normal), 1);
    std::vector<int> coverage = TessCoverage(tess.get(), kGrid);
    EXPECT_EQ(coverage, TessNonzeroMask(contours, kGrid));
    return coverage;
}

// One shape with hand-written expectations. The probes are pixel indices with the triangle count
// wanted there, and they do not depend on TessWinding, so a mistake in the reference itself can
// still be caught. The name becomes part of the test's name and must be unique and alphanumeric.
struct ShapeCase {
    const char* name;
    Contours contours;
    struct Probe {
        int x, y, covered;
    };
    std::vector<Probe> probes;
};

class TessShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TessShapeTest, CoversExactlyTheNonzeroRegionOnceWithEitherNormal)
{
    const ShapeCase& shape = GetParam();
    // Flipping the normal may turn the triangles over but must not change which samples they
    // cover.
    for (const float* normal : {kNormalUp, kNormalDown}) {
        std::vector<int> coverage = ExpectNonzeroCoverage(shape.contours, normal);
        for (const ShapeCase::Probe& p : shape.probes)
            EXPECT_EQ(TessAt(coverage, kGrid, p.x, p.y), p.covered) << "at " << p.x << ", " << p.y;
    }
}

// The lobes of the bow-tie meet at (32, 32); its crossing is a vertex the
// tessellator makes itself.
const Contour kBowTie = {8, 8, 56, 56, 56, 8, 8, 56};

// Square's probes pin its borders: pixel 10 is sampled at about 10.5, inside, while pixels 9 and
// 30 are sampled at about 9.5 and 30.5, outside. In the nested cases the inner square has winding
// 1 + 1 = 2, still filled, or 1 - 1 = 0, a hole. The bow-tie's left lobe has winding +1 and its
// right lobe -1; both are nonzero, so both fill.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TessShapeTest,
    ::testing::Values(
        ShapeCase{"Square", {Square(10, 10, 30, 30)}, {{20, 20, 1}, {10, 10, 1}, {29, 29, 1}, {9, 20, 0}, {30, 20, 0}}},
        ShapeCase{"ClockwiseSquare", {Reversed(Square(10, 10, 30, 30))}, {{20, 20, 1}, {31, 31, 0}}},
        ShapeCase{"PentagramCentreFilled", {Pentagram(32, 32, 28)}, {{32, 32, 1}, {32, 6, 1}, {5, 5, 0}}},
        ShapeCase{"NestedSameDirectionHasNoHole",
                  {Square(4, 4, 60, 60), Square(20, 20, 40, 40)},
                  {{30, 30, 1}, {10, 10, 1}, {2, 2, 0}}},
        ShapeCase{"NestedOppositeDirectionIsAHole",
                  {Square(4, 4, 60, 60), Reversed(Square(20, 20, 40, 40))},
                  {{30, 30, 0}, {10, 10, 1}}},
        ShapeCase{"OverlappingSquaresFillTheirUnion",
                  {Square(4, 4, 40, 40), Square(24, 24, 60, 60)},
                  {{30, 30, 1}, {10, 10, 1}, {50, 50, 1}, {50, 10, 0}}},
        ShapeCase{"BowTieFillsBothLobes", {kBowTie}, {{16, 32, 1}, {48, 32, 1}, {32, 16, 0}, {32, 48, 0}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The contour has four points, so a correct result needs at least a fifth. The search starts at
// index 4, past as many vertices as were put in, and allows 1e-4 for rounding, well above the
// float spacing of about 4e-6 near 32.
TEST(TessTesselatorTest, CrossingsBecomeVerticesOfTheTessellatorsOwn)
{
    TessPtr tess = NewTess();
    AddContours(tess.get(), {kBowTie});
    ASSERT_EQ(Tesselate(tess.get()), 1);
    ASSERT_GE(tessGetVertexCount(tess.get()), 5);
    const float* v = tessGetVertices(tess.get());
    bool crossing = false;
    for (int k = 4; k < tessGetVertexCount(tess.get()); k++)
        crossing = crossing || (std::fabs(v[2 * k] - 32) < 1e-4 && std::fabs(v[2 * k + 1] - 32) < 1e-4);
    EXPECT_TRUE(crossing);
}

// Scribbled lassos cross themselves many times: every sample not within a
// hair of an edge (where the float crossings may fall either way) is
// covered exactly as the nonzero rule says.
TEST(TessTesselatorTest, RandomSelfCrossingLassosMatchTheNonzeroReference)
{
    // All random choices come from this one generator, so the order of the draws matters: adding
    // one changes every later contour for the same seed.
    uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    // Keeps the contours 2 pixels clear of the grid's edge, so the empty border is sampled too.
    std::uniform_real_distribution<float> coordinate(2.0f, 62.0f);
    std::uniform_int_distribution<int> length(3, 60);
    for (int round = 0; round < 20; round++) {
        Contours contours;
        // Gives one, two or three contours as round % 3 is 0, 1 or 2, so lassos cross each other
        // as well as themselves.
        for (int c = round % 3; c >= 0; c--) {
            Contour contour;
            // The length is drawn once, in the loop's initialiser, and k counts points, each of
            // two coordinates.
            for (int k = length(random); k > 0; k--) {
                contour.push_back(coordinate(random));
                contour.push_back(coordinate(random));
            }
            contours.push_back(contour);
        }
        TessPtr tess = NewTess();
        AddContours(tess.get(), contours);
        ASSERT_EQ(Tesselate(tess.get(), round % 2 ? kNormalUp : kNormalDown), 1) << "round " << round;
        std::vector<int> coverage = TessCoverage(tess.get(), kGrid);
        std::vector<int> expected = TessNonzeroMask(contours, kGrid);
        // The distance to the edges is worked out only for samples that already disagree, because
        // it walks every edge of every contour and would be slow for all 4096 samples.
        int mismatches = 0;
        for (int y = 0; y < kGrid.height; y++)
            for (int x = 0; x < kGrid.width; x++)
                if (TessAt(coverage, kGrid, x, y) != TessAt(expected, kGrid, x, y) &&
                    TessDistanceToEdges(contours, TessSampleX(x), TessSampleY(y)) > 1e-3)
                    mismatches++;
        EXPECT_EQ(mismatches, 0) << "round " << round;
    }
}

// The width of these shapes, big - (-big), overflows to infinity in float, so differences must be
// taken in a wider type. The second contour is a bow-tie crossing at the origin. Only success and
// some output are checked, as the 64-pixel grid is far too small to judge the shape.
TEST(TessTesselatorTest, HugeCoordinatesAreTessellated)
{
    const float big = std::numeric_limits<float>::max();
    TessPtr tess = NewTess();
    AddContours(tess.get(), {{-big, -big, big, -big, big, big, -big, big}, {-big, -big, big, big, big, -big, -big, big}});
    EXPECT_EQ(Tesselate(tess.get()), 1);
    EXPECT_GT(tessGetElementCount(tess.get()), 0);
}

// Uses the same star as the nonzero case: winding 2 at the centre is even and so empty, while
// winding 1 in the tip is odd and stays filled.
TEST(TessTesselatorTest, OddRuleEmptiesThePentagramsCentre)
{
    TessPtr tess = NewTess();
    AddContours(tess.get(), {Pentagram(32, 32, 28)});
    ASSERT_EQ(Tesselate(tess.get(), kNormalUp, TESS_WINDING_ODD), 1);
    std::vector<int> coverage = TessCoverage(tess.get(), kGrid);
    EXPECT_EQ(TessAt(coverage, kGrid, 32, 32), 0);
    EXPECT_EQ(TessAt(coverage, kGrid, 32, 6), 1);
}

// Twice the signed area of each triangle, in the x, y plane.
std::vector<double> SignedAreas(const TessTesselator* tess)
{
    // Each difference is taken in double, so float rounding or overflow cannot flip a sign. A
    // positive value means a, b, c run counter-clockwise as seen from +z.
    std::vector<double> areas;
    const float* v = tessGetVertices(tess);
    const TessIndex* e = tessGetElements(tess);
    for (int t = 0; t < tessGetElementCount(tess); t++) {
        const float* a = v + 2 * e[3 * t];
        const float* b = v + 2 * e[3 * t + 1];
        const float* c = v + 2 * e[3 * t + 2];
        areas.push_back((double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(c[0]) - a[0]) * (double(b[1]) - a[1]));
    }
    return areas;
}

// Back-face culling keeps or drops the fill by the triangles' winding, so
// the normal alone must decide it, whichever way the contour runs.
TEST(TessTesselatorTest, TrianglesWindCounterClockwiseAboutTheNormal)
{
    for (const Contour& contour : {Square(10, 10, 30, 30), Reversed(Square(10, 10, 30, 30)), Pentagram(32, 32, 28)}) {
        for (const float* normal : {kNormalUp, kNormalDown}) {
            TessPtr tess = NewTess();
            AddContours(tess.get(), {contour});
            ASSERT_EQ(Tesselate(tess.get(), normal), 1);
            // Without this check an empty result would pass, since the loop below would have
            // nothing to test. The strict comparison there also rejects triangles of zero area.
            ASSERT_GT(tessGetElementCount(tess.get()), 0);
            for (double area : SignedAreas(tess.get()))
                EXPECT_GT(area * normal[2], 0.0);
        }
    }
}

// Had the first call used up its contours, the second coverage would be empty, and the last one
// would show only the square added afterwards.
TEST(TessTesselatorTest, ContoursStayForTheNextTessellation)
{
    TessPtr tess = NewTess();
    AddContours(tess.get(), {Square(10, 10, 30, 30)});
    ASSERT_EQ(Tesselate(tess.get()), 1);
    std::vector<int> first = TessCoverage(tess.get(), kGrid);
    ASSERT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(TessCoverage(tess.get(), kGrid), first);
    AddContours(tess.get(), {Square(40, 40, 50, 50)});
    ASSERT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(TessCoverage(tess.get(), kGrid), TessNonzeroMask({Square(10, 10, 30, 30), Square(40, 40, 50, 50)}, kGrid));
}

// Three coordinates are read per vertex but vertices lie 16 bytes apart. Stepping by the
// coordinate count instead would make the first -7 the x of the second vertex and spoil the
// square.
TEST(TessTesselatorTest, ReadsContoursThroughTheStride)
{
    // x, y, z, and one unrelated float per vertex.
    std::vector<float> padded = {10, 10, 0, -7, 30, 10, 0, -7, 30, 30, 0, -7, 10, 30, 0, -7};
    TessPtr tess = NewTess();
    tessAddContour(tess.get(), 3, padded.data(), 4 * sizeof(float), 4);
    ASSERT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(TessCoverage(tess.get(), kGrid), TessNonzeroMask({Square(10, 10, 30, 30)}, kGrid));
}

// Contours that enclose no area; the name serves as the test's suffix, as in ShapeCase.
struct DegenerateCase {
    const char* name;
    Contour contour;
};

class TessDegenerateTest : public ::testing::TestWithParam<DegenerateCase> {};

// Nothing to fill is a valid answer, so the call must return 1 with zero elements, unlike a
// refusal, which returns 0.
TEST_P(TessDegenerateTest, SucceedsWithNothingFilled)
{
    TessPtr tess = NewTess();
    AddContours(tess.get(), {GetParam().contour});
    EXPECT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(tessGetElementCount(tess.get()), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, TessDegenerateTest,
                         ::testing::Values(DegenerateCase{"NoPoint", {}}, DegenerateCase{"OnePoint", {5, 5}},
                                           DegenerateCase{"TwoPoints", {5, 5, 20, 20}},
                                           DegenerateCase{"RepeatedPoint", {7, 7, 7, 7, 7, 7, 7, 7}},
                                           DegenerateCase{"Collinear", {0, 0, 10, 10, 20, 20, 5, 5}},
                                           DegenerateCase{"ThereAndBack", {0, 0, 30, 0, 0, 0, 30, 0}}),
                         [](const ::testing::TestParamInfo<DegenerateCase>& info) { return std::string(info.param.name); });

TEST(TessTesselatorTest, RepeatedVerticesInAShapeStillFillIt)
{
    // The first corner is doubled, (30, 30) comes three times, and the last point repeats the
    // first, so the implied closing edge has zero length too. None of this may alter the fill.
    Contour square = {10, 10, 10, 10, 30, 10, 30, 30, 30, 30, 30, 30, 10, 30, 10, 10};
    TessPtr tess = NewTess();
    AddContours(tess.get(), {square});
    ASSERT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(TessCoverage(tess.get(), kGrid), TessNonzeroMask({Square(10, 10, 30, 30)}, kGrid));
}

// A NaN compares false with every number, so its vertex has no place in any order. The direct
// calls below try null data, a single coordinate per vertex, a 4-byte stride, too short for two
// floats, and a negative count. The good square shows that bad contours do not spoil the others.
TEST(TessTesselatorTest, RefusesContoursItCannotOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    TessPtr tess = NewTess();
    AddContours(tess.get(), {{10, 10, 30, 10, nan, 30, 10, 30}, {10, 10, 30, inf, 30, 30}, Square(40, 40, 50, 50)});
    tessAddContour(tess.get(), 2, nullptr, 8, 4);
    Contour square = Square(10, 10, 30, 30);
    tessAddContour(tess.get(), 1, square.data(), 8, 4);
    tessAddContour(tess.get(), 2, square.data(), 4, 4);
    tessAddContour(tess.get(), 2, square.data(), 8, -3);
    EXPECT_EQ(log.MessagesTagged("TESSELATOR").size(), 5u);
    // Only the good square is filled.
    ASSERT_EQ(Tesselate(tess.get()), 1);
    EXPECT_EQ(TessCoverage(tess.get(), kGrid), TessNonzeroMask({Square(40, 40, 50, 50)}, kGrid));
}

// Each call changes one argument from the accepted set: corners per polygon, output coordinates,
// element type, then winding rule. A valid square is loaded, so the zero counts come from the
// refusals and not from lack of input.
TEST(TessTesselatorTest, RefusesWhatItDoesNotProduce)
{
    LogCapture log;
    TessPtr tess = NewTess();
    AddContours(tess.get(), {Square(10, 10, 30, 30)});
    EXPECT_EQ(tessTesselate(tess.get(), TESS_WINDING_NONZERO, TESS_POLYGONS, 4, 2, kNormalUp), 0);
    EXPECT_EQ(tessTesselate(tess.get(), TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 3, kNormalUp), 0);
    EXPECT_EQ(tessTesselate(tess.get(), TESS_WINDING_NONZERO, 7, 3, 2, kNormalUp), 0);
    EXPECT_EQ(tessTesselate(tess.get(), 42, TESS_POLYGONS, 3, 2, kNormalUp), 0);
    EXPECT_EQ(tessGetElementCount(tess.get()), 0);
    EXPECT_EQ(tessGetVertexCount(tess.get()), 0);
    EXPECT_EQ(log.MessagesTagged("TESSELATOR").size(), 4u);
}

TEST(TessTesselatorTest, NullTessellatorIsHarmless)
{
    Contour square = Square(10, 10, 30, 30);
    tessAddContour(nullptr, 2, square.data(), 8, 4);
    EXPECT_EQ(Tesselate(nullptr), 0);
    EXPECT_EQ(tessGetVertexCount(nullptr), 0);
    EXPECT_EQ(tessGetVertices(nullptr), nullptr);
    EXPECT_EQ(tessGetElementCount(nullptr), 0);
    EXPECT_EQ(tessGetElements(nullptr), nullptr);
    tessDeleteTess(nullptr);
}

// An allocator that counts what is live and can be told to fail from the
// n-th request on.
struct CountingHeap {
    // Blocks handed out and not yet returned; zero after deletion means nothing leaked.
    int live = 0;
    // Advances only while failFrom is zero or more, because the allocation functions test failFrom
    // first.
    int requests = 0;
    // Negative means never fail. With 2, requests 0 and 1 succeed and request 2 and all later ones
    // return null.
    int failFrom = -1;
};

void* CountingAlloc(void* user, size_t size)
{
    CountingHeap* heap = static_cast<CountingHeap*>(user);
    if (heap->failFrom >= 0 && heap->requests++ >= heap->failFrom)
        return nullptr;
    heap->live++;
    return std::malloc(size);
}

// Only a null pointer adds a live block, since growing an existing one just replaces it. A refused
// request leaves the old block allocated and counted, so its owner must still free it.
void* CountingRealloc(void* user, void* pointer, size_t size)
{
    CountingHeap* heap = static_cast<CountingHeap*>(user);
    if (heap->failFrom >= 0 && heap->requests++ >= heap->failFrom)
        return nullptr;
    if (!pointer)
        heap->live++;
    return std::realloc(pointer, size);
}

void CountingFree(void* user, void* pointer)
{
    // Freeing null is allowed and must not lower the count.
    if (pointer)
        static_cast<CountingHeap*>(user)->live--;
    std::free(pointer);
}

TEST(TessTesselatorTest, BuffersComeFromTheAllocatorAndGoBackToIt)
{
    CountingHeap heap;
    TessAlloc allocator = {CountingAlloc, CountingRealloc, CountingFree, &heap};
    TessTesselator* tess = tessNewTess(&allocator);
    ASSERT_NE(tess, nullptr);
    AddContours(tess, {kBowTie, Pentagram(32, 32, 20)});
    ASSERT_EQ(Tesselate(tess), 1);
    // More than one live block shows that buffers, and not just the tessellator's own record, came
    // from this allocator.
    EXPECT_GT(heap.live, 1);
    // Deleted by hand rather than through TessPtr, because the live count has to be read after the
    // deletion and inside the test.
    tessDeleteTess(tess);
    EXPECT_EQ(heap.live, 0);
}

TEST(TessTesselatorTest, RunningOutOfMemoryFailsCleanly)
{
    LogCapture log;
    // Let the record and the contours through, then fail each later request
    // in turn: every failure is a clean refusal, never a crash or a leak.
    for (int failAt = 0; failAt < 12; failAt++) {
        CountingHeap heap;
        TessAlloc allocator = {CountingAlloc, CountingRealloc, CountingFree, &heap};
        TessTesselator* tess = tessNewTess(&allocator);
        ASSERT_NE(tess, nullptr);
        AddContours(tess, {kBowTie, Pentagram(32, 32, 20)});
        // Set only after the contours are in, so request 0 is the first one the tessellation
        // makes. A failAt of 3 lets three requests through and refuses the rest.
        heap.failFrom = failAt;
        heap.requests = 0;
        int result = Tesselate(tess);
        // Both outcomes are accepted, since a late failAt may lie beyond the last request made.
        // Success must then mean full, correct coverage, and failure must leave no partial
        // triangles to read.
        if (result == 1)
            EXPECT_EQ(TessCoverage(tess, kGrid), TessNonzeroMask({kBowTie, Pentagram(32, 32, 20)}, kGrid));
        else
            EXPECT_EQ(tessGetElementCount(tess), 0);
        tessDeleteTess(tess);
        EXPECT_EQ(heap.live, 0);
    }
}

// The very first request fails here, so creation must return null and leave no block behind.
TEST(TessTesselatorTest, FailedRecordAllocationAnswersNull)
{
    CountingHeap heap;
    heap.failFrom = 0;
    TessAlloc allocator = {CountingAlloc, CountingRealloc, CountingFree, &heap};
    EXPECT_EQ(tessNewTess(&allocator), nullptr);
    EXPECT_EQ(heap.live, 0);
}

}  // namespace
