// Peak resident memory of a 4096 x 4096 document with 10 layers after one
// stroke on each. Run alone in its process (scripts/bench does), since the
// peak is the process's.
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;

void PeakMemoryTenLayers(benchmark::State& state)
{
    for (auto _ : state) {
        bench::Document document(kSide, 1920, 1080, kLayers);
        document.SetBrushWidth(64);
        for (int layer = 1; layer <= kLayers; ++layer) {
            document.SelectLayer(layer);
            document.Stroke(64, kSide - 64, 300.0f * static_cast<float>(layer), 16, 4);
        }
        state.counters["peak_resident_MB"] = bench::PeakResidentBytes() / 1e6;
    }
}

} // namespace

BENCHMARK(PeakMemoryTenLayers)->Iterations(1)->Unit(benchmark::kMillisecond);
