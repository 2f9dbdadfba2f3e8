// Undo snapshots: a stroke whose dirty rectangle is the whole 4096 x 4096
// canvas is committed; the time from the start of the commit frame, which
// takes the snapshot, until the writer thread has compressed it into its
// temporary file, as MB/s of layer pixels; the commit frame; and the frames
// drawn while the writer still works (frames keep coming, as they do in the
// application).
#include "BenchDocument.h"

#include "renderer/StackLayerElement.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSide = 4096;

void UndoSnapshotWrite(benchmark::State& state)
{
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(256);
    std::vector<double> writerFrames, commitFrames;
    bool corner = false;
    for (auto _ : state) {
        // Corner to corner; the wide brush reaches every edge.
        float a = corner ? kSide - 128.0f : 128.0f, b = kSide - a;
        document.Stroke(a, a, b, b, 32, 4, false);
        corner = !corner;
        auto start = std::chrono::steady_clock::now();
        double commit = document.Frame();
        while (UndoStackLayer_IsBusy())
            writerFrames.push_back(document.Frame());
        commitFrames.push_back(commit);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double bytes = 4.0 * kSide * kSide;
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["commit_frame_ms"] = bench::Median(commitFrames) * 1000;
    state.counters["worst_writer_frame_ms"] = bench::Worst(writerFrames) * 1000;
    state.counters["median_writer_frame_ms"] = bench::Median(writerFrames) * 1000;
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

BENCHMARK(UndoSnapshotWrite)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
