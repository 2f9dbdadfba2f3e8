// A preset file read by the preset reader, drawn for real: the reader builds
// the filter chain (Chaikin, then PT1), the brush and a Speed driving the
// brush width, and a stroke given as timed points goes through the filter
// and the animator into the brush, which stamps into a layer on the
// headless context. The pixels read back show paint along the path, none
// far from it, and a line that is thin where the stroke was slow and wide
// where it was fast.
#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/Filter.h"
#include "brushes/PointList.h"
#include "brushes/XMLParserDelegate.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/TouchState.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "StampingTestSupport.h"

#include "support/EngineGLTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace stamping_test;

namespace {

constexpr int LayerWidth = 128;
constexpr int LayerHeight = 64;
constexpr float PathY = 32;
constexpr float PathStart = 10;
constexpr float PathEnd = 118;
constexpr float Switch = 64; // slow before, fast after

struct TimedPoint {
    Point point;
    int64_t milliseconds;
};

// 4 px steps: 40 ms apart up to x = 64 (100 px/s), then 4 ms apart
// (1000 px/s, the Speed's fromSpeed, which maps to its toValue).
std::vector<TimedPoint> StrokePoints()
{
    std::vector<TimedPoint> points;
    int64_t time = 1000;
    for (float x = PathStart; x <= PathEnd; x += 4) {
        points.push_back({PointMake(x, PathY), time});
        time += x < Switch ? 40 : 4;
    }
    return points;
}

std::string ReadFixture(const char* name)
{
    std::ifstream file(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/presets/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What the reader built, owned by the test from the copy on.
struct PresetObjects {
    void* filter = nullptr;
    ObjectDeallocator filterDeallocator = nullptr;
    void* renderer = nullptr;
    ObjectDeallocator rendererDeallocator = nullptr;
    void* animator = nullptr;
    ObjectDeallocator animatorDeallocator = nullptr;

    ~PresetObjects()
    {
        // The animator borrows the brush: it goes first.
        if (animator)
            animatorDeallocator(animator);
        if (renderer)
            rendererDeallocator(renderer);
        if (filter)
            filterDeallocator(filter);
    }
};

class PresetStrokeGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        DrawingRenderer_SetCurrentLayer(nullptr);
        Layer_Free(layer);
        timestamp = savedTimestamp;
        EngineGLTest::TearDown();
    }

    // The stroke pipeline's order per point: the clock, the animator sees
    // the raw point, the filter turns it into zero or more points, and each
    // new segment is animated, then stamped; a non-forced flush ends each
    // point's batch.
    void DrawStroke(Renderer* renderer, Animator* animator, Filter* filter, const std::vector<TimedPoint>& points)
    {
        Layer_Use(layer);
        Context_GlBeginProjection();
        Context_GlOrtho(0, float(LayerWidth), float(LayerHeight), 0, 1, 100);
        Context_GlEndProjection();
        Renderer_WillRenderOnLayer(renderer, layer);

        timestamp = points.front().milliseconds;
        Renderer_BeginCurve(renderer);
        Filter_BeginCurve(filter);
        Animator_BeginCurve(animator);
        Array* filtered = Array_Alloc();
        Array* input = Array_Alloc();
        std::vector<Point> path;
        for (const TimedPoint& p : points) {
            timestamp = p.milliseconds;
            Animator_UpdateByAddingPoint(animator, p.point, 1.0f);
            Array_RemoveAll(input);
            Array_RemoveAll(filtered);
            PointList_Add(input, p.point);
            Filter_GetPointsByAddingPoints(filter, input, filtered);
            size_t first = path.empty() ? 0 : path.size() - 1;
            PointList_ForEach(filtered, [&path](Point q) { path.push_back(q); });
            if (path.size() < first + 2)
                continue; // no new segment yet
            size_t segments = path.size() - first - 1;
            for (size_t i = 0; i < segments; i++) {
                float share = float(i + 1) / float(segments);
                Point from = path[first + i], to = path[first + i + 1];
                Animator_Animate(animator, share, from, to);
                Rect dirty = RectNull;
                Renderer_RenderLine(renderer, from, to, share, &dirty);
            }
            Rect dirty = RectNull;
            Renderer_Flush(renderer, false, &dirty);
        }
        Rect dirty = RectNull;
        Renderer_Flush(renderer, true, &dirty);
        Renderer_EndCurve(renderer);
        Filter_EndCurve(filter);
        Animator_EndCurve(animator);
        Renderer_Flush(renderer, true, &dirty);
        Array_Free(input);
        Array_Free(filtered);
        filteredPath = path;
    }

    // The layer's pixels, rows top-first (the projection's y = 0 is GL's top row).
    std::vector<uint8_t> LayerPixels()
    {
        Layer_Use(layer);
        size_t rowBytes = size_t(LayerWidth) * 4;
        std::vector<uint8_t> bottomFirst(rowBytes * LayerHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, LayerWidth, LayerHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
        std::vector<uint8_t> topFirst(bottomFirst.size());
        for (int row = 0; row < LayerHeight; row++)
            std::memcpy(&topFirst[row * rowBytes], &bottomFirst[(LayerHeight - 1 - row) * rowBytes], rowBytes);
        return topFirst;
    }

    static uint8_t Alpha(const std::vector<uint8_t>& pixels, int x, int y)
    {
        return pixels[(size_t(y) * LayerWidth + x) * 4 + 3];
    }

    // Painted rows of one column.
    static int ColumnCoverage(const std::vector<uint8_t>& pixels, int x)
    {
        int rows = 0;
        for (int y = 0; y < LayerHeight; y++)
            rows += Alpha(pixels, x, y) > 127;
        return rows;
    }

    Layer* layer = nullptr;
    std::vector<Point> filteredPath;
    int64_t savedTimestamp = timestamp;
    StampingScope scope;
};

TEST_F(PresetStrokeGL, APresetBrushDrawsAFilteredStrokeWhoseWidthFollowsItsSpeed)
{
    std::string text = ReadFixture("stroke-width-by-speed.xml");
    XMLParserDelegate* reader = XMLParserDelegate_Alloc();
    ASSERT_NE(reader, nullptr);
    bool accepted = XMLParserDelegate_ParseDocument(reader, text.data(), text.size());
    PresetObjects objects;
    objects.filter = XMLParserDelegate_CopyActiveFilter(reader, &objects.filterDeallocator);
    objects.renderer = XMLParserDelegate_CopyActiveRenderer(reader, &objects.rendererDeallocator);
    objects.animator = XMLParserDelegate_CopyActiveAnimator(reader, &objects.animatorDeallocator);
    XMLParserDelegate_Free(reader);
    ASSERT_TRUE(accepted);
    ASSERT_NE(objects.filter, nullptr);
    ASSERT_NE(objects.renderer, nullptr);
    ASSERT_NE(objects.animator, nullptr);
    auto* brush = static_cast<Brush*>(objects.renderer);
    ASSERT_NE(Renderer_GetShader(&brush->renderer), nullptr);

    const float clear[4] = {0, 0, 0, 0};
    layer = Layer_Create(GL_RGBA, clear, nullptr, LayerWidth, LayerHeight);
    ASSERT_NE(layer, nullptr);
    DrawingRenderer_SetCurrentLayer(layer);

    DrawStroke(&brush->renderer, static_cast<Animator*>(objects.animator), static_cast<Filter*>(objects.filter),
               StrokePoints());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The filter smoothed the points but kept them on the line; the PT1 lags
    // behind the fast end, so the drawn path stops short of the last point.
    ASSERT_GE(filteredPath.size(), 10u);
    for (Point p : filteredPath) {
        EXPECT_NEAR(p.y, PathY, 1e-3f);
        EXPECT_GE(p.x, PathStart - 1e-3f);
        EXPECT_LE(p.x, PathEnd + 1e-3f);
    }
    float drawnEnd = filteredPath.back().x;
    EXPECT_LT(drawnEnd, PathEnd);
    EXPECT_GT(drawnEnd, PathEnd - 20);
    // Every stamp the brush placed lies on the filtered path.
    ASSERT_FALSE(Recorded().empty());
    for (Point stamp : Recorded()) {
        EXPECT_NEAR(stamp.y, PathY, 0.01f);
        EXPECT_GE(stamp.x, PathStart - 0.01f);
        EXPECT_LE(stamp.x, drawnEnd + 0.01f);
    }

    std::vector<uint8_t> pixels = LayerPixels();
    // Paint all along the path, in the preset's blue.
    for (int x = int(PathStart) + 2; x < int(drawnEnd) - 2; x++) {
        const uint8_t* pixel = &pixels[(size_t(PathY) * LayerWidth + x) * 4];
        EXPECT_EQ(pixel[3], 255) << "column " << x;
        EXPECT_EQ(pixel[0], 0) << "column " << x;
        EXPECT_EQ(pixel[2], 255) << "column " << x;
    }
    // Nothing beyond the widest stamp (20 px, its dab a little larger for
    // the soft rim) plus a margin, around the drawn path.
    for (int y = 0; y < LayerHeight; y++) {
        for (int x = 0; x < LayerWidth; x++) {
            float dx = x + 0.5f < PathStart ? PathStart - (x + 0.5f) : (x + 0.5f > drawnEnd ? x + 0.5f - drawnEnd : 0);
            float dy = std::fabs(y + 0.5f - PathY);
            if (std::hypot(dx, dy) > 14.0f) {
                ASSERT_EQ(Alpha(pixels, x, y), 0) << "pixel " << x << ", " << y;
            }
        }
    }
    // Thin where slow: 100 px/s gives 4 + 0.1 x 16 = 5.6 px; wide where
    // fast: 1000 px/s gives the full 20 px (the rims of overlapping stamps
    // add up to a pixel more on each side).
    for (int x : {20, 30, 40, 50}) {
        int rows = ColumnCoverage(pixels, x);
        EXPECT_GE(rows, 4) << "slow column " << x;
        EXPECT_LE(rows, 8) << "slow column " << x;
    }
    for (int x : {85, 90, 95}) {
        int rows = ColumnCoverage(pixels, x);
        EXPECT_GE(rows, 18) << "fast column " << x;
        EXPECT_LE(rows, 23) << "fast column " << x;
    }
}

} // namespace
