// The engine beside libmypaint, a CPU brush library of our field, on the
// same stroke: a straight 4000-point stroke sampled every 2 points (2 ms
// apart), a hard round dab every half radius at full opacity, radius 16 and
// 64, on a 4096 x 4096 surface. Both run in the same process, one after the
// other in each iteration, so that a busy machine slows both alike.
//
// Counters: the engine's dab rate for the whole stroke as a host sees it
// (the frame that renders it, then the frame after the pen lifts, which
// commits it); its dab rate in the rendering frame with an idle frame's
// cost taken out (an idle frame draws nothing into the view now that an
// unchanged view is not drawn again, so this is close to the rendering
// frame's own rate, its rectangle of the view included); the commit on its
// own (the lift frame less an idle frame); libmypaint's dab rate (its dabs counted as its
// surface receives them, the tiles rendered at the end of the stroke); and
// the two ratios of the engine's rates to libmypaint's; and the document's
// first stroke, rendering and commit, which is left out of the rates. libmypaint runs on
// OMP_NUM_THREADS threads (1 unless set).
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

#include <libmypaint/mypaint-brush.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSide = 4096;
constexpr float kLength = 4000;
constexpr float kStep = 2;
constexpr double kEventSeconds = 0.002;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A surface that counts the dabs the brush sends and hands each to the
// fixed tiled surface underneath.
struct CountingSurface {
    MyPaintSurface surface; // first: the brush sees a MyPaintSurface
    MyPaintSurface* inner;
    long dabs;
};

int CountDab(MyPaintSurface* self, float x, float y, float radius, float r, float g, float b, float opaque,
             float hardness, float eraser, float aspect, float angle, float lockAlpha, float colorize)
{
    auto* counting = reinterpret_cast<CountingSurface*>(self);
    counting->dabs += 1;
    return counting->inner->draw_dab(counting->inner, x, y, radius, r, g, b, opaque, hardness, eraser, aspect, angle,
                                     lockAlpha, colorize);
}

void ForwardColor(MyPaintSurface* self, float x, float y, float radius, float* r, float* g, float* b, float* a)
{
    auto* counting = reinterpret_cast<CountingSurface*>(self);
    counting->inner->get_color(counting->inner, x, y, radius, r, g, b, a);
}

void ForwardBegin(MyPaintSurface* self)
{
    auto* counting = reinterpret_cast<CountingSurface*>(self);
    mypaint_surface_begin_atomic(counting->inner);
}

void ForwardEnd(MyPaintSurface* self, MyPaintRectangle* roi)
{
    auto* counting = reinterpret_cast<CountingSurface*>(self);
    mypaint_surface_end_atomic(counting->inner, roi);
}

class MyPaintStroke {
public:
    explicit MyPaintStroke(float radius)
    {
        tiled = mypaint_fixed_tiled_surface_new(kSide, kSide);
        counting.surface = {};
        counting.surface.draw_dab = CountDab;
        counting.surface.get_color = ForwardColor;
        counting.surface.begin_atomic = ForwardBegin;
        counting.surface.end_atomic = ForwardEnd;
        counting.surface.refcount = 1;
        counting.inner = mypaint_fixed_tiled_surface_interface(tiled);
        counting.dabs = 0;
        brush = mypaint_brush_new();
        mypaint_brush_from_defaults(brush);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(radius));
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 1.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 2.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.62f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
    }
    ~MyPaintStroke()
    {
        mypaint_brush_unref(brush);
        mypaint_surface_unref(counting.inner);
    }
    MyPaintStroke(const MyPaintStroke&) = delete;
    MyPaintStroke& operator=(const MyPaintStroke&) = delete;

    // One stroke along the row; answers its time and adds its dabs.
    double Draw(float x0, float y, long* dabs)
    {
        counting.dabs = 0;
        auto start = std::chrono::steady_clock::now();
        MyPaintSurface* surface = &counting.surface;
        mypaint_brush_reset(brush);
        mypaint_brush_new_stroke(brush);
        mypaint_surface_begin_atomic(surface);
        const int samples = static_cast<int>(kLength / kStep);
        // The first event places the pen; no time has passed before it.
        mypaint_brush_stroke_to(brush, surface, x0, y, 1.0f, 0.0f, 0.0f, 0.0);
        for (int i = 1; i <= samples; ++i)
            mypaint_brush_stroke_to(brush, surface, x0 + kStep * static_cast<float>(i), y, 1.0f, 0.0f, 0.0f,
                                    kEventSeconds);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        *dabs += counting.dabs;
        return Seconds(start);
    }

private:
    MyPaintFixedTiledSurface* tiled = nullptr;
    CountingSurface counting {};
    MyPaintBrush* brush = nullptr;
};

void StrokeBesideLibMyPaint(benchmark::State& state)
{
    setenv("OMP_NUM_THREADS", "1", 0);
    const float radius = static_cast<float>(state.range(0));
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(2 * radius);
    document.Frame();
    MyPaintStroke peer(radius);
    const double engineDabs = kLength / (radius / 2);
    double engineWhole = 0, engineRendering = 0, commits = 0, peerSeconds = 0;
    long peerDabs = 0;
    long iterations = 0;
    float y = 100;
    // The document's first stroke also builds llvmpipe's code for each
    // program and state it meets and the undo read-back's copy layers:
    // timed apart, so that the rates are those of every later stroke.
    document.Stroke(48, y, 48 + kLength, y, kStep, 0, false);
    double firstStroke = document.Frame();
    firstStroke += document.Lift(48 + kLength, y);
    for (int i = 0; i < 2; ++i) {
        // The read-back's second copy layer is made by the second stroke.
        y += 4 * radius;
        document.Stroke(48, y, 48 + kLength, y, kStep, 0, true);
    }
    y += 4 * radius;
    for (auto _ : state) {
        std::vector<double> rendering = document.Stroke(48, y, 48 + kLength, y, kStep, 0, false);
        double renderFrame = document.Frame();
        double idle = document.Frame();
        double lift = document.Lift(48 + kLength, y);
        double whole = renderFrame + lift;
        engineWhole += whole;
        engineRendering += std::max(renderFrame - idle, 1e-6);
        commits += std::max(lift - idle, 0.0);
        peerSeconds += peer.Draw(48, y, &peerDabs);
        state.SetIterationTime(whole);
        iterations += 1;
        y = y + 4 * radius > kSide - 100 ? 100 : y + 4 * radius;
    }
    const double n = static_cast<double>(iterations);
    const double engineRate = engineDabs * n / engineWhole;
    const double renderingRate = engineDabs * n / engineRendering;
    const double peerRate = static_cast<double>(peerDabs) / peerSeconds;
    state.counters["engine_dabs/s"] = engineRate;
    state.counters["engine_render_dabs/s"] = renderingRate;
    state.counters["commit_ms"] = commits / n * 1000;
    state.counters["first_stroke_ms"] = firstStroke * 1000;
    state.counters["libmypaint_dabs/s"] = peerRate;
    state.counters["libmypaint_dabs"] = static_cast<double>(peerDabs) / n;
    state.counters["ratio"] = engineRate / peerRate;
    state.counters["render_ratio"] = renderingRate / peerRate;
    const char* ompThreads = std::getenv("OMP_NUM_THREADS");
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads() + ", libmypaint threads " +
                   std::string(ompThreads ? ompThreads : "?"));
}

} // namespace

BENCHMARK(StrokeBesideLibMyPaint)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
