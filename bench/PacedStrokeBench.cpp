// Frames of a stroke drawn as a painter draws it: events stamped as a
// tablet's under a 60 Hz view (from the real clock), several events a
// frame, at speeds from a careful 1 point a frame to a quick 64, at radius
// 16 and 64, on the 10-layer 4096 x 4096 document in a 1920 x 1080 view. Counters per case: the mean and the
// worst frame while the pen moves, and the frame after the pen lifts
// (the commit). The goal is every one of them under 16 ms.
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;
constexpr int kFrames = 120;

bench::Document& SharedDocument()
{
    static bench::Document document(kSide, 1920, 1080, kLayers);
    return document;
}

void PacedStroke(benchmark::State& state)
{
    const float radius = static_cast<float>(state.range(0));
    const float pointsPerFrame = static_cast<float>(state.range(1));
    const int eventsPerFrame = static_cast<int>(state.range(2));
    bench::Document& document = SharedDocument();
    document.SetBrushWidth(2 * radius);
    document.SelectLayer(kLayers);
    // The layer and width changes composite the whole once, before the pen.
    document.Frame();
    std::vector<double> moving, commits;
    float y = 200;
    for (auto _ : state) {
        const int frames = std::min(kFrames, static_cast<int>((kSide - 256) / pointsPerFrame));
        std::vector<double> times = document.PacedStroke(128, y, pointsPerFrame, eventsPerFrame, frames);
        state.SetIterationTime(bench::Sum(times));
        commits.push_back(times.back());
        moving.insert(moving.end(), times.begin(), times.end() - 1);
        y = y > kSide - 400 ? 200 : y + 3 * radius;
    }
    state.counters["mean_frame_ms"] = bench::Sum(moving) / static_cast<double>(moving.size()) * 1000;
    state.counters["worst_frame_ms"] = bench::Worst(moving) * 1000;
    state.counters["penup_frame_ms"] = bench::Worst(commits) * 1000;
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

BENCHMARK(PacedStroke)
    ->ArgNames({"radius", "points_per_frame", "events_per_frame"})
    ->ArgsProduct({{16, 64}, {1, 2, 4, 16, 64}, {1, 2, 8}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
