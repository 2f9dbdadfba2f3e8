// What the stroke pipeline asks of its renderer: segments with their shares,
// the alpha pass into the alpha layer, flushes, and the view redrawn only
// within the frame's dirty rectangle. A renderer that records its calls
// stands in for a brush.
#include "StrokeTestSupport.h"

#include "brushes/Animator.h"
#include "brushes/Filter.h"
#include "renderer/StrokePipeline.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace stroke_test;

struct Call {
    std::string operation;
    Point from;
    Point to;
    float share;
    GLint framebuffer; // bound when the call came
};

struct RecordingRenderer {
    Renderer renderer;
    uint8_t alphaMode;
    std::vector<Call>* calls;
};

GLint BoundFramebuffer()
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

RecordingRenderer* Self(Renderer* renderer)
{
    return reinterpret_cast<RecordingRenderer*>(renderer);
}

void Record(Renderer* renderer, const char* operation, Point from = {}, Point to = {}, float share = 0)
{
    Self(renderer)->calls->push_back(Call{operation, from, to, share, BoundFramebuffer()});
}

// Each line reports a box around its end point as drawn.
void Line(const RendererLineArguments* a, const char* operation)
{
    Record(a->renderer, operation, a->from, a->to, a->share);
    if (a->dirty)
        *a->dirty = RectMake(a->to.x - 1, a->to.y - 1, 2, 2);
}

const RendererOperations RecordingOperations = {
    [](Renderer* r) { Record(r, "BeginCurve"); },
    [](const RendererLineArguments* a) { Line(a, "RenderLine"); },
    [](const RendererFlushArguments* a) {
        Record(a->renderer, "Flush");
        return true;
    },
    [](const RendererTapArguments* a) { Record(a->renderer, "RenderTap", a->point, a->point); },
    [](Renderer* r) { Record(r, "EndCurve"); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](const RendererAlphaModeArguments* a) { return Self(a->renderer)->alphaMode; },
    nullptr,
    nullptr,
    [](const RendererLineArguments* a) { Line(a, "AlphaRenderLine"); },
    [](const RendererFlushArguments* a) {
        Record(a->renderer, "AlphaFlush");
        return true;
    },
    [](const RendererTapArguments* a) { Record(a->renderer, "AlphaRenderTap", a->point, a->point); },
    [](const RendererLayerArguments* a) { Record(a->renderer, "WillRenderOnLayer"); },
    nullptr,
    nullptr,
    [](Renderer* r) { Record(r, "SaveState"); },
    [](Renderer* r) { Record(r, "RestoreState"); },
};

void FreeRecordingRenderer(void* renderer)
{
    std::free(renderer);
}

class StrokeRendererCalls : public StrokeTest {
protected:
    void Install(uint8_t alphaMode)
    {
        auto* renderer = static_cast<RecordingRenderer*>(std::malloc(sizeof(RecordingRenderer)));
        renderer->renderer.operations = &RecordingOperations;
        renderer->alphaMode = alphaMode;
        renderer->calls = &calls;
        currentRenderer = &renderer->renderer;
        rendererDeallocator = FreeRecordingRenderer;
    }

    std::vector<const Call*> Named(const std::string& operation) const
    {
        std::vector<const Call*> found;
        for (const Call& call : calls)
            if (call.operation == operation)
                found.push_back(&call);
        return found;
    }

    GLint FramebufferOf(Layer* layer) { return static_cast<GLint>(Layer_GetTextureFrameBuffer(layer)); }

    std::vector<Call> calls;
};

// Emits a point a fifth of the way from the previous point, then the point.
struct FifthFilter {
    Filter filter;
    bool started;
    Point previous;
};

const FilterOperations FifthOperations = {
    [](Filter* f) { reinterpret_cast<FifthFilter*>(f)->started = false; },
    [](const FilterPointsArguments* a) {
        auto* f = reinterpret_cast<FifthFilter*>(a->filter);
        Point p = PointMake(FloatFromPtr(Array_Get(a->input, 0)), FloatFromPtr(Array_Get(a->input, 1)));
        if (f->started) {
            Array_AddLast(a->output, PtrFromFloat(f->previous.x + 0.2f * (p.x - f->previous.x)));
            Array_AddLast(a->output, PtrFromFloat(f->previous.y + 0.2f * (p.y - f->previous.y)));
        }
        Array_AddLast(a->output, PtrFromFloat(p.x));
        Array_AddLast(a->output, PtrFromFloat(p.y));
        f->started = true;
        f->previous = p;
    },
    nullptr,
};

void FreeFifthFilter(void* filter)
{
    std::free(filter);
}

TEST_F(StrokeRendererCalls, SegmentsOfABatchCarryTheShareOfThePathCovered)
{
    Install(0);
    auto* filter = static_cast<FifthFilter*>(std::calloc(1, sizeof(FifthFilter)));
    filter->filter.operations = &FifthOperations;
    currentFilter = &filter->filter;
    filterDeallocator = FreeFifthFilter;

    PEOnTouchBegan(10, 10, 100);
    PEOnTouchMoved(20, 10, 110);
    Frame();
    // One batch per queued point: the second point's batch is two segments,
    // 2 and 8 points long.
    std::vector<const Call*> lines = Named("RenderLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0]->from.x, 10.0f);
    EXPECT_FLOAT_EQ(lines[0]->to.x, 12.0f);
    EXPECT_FLOAT_EQ(lines[0]->share, 0.2f);
    EXPECT_FLOAT_EQ(lines[1]->share, 1.0f);
    EXPECT_EQ(lines[0]->framebuffer, FramebufferOf(renderLayer));
    EXPECT_TRUE(Named("AlphaRenderLine").empty());
    EXPECT_EQ(Named("Flush").size(), 1u);
    // The dirty area is what the lines reported.
    EXPECT_TRUE(RectEqualToRect(curveArea, RectMake(11, 9, 10, 2)));

    // Zero-length segments all get the whole share.
    calls.clear();
    PEOnTouchMoved(20, 10, 130);
    Frame();
    lines = Named("RenderLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0]->share, 1.0f);
    EXPECT_FLOAT_EQ(lines[1]->share, 1.0f);

    PEOnTouchEnded(20, 10, 150);
    Frame();
    EXPECT_EQ(Named("EndCurve").size(), 1u);
}

TEST_F(StrokeRendererCalls, AnAlphaModeAboveOneDrawsEachSegmentIntoTheAlphaLayerFirst)
{
    Install(2);
    PEOnTouchBegan(10, 10, 100);
    PEOnTouchMoved(20, 10, 110);
    Frame();
    EXPECT_EQ(Layer_AlphaMode(renderLayer), 2);
    std::vector<std::string> order;
    for (const Call& call : calls)
        order.push_back(call.operation);
    std::vector<std::string> expected = {"BeginCurve", "WillRenderOnLayer", "AlphaRenderLine", "RenderLine",
                                         "AlphaFlush", "Flush"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Named("AlphaRenderLine")[0]->framebuffer, FramebufferOf(alphaLayer));
    EXPECT_EQ(Named("AlphaFlush")[0]->framebuffer, FramebufferOf(alphaLayer));
    EXPECT_EQ(Named("RenderLine")[0]->framebuffer, FramebufferOf(renderLayer));
    EXPECT_EQ(Named("Flush")[0]->framebuffer, FramebufferOf(renderLayer));
}

TEST_F(StrokeRendererCalls, ATapGoesToTheAlphaLayerThenTheRenderLayerAtItsPoint)
{
    Install(3);
    PETap(30, 20);
    Frame();
    std::vector<const Call*> alpha = Named("AlphaRenderTap");
    std::vector<const Call*> colour = Named("RenderTap");
    ASSERT_EQ(alpha.size(), 1u);
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_FLOAT_EQ(colour[0]->from.x, 30.0f);
    EXPECT_FLOAT_EQ(colour[0]->from.y, 20.0f);
    EXPECT_EQ(alpha[0]->framebuffer, FramebufferOf(alphaLayer));
    EXPECT_EQ(colour[0]->framebuffer, FramebufferOf(renderLayer));
}

TEST_F(StrokeRendererCalls, TheTailIsRedrawnFromTheSavedStateIntoTheScratchLayer)
{
    Install(0);
    taperOutDistance = 10.0f;
    const float clear[4] = {0, 0, 0, 0};
    brushTaperOutLayer = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, 32, 32);
    PEOnTouchBegan(10, 10, 100);
    for (int i = 1; i <= 6; ++i)
        PEOnTouchMoved(10.0f + 5.0f * i, 10, 100 + 10 * i);
    Frame();
    // Segments of 5 points: the last two lie in the tail.
    std::vector<const Call*> lines = Named("RenderLine");
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i]->framebuffer, FramebufferOf(renderLayer)) << i;
    for (int i = 4; i < 6; ++i)
        EXPECT_EQ(lines[i]->framebuffer, FramebufferOf(brushTaperOutLayer)) << i;
    EXPECT_EQ(Named("SaveState").size(), 1u);
    EXPECT_EQ(Named("RestoreState").size(), 1u);
    // The point before the tail stays to start it next frame.
    EXPECT_EQ(Array_Length(deferredPoints), 3u);

    // A frame with the pointer at rest redraws only the tail.
    calls.clear();
    Frame();
    lines = Named("RenderLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->framebuffer, FramebufferOf(brushTaperOutLayer));
    EXPECT_FLOAT_EQ(lines[0]->from.x, 30.0f);

    // At the end the tail goes to the render layer and the scratch layer is left alone.
    calls.clear();
    PEOnTouchEnded(40, 10, 200); // one more point, where the pointer rests
    Frame();
    lines = Named("RenderLine");
    ASSERT_EQ(lines.size(), 3u);
    for (const Call* line : lines)
        EXPECT_EQ(line->framebuffer, FramebufferOf(renderLayer));
    EXPECT_TRUE(Named("SaveState").empty());
}

TEST_F(StrokeRendererCalls, TheViewIsRedrawnOnlyWithinTheFramesDirtyRectangle)
{
    Install(0);
    PEOnTouchBegan(40, 30, 100);
    Frame();
    // Paint the view blue by hand: a stroke frame must leave it so outside
    // the box its lines reported (each 2 x 2 points around the end point).
    view->Bind();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PEOnTouchMoved(50, 30, 110);
    Frame();
    RGBA8 far = view->Pixel(10, 10);
    EXPECT_EQ(far, (RGBA8{0, 0, 255, 255}));
    RGBA8 inside = view->Pixel(50, 30);
    EXPECT_EQ(inside, (RGBA8{255, 255, 255, 255})); // the paper, redrawn
}

// Records the zoom factor, the point and the engine's timestamp of each
// point it is given.
struct RecordingAnimator {
    Animator animator;
    std::vector<float>* zooms;
    std::vector<Point>* points;
    std::vector<int64_t>* times;
};

const AnimatorOperations RecordingAnimatorOperations = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](const AnimatorPointArguments* a) {
        auto* self = reinterpret_cast<RecordingAnimator*>(a->animator);
        self->zooms->push_back(a->zoomFactor);
        self->points->push_back(a->point);
        self->times->push_back(timestamp);
    },
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

TEST_F(StrokeRendererCalls, TheAnimatorSeesEachPointInLayerPointsWithItsTimeAndTheZoom)
{
    Install(0);
    std::vector<float> zooms;
    std::vector<Point> points;
    std::vector<int64_t> times;
    auto* animator = static_cast<RecordingAnimator*>(std::malloc(sizeof(RecordingAnimator)));
    animator->animator.operations = &RecordingAnimatorOperations;
    animator->zooms = &zooms;
    animator->points = &points;
    animator->times = &times;
    currentAnimator = &animator->animator;
    animatorDeallocator = std::free;

    PESetDrawingFrame(0, 0, 2 * ViewWidth, 2 * ViewHeight); // zoomed in twice
    PEOnTouchBegan(96, 64, 1000);
    PEOnTouchMoved(100, 64, 1016);
    PEOnTouchMoved(104, 60, 1033);
    Frame();
    ASSERT_EQ(zooms.size(), 3u);
    for (float zoom : zooms)
        EXPECT_FLOAT_EQ(zoom, std::sqrt(2.0f)); // 2 raised to the default 0.5
    EXPECT_FLOAT_EQ(points[0].x, 48.0f);
    EXPECT_FLOAT_EQ(points[0].y, 32.0f);
    EXPECT_FLOAT_EQ(points[2].x, 52.0f);
    EXPECT_FLOAT_EQ(points[2].y, 30.0f);
    EXPECT_EQ(times, (std::vector<int64_t>{1000, 1016, 1033}));

    speedZoomExponent = 1.0f;
    PEOnTouchMoved(110, 60, 1050);
    Frame();
    EXPECT_FLOAT_EQ(zooms.back(), 2.0f);
    speedZoomExponent = 0.5f;
}

} // namespace
