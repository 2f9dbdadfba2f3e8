// The Tesselator's anti-aliased fill on the headless context, checked pixel
// by pixel against a CPU reference of the same nine-pass coverage.
#include "brushes/PointList.h"
#include "brushes/Tesselator.h"
#include "brushes/TesselatorPath.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Layer.h"
#include "TessCoverage.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Contour = std::vector<float>;
using Contours = std::vector<Contour>;

// Side of the square target in pixels. It is also the row stride in At and the side of the
// rectangle handed to most renders, so contour units match pixels at scale 1.
constexpr int kSize = 64;
// One shift in points for each pass: the centre, four sideways and four diagonal. A content scale
// of 2 therefore turns 0.32 into 0.64 pixels.
const float kOffsets[9][2] = {{0, 0},         {-0.32f, 0},     {0.32f, 0},     {0, -0.32f},   {0, 0.32f},
                              {-0.32f, -0.32f}, {0.32f, -0.32f}, {-0.32f, 0.32f}, {0.32f, 0.32f}};

// The corners run in the same order for each call with x0 < x1 and y0 < y1, so one square nested
// in another adds to the winding number instead of cancelling it.
Contour Square(float x0, float y0, float x1, float y1)
{
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

// Each step turns 4 pi / 5, or 144 degrees, so the outline joins every second tip and crosses
// itself. The middle pentagon gets a winding number of 2, which a nonzero rule fills and an
// even-odd rule would leave empty.
Contour Pentagram(float cx, float cy, float radius)
{
    Contour c;
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 5; k++) {
        double angle = -pi / 2 + k * 4 * pi / 5;
        c.push_back(static_cast<float>(cx + radius * std::cos(angle)));
        c.push_back(static_cast<float>(cy + radius * std::sin(angle)));
    }
    return c;
}

// The passes (of the nine) whose shifted shape holds the pixel's centre, as
// a range: the GL snaps vertices to a sub-pixel grid, so a centre closer to
// an edge than that grid's step may fall either way. Contours in points,
// scale pixels per point, offsets in points.
struct PassRange {
    int least;
    int most;
};

// Example: pixel (10, 20) at scale 1 against a square whose left edge is at 10.25. Its centre x of
// 10.5 less 0.32 is 10.18, outside, for the three offsets with a positive x; the other six are
// inside. No sample lies within the snap distance of an edge, so the range is 6 to 6.
PassRange PassesCovering(const Contours& contours, int x, int y, float scale)
{
    // Four times the step named here, so a centre counts as undecided somewhat before the snapping
    // could really move an edge across it.
    const double snap = 1.0 / 64.0;  // pixels; llvmpipe snaps to 1/256
    PassRange range = {0, 0};
    for (const float* d : kOffsets) {
        // Moving the sample back by the offset is the same as moving the shape forward by it. The
        // pixel centre is first divided by the scale to reach points: x = 20 at scale 2 becomes
        // 10.25.
        double sx = (x + 0.5) / scale - d[0], sy = (y + 0.5) / scale - d[1];
        bool inside = TessWinding(contours, sx, sy) != 0;
        // The distance comes out in points, so it is scaled to pixels before it meets the snap
        // limit.
        bool near = TessDistanceToEdges(contours, sx, sy) * scale < snap;
        // A sample near an edge raises only the upper bound, whichever side it lies on, while one
        // clearly inside raises both. Hence least never exceeds most.
        range.least += inside && !near;
        range.most += inside || near;
    }
    return range;
}

// Each pass adds 1/9 + 1/255 of white, rounded to 8 bits after each pass:
// n passes give about n x 29.3, saturating at 255. The rounding of each
// pass is the GL's, so allow a little more than half a step per pass.
bool MatchesPasses(RGBA8 pixel, int passes)
{
    // Six passes give 6 x 29.33 = 176, with a tolerance of 4.6. Nine would give 264 and are capped
    // at 255. Zero passes get no tolerance: an untouched pixel must be exactly clear.
    double expected = std::min(255.0, passes * 255.0 * (1.0 / 9.0 + 1.0 / 255.0));
    double tolerance = passes == 0 ? 0.0 : 1.0 + 0.6 * passes;
    // White is added to colour and alpha alike, so all four channels must show the same coverage.
    for (uint8_t channel : {pixel.r, pixel.g, pixel.b, pixel.a})
        if (std::fabs(channel - expected) > tolerance)
            return false;
    return true;
}

// Renders at the given content scale, then restores the engine's.
void Render(bool flip, Rect rect, Point scale)
{
    // The scale is a global that outlives the test, so it is put back as soon as the render
    // returns.
    Point saved = contentScaleFactor;
    contentScaleFactor = scale;
    Tesselator_Render(flip, rect);
    contentScaleFactor = saved;
}

class TesselatorGL : public EngineGLTest {
protected:
    // Runs after a failed assertion too, so neither a current tesselator nor enabled culling
    // reaches the next test. Both are undone before the base class tears down its part.
    void TearDown() override
    {
        Tesselator_Release();
        glDisable(GL_CULL_FACE);
        EngineGLTest::TearDown();
    }

    // Fills the contours into a fresh view with back-face culling on (as
    // drawing into a layer has it) and answers the view's pixels.
    std::vector<RGBA8> Fill(const Contours& contours, bool flip = false, float scale = 1.0f)
    {
        // Must stay in scope until Pixels has read it. The tesselator is left current on return;
        // the next Tesselator_Create or TearDown deals with it.
        GLTestView view(kSize, kSize);
        EXPECT_NE(Tesselator_Create(), nullptr);
        for (const Contour& c : contours)
            Tesselator_AddShape(c.data(), static_cast<int>(c.size() / 2));
        glEnable(GL_CULL_FACE);
        Render(flip, RectMake(0, 0, kSize, kSize), PointMake(scale, scale));
        glDisable(GL_CULL_FACE);
        return Pixels(view);
    }

    // Four consecutive bytes make one pixel, and the top row comes first.
    static std::vector<RGBA8> Pixels(const GLTestView& view)
    {
        std::vector<uint8_t> bytes = view.ReadPixels();
        std::vector<RGBA8> pixels(bytes.size() / 4);
        for (size_t k = 0; k < pixels.size(); k++)
            pixels[k] = RGBA8{bytes[4 * k], bytes[4 * k + 1], bytes[4 * k + 2], bytes[4 * k + 3]};
        return pixels;
    }

    // Row 0 is the top. There is no range check, so x and y must lie within 0 to kSize - 1.
    static RGBA8 At(const std::vector<RGBA8>& pixels, int x, int y) { return pixels[y * kSize + x]; }

    // Every pixel against the reference; reports the first few mismatches.
    static void ExpectReference(const std::vector<RGBA8>& pixels, const Contours& contours, float scale = 1.0f)
    {
        int mismatches = 0;
        for (int y = 0; y < kSize; y++) {
            for (int x = 0; x < kSize; x++) {
                PassRange passes = PassesCovering(contours, x, y, scale);
                bool matches = false;
                // Usually least equals most and one count is tried. Near an edge, any count in the
                // range is accepted.
                for (int n = passes.least; n <= passes.most; n++)
                    matches = matches || MatchesPasses(At(pixels, x, y), n);
                // The counter advances for each mismatch but only the first five are printed, so
                // the final expectation still shows the full number.
                if (!matches && mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is " << ::testing::PrintToString(At(pixels, x, y))
                                  << ", expected " << passes.least << " to " << passes.most << " passes";
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
};

// Fully covered pixels can be compared exactly because of the extra 1/255 per pass. With 1/9
// alone, 28.33 rounded to 28 nine times would stop at 252.
const RGBA8 kWhite = {255, 255, 255, 255};
const RGBA8 kClear = {0, 0, 0, 0};

TEST_F(TesselatorGL, SquareIsWhiteInsideClearOutsideAndPartialAlongItsEdges)
{
    // Edges a quarter pixel in: the passes shifted right by 0.32 miss the
    // left column, so it gets six passes of nine.
    Contours square = {Square(10.25f, 10.25f, 30.25f, 30.25f)};
    std::vector<RGBA8> pixels = Fill(square);
    EXPECT_EQ(At(pixels, 20, 20), kWhite);
    // Close to the lower left corner yet in all nine passes: the left edge shifts to 10.57 at most
    // and the bottom edge to 29.93 at least, around a centre of (11.5, 29.5).
    EXPECT_EQ(At(pixels, 11, 29), kWhite);
    EXPECT_EQ(At(pixels, 5, 20), kClear);
    EXPECT_EQ(At(pixels, 40, 40), kClear);
    RGBA8 edge = At(pixels, 10, 20);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
    EXPECT_TRUE(MatchesPasses(edge, 6)) << ::testing::PrintToString(edge);
    ExpectReference(pixels, square);
}

struct FillCase {
    const char* name;
    Contours contours;
    int probeX, probeY;  // a pixel that must be filled
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FillCase. Without it a failure would dump the struct's bytes.
void PrintTo(const FillCase& fill, std::ostream* out)
{
    *out << fill.name;
}

class TesselatorFillGL : public TesselatorGL, public ::testing::WithParamInterface<FillCase> {};

TEST_P(TesselatorFillGL, MatchesTheNinePassReference)
{
    std::vector<RGBA8> pixels = Fill(GetParam().contours);
    // The probe pins the fill rule without relying on TessWinding, which the full comparison below
    // depends on.
    EXPECT_EQ(At(pixels, GetParam().probeX, GetParam().probeY), kWhite);
    ExpectReference(pixels, GetParam().contours);
}

// The pentagram and nested cases probe a winding number of 2. The bow tie's lobes wind in opposite
// directions, so a rule that took only one sign would lose one of them; each lobe has its own
// probe.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TesselatorFillGL,
    ::testing::Values(FillCase{"PentagramCentreFilled", {Pentagram(32.13f, 31.87f, 28)}, 32, 32},
                      FillCase{"NestedSameDirectionHasNoHole",
                               {Square(4.25f, 4.25f, 60.25f, 60.25f), Square(20.25f, 20.25f, 40.25f, 40.25f)},
                               30,
                               30},
                      FillCase{"BowTieFillsBothLobes", {{8.13f, 8.13f, 56.13f, 56.13f, 56.13f, 8.13f, 8.13f, 56.13f}}, 16, 32},
                      FillCase{"BowTieOtherLobe", {{8.13f, 8.13f, 56.13f, 56.13f, 56.13f, 8.13f, 8.13f, 56.13f}}, 48, 32}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(TesselatorGL, FlipGivesTheVerticalMirror)
{
    // A shape without vertical symmetry: a triangle in the upper left.
    Contours triangle = {{6.13f, 4.13f, 50.13f, 10.13f, 12.13f, 30.13f}};
    std::vector<RGBA8> plain = Fill(triangle);
    std::vector<RGBA8> flipped = Fill(triangle, true);
    ASSERT_EQ(At(plain, 15, 10), kWhite);
    EXPECT_EQ(At(flipped, 15, 10), kClear);
    // Row y must equal row 63 - y of the plain fill, so the white pixel at (15, 10) turns up at
    // (15, 53).
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++)
            ASSERT_EQ(At(flipped, x, y), At(plain, x, kSize - 1 - y)) << x << ", " << y;
}

// Drawing into a layer turns back-face culling on: the fill must survive it
// either way up, and come out as in any other framebuffer.
TEST_F(TesselatorGL, FillsALayerEitherWayUp)
{
    Contours triangle = {{6.13f, 4.13f, 50.13f, 10.13f, 12.13f, 30.13f}};
    const float clear[4] = {0, 0, 0, 0};
    for (bool flip : {false, true}) {
        std::vector<RGBA8> expected = Fill(triangle, flip);
        // Makes sure the expected image is not empty, which would let a fill lost to culling pass.
        // The probe row is 10, or 53 when flipped.
        ASSERT_EQ(At(expected, 15, flip ? kSize - 1 - 10 : 10), kWhite);
        Layer* layer = Layer_Create(GL_RGBA, clear, nullptr, kSize, kSize);
        ASSERT_NE(layer, nullptr);
        Layer_Use(layer);
        Layer_EraseAll(layer);
        ASSERT_NE(Tesselator_Create(), nullptr);
        Tesselator_AddShape(triangle[0].data(), 3);
        Render(flip, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
        // glReadPixels delivers the bottom row first, unlike Pixels, so the comparison below
        // reverses the row index.
        std::vector<RGBA8> bottomFirst(kSize * kSize);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Layer_Free(layer);
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                ASSERT_EQ(bottomFirst[(kSize - 1 - y) * kSize + x], At(expected, x, y)) << flip << ": " << x << ", " << y;
    }
}

TEST_F(TesselatorGL, PathPointsAreScaledToPixels)
{
    // At two pixels per point the passes are 0.64 pixels apart.
    Contours square = {Square(5.125f, 5.125f, 15.125f, 15.125f)};
    // The square covers pixels 10.25 to 30.25 once scaled. Left in points it would end at 15.125,
    // and the probe at (20, 20) would be clear.
    std::vector<RGBA8> pixels = Fill(square, false, 2.0f);
    EXPECT_EQ(At(pixels, 20, 20), kWhite);
    EXPECT_EQ(At(pixels, 35, 20), kClear);
    ExpectReference(pixels, square, 2.0f);
}

TEST_F(TesselatorGL, LogsItsCounts)
{
    LogCapture log;
    Fill({Square(10.25f, 10.25f, 30.25f, 30.25f)});
    std::vector<std::string> messages = log.MessagesTagged("Tesselator_Render");
    // A square becomes two triangles: six indices over four shared vertices. Comparing the whole
    // list also fixes the order of the messages and rules out further ones under this tag.
    EXPECT_EQ(messages, (std::vector<std::string>{"count = 6\n", "vertexCount = 4\n", "elementCount = 2\n"}));
}

TEST_F(TesselatorGL, NothingIsDrawnWithoutSomethingToDraw)
{
    LogCapture log;
    GLTestView view(kSize, kSize);
    Contour square = Square(10.25f, 10.25f, 30.25f, 30.25f);
    // No current tesselator: shapes and renders are ignored.
    Tesselator_AddShape(square.data(), 4);
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
    ASSERT_NE(Tesselator_Create(), nullptr);
    // No contours, degenerate ones, and unusable targets.
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
    Tesselator_AddShape(nullptr, 4);
    Tesselator_AddShape(square.data(), 0);
    Tesselator_AddShape(square.data(), -1);
    Contour line = {1, 1, 40, 40};
    // Two points enclose no area, so this contour can yield no triangle.
    Tesselator_AddShape(line.data(), 2);
    float nan = std::numeric_limits<float>::quiet_NaN();
    Contour broken = {10, 10, nan, 10, 30, 30};
    Tesselator_AddShape(broken.data(), 3);
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
    // From here on there is a shape that would be visible, so only the refusal of the target keeps
    // the view clear: zero width, NaN height, zero scale and negative scale in turn.
    Tesselator_AddShape(square.data(), 4);
    Render(false, RectMake(0, 0, 0, kSize), PointMake(1, 1));
    Render(false, RectMake(0, 0, kSize, nan), PointMake(1, 1));
    Render(true, RectMake(0, 0, kSize, kSize), PointMake(1, 0));
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(-1, 1));
    for (RGBA8 pixel : Pixels(view))
        ASSERT_EQ(pixel, kClear);
    EXPECT_TRUE(log.Contains("non-finite"));
    // The two are the renders made after Tesselator_Create with no contour and with only
    // degenerate ones. The later renders already hold the square.
    EXPECT_EQ(log.Count("elementCount = 0\n"), 2);
}

TEST_F(TesselatorGL, CreateStartsAFreshFill)
{
    GLTestView view(kSize, kSize);
    Contour left = Square(4.25f, 4.25f, 20.25f, 20.25f);
    ASSERT_NE(Tesselator_Create(), nullptr);
    Tesselator_AddShape(left.data(), 4);
    // Replaces the first tesselator without a release in between; the left square it held must not
    // show up in the render.
    Tesselator* second = Tesselator_Create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(currentTesselator, second);
    Contour right = Square(40.25f, 40.25f, 60.25f, 60.25f);
    Tesselator_AddShape(right.data(), 4);
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
    std::vector<RGBA8> pixels = Pixels(view);
    EXPECT_EQ(At(pixels, 10, 10), kClear);
    EXPECT_EQ(At(pixels, 50, 50), kWhite);
    Tesselator_Release();
    EXPECT_EQ(currentTesselator, nullptr);
    // With none current a release has to do nothing, and TearDown relies on that as well.
    Tesselator_Release();
}

TEST_F(TesselatorGL, ClosedLassoFillsItsInside)
{
    // A circle of radius 24 drawn a quarter turn past its start, left open.
    Array* path = Array_Alloc();
    const double pi = std::acos(-1.0);
    for (int k = 0; k <= 125; k++) {
        double angle = k * 2.5 * pi / 100;
        PointList_Add(path, PointMake(static_cast<float>(32 + 24 * std::cos(angle)),
                                      static_cast<float>(32 + 24 * std::sin(angle))));
    }
    Tesselator_ClosePath(path);
    // The closed path, not an ideal circle, is both filled and used as the reference, so the
    // bridging curve is compared too.
    std::vector<float> points;
    PointList_ForEach(path, [&points](Point p) {
        points.push_back(p.x);
        points.push_back(p.y);
    });
    Array_Free(path);
    std::vector<RGBA8> pixels = Fill({points});
    EXPECT_EQ(At(pixels, 32, 32), kWhite);
    // This probe and the next sit just inside the rim, 21.5 and 22.5 pixels from the centre along
    // one axis, where a fill cut short by the closing would show.
    EXPECT_EQ(At(pixels, 32, 10), kWhite);
    EXPECT_EQ(At(pixels, 54, 32), kWhite);
    EXPECT_EQ(At(pixels, 2, 2), kClear);
    EXPECT_EQ(At(pixels, 32, 60), kClear);
    ExpectReference(pixels, {points});
}

// Host answers: points of all paths one after another, and {start, count}
// per path.
struct AnswerCase {
    const char* name;
    std::vector<TesselatorPathInfo> infos;
    // Kept apart from infos.size() because the host states it separately; it is signed, so it can
    // be negative as well as too large.
    int64_t pathCount;
    bool accepted;
};

void PrintTo(const AnswerCase& answer, std::ostream* out)
{
    *out << answer.name;
}

class TesselatorAnswerGL : public TesselatorGL, public ::testing::WithParamInterface<AnswerCase> {};

// Two squares, four points each.
const Contour kTwoSquares = {4.25f,  4.25f,  20.25f, 4.25f,  20.25f, 20.25f, 4.25f,  20.25f,
                             40.25f, 40.25f, 60.25f, 40.25f, 60.25f, 60.25f, 40.25f, 60.25f};

TEST_P(TesselatorAnswerGL, ChecksEveryPathAgainstThePoints)
{
    const AnswerCase& answer = GetParam();
    LogCapture log;
    GLTestView view(kSize, kSize);
    ASSERT_NE(Tesselator_Create(), nullptr);
    bool accepted = Tesselator_AddShapes(kTwoSquares.data(), kTwoSquares.size() / 2, answer.infos.data(),
                                         answer.infos.size(), answer.pathCount, "OnDrawFrame");
    EXPECT_EQ(accepted, answer.accepted);
    Render(false, RectMake(0, 0, kSize, kSize), PointMake(1, 1));
    std::vector<RGBA8> pixels = Pixels(view);
    // Zero paths is a valid answer that draws nothing, so acceptance alone does not imply pixels.
    bool drawn = answer.accepted && answer.pathCount > 0;
    EXPECT_EQ(At(pixels, 10, 10), drawn ? kWhite : kClear);
    if (!answer.accepted) {
        // Refusal covers the whole answer: even where the first path is sound, none of it may be
        // drawn.
        for (RGBA8 pixel : pixels)
            ASSERT_EQ(pixel, kClear);
        EXPECT_TRUE(log.Contains("Refused paths"));
    } else {
        // Only the first pathCount entries are used, and each must be logged exactly once.
        for (int64_t i = 0; i < answer.pathCount; i++)
            EXPECT_EQ(log.Count("Path info start = " + std::to_string(answer.infos[i].start) +
                                ", point count = " + std::to_string(answer.infos[i].count) + "\n"),
                      1);
    }
}

// There are eight points, so {4, 4} just fits and {5, 4} ends at 9. {4, -4} sums to a harmless 0
// and {9, 0} holds no points, so start and count each need their own check. With INT64_MAX, start
// + count would overflow, so a plain sum cannot serve as the test.
INSTANTIATE_TEST_SUITE_P(
    Answers, TesselatorAnswerGL,
    ::testing::Values(AnswerCase{"BothPaths", {{0, 4}, {4, 4}}, 2, true},
                      AnswerCase{"FirstOfTwoInfos", {{0, 4}, {4, 4}}, 1, true},
                      AnswerCase{"NoPath", {}, 0, true},
                      AnswerCase{"MorePathsThanInfos", {{0, 4}}, 2, false},
                      AnswerCase{"NegativePathCount", {{0, 4}}, -1, false},
                      AnswerCase{"NegativeStart", {{0, 4}, {-1, 4}}, 2, false},
                      AnswerCase{"NegativeCount", {{0, 4}, {4, -4}}, 2, false},
                      AnswerCase{"PathRunsPastThePoints", {{0, 4}, {5, 4}}, 2, false},
                      AnswerCase{"StartPastThePoints", {{0, 4}, {9, 0}}, 2, false},
                      AnswerCase{"HugeCount", {{0, 4}, {4, INT64_MAX}}, 2, false},
                      AnswerCase{"HugeStart", {{0, 4}, {INT64_MAX, 4}}, 2, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
