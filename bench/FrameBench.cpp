// Frame time during a stroke: a 4096 x 4096 document with 10 visible
// drawing layers, each holding a stroke, and a stroke of radius 32 moving
// 16 points per frame on the top one. Counters: the median and the worst
// frame while the pen moves, and the median of the frame after the pen
// lifts, which commits the stroke; the iteration time is the whole stroke.
// Idle frame: the same document, a frame with nothing changed since the
// last one (the host asks for a redraw of its view): it composites nothing
// and draws nothing, the view's framebuffer keeping the last frame.
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;

void FrameDuringStroke(benchmark::State& state)
{
    bench::Document document(kSide, 1920, 1080, kLayers);
    document.SetBrushWidth(64);
    for (int layer = 1; layer <= kLayers; ++layer) {
        document.SelectLayer(layer);
        document.Stroke(64, kSide - 64, 200.0f + 300.0f * static_cast<float>(layer), 16, 1);
    }
    std::vector<double> during, commits;
    float y = 150;
    for (auto _ : state) {
        std::vector<double> frames = document.Stroke(64, 1800, y, 16, 1);
        state.SetIterationTime(bench::Sum(frames));
        commits.push_back(frames.back());
        during.insert(during.end(), frames.begin(), frames.end() - 1);
        y = y > 900 ? 150 : y + 70;
    }
    state.counters["median_frame_ms"] = bench::Median(during) * 1000;
    state.counters["worst_frame_ms"] = bench::Worst(during) * 1000;
    state.counters["commit_frame_ms"] = bench::Median(commits) * 1000;
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

void IdleFrame(benchmark::State& state)
{
    bench::Document document(kSide, 1920, 1080, kLayers);
    document.SetBrushWidth(64);
    for (int layer = 1; layer <= kLayers; ++layer) {
        document.SelectLayer(layer);
        document.Stroke(64, kSide - 64, 200.0f + 300.0f * static_cast<float>(layer), 16, 1);
    }
    document.Frame();
    std::vector<double> frames;
    for (auto _ : state) {
        double seconds = document.Frame();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    state.counters["median_frame_ms"] = bench::Median(frames) * 1000;
    state.counters["worst_frame_ms"] = bench::Worst(frames) * 1000;
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

BENCHMARK(IdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(FrameDuringStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
