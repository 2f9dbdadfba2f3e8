// Stroke rendering: a straight 4000-point stroke sampled every 2 points,
// timed from touch began to the frame after touch ended, which renders the
// whole stroke and commits it.
// Round procedural dab, spacing half a radius, opacity 1, on a 4096 x 4096
// document.
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;
constexpr float kLength = 4000;
constexpr float kStep = 2;

void StrokeRendering(benchmark::State& state)
{
    const float radius = static_cast<float>(state.range(0));
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(2 * radius);
    const double dabs = kLength / (radius / 2);
    const double dabPixels = dabs * (2 * radius) * (2 * radius);
    float y = 100;
    for (auto _ : state) {
        double seconds = bench::Sum(document.Stroke(48, 48 + kLength, y, kStep, 0));
        state.SetIterationTime(seconds);
        y = y + 4 * radius > kSide - 100 ? 100 : y + 4 * radius;
    }
    state.counters["dabs/s"] = benchmark::Counter(dabs, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels/s"] = benchmark::Counter(dabPixels, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

BENCHMARK(StrokeRendering)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
