// Undo snapshots: a stroke whose dirty rectangle is the whole 4096 x 4096
// canvas is committed; the time from the start of the commit frame, which
// takes the snapshot, until the writer thread has compressed it into its
// temporary file, as MB/s of layer pixels; the commit frame; and the frames
// drawn while the snapshot is read back and the writer still works (frames
// keep coming, as they do in the application), beside the same frames once
// it is done.
#include "BenchDocument.h"

#include "renderer/EngineLock.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/StackLayerElement.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>

namespace {

constexpr int kSide = 4096;

void UndoSnapshotWrite(benchmark::State& state)
{
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(256);
    std::vector<double> writerFrames, commitFrames, idleFrames;
    bool corner = false;
    for (auto _ : state) {
        // Corner to corner; the wide brush reaches every edge.
        float a = corner ? kSide - 128.0f : 128.0f, b = kSide - a;
        document.Stroke(a, a, b, b, 32, 4, false);
        corner = !corner;
        auto start = std::chrono::steady_clock::now();
        double commit = document.Lift(b, b);
        while (SnapshotReadback_PendingCount() > 0 || UndoStackLayer_IsBusy())
            writerFrames.push_back(document.Frame());
        commitFrames.push_back(commit);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The same frames with nothing to read back or write: what the
        // writer's frames cost without it.
        for (int i = 0; i < 4; ++i)
            idleFrames.push_back(document.Frame());
    }
    const double bytes = 4.0 * kSide * kSide;
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["commit_frame_ms"] = bench::Median(commitFrames) * 1000;
    state.counters["worst_writer_frame_ms"] = bench::Worst(writerFrames) * 1000;
    state.counters["median_writer_frame_ms"] = bench::Median(writerFrames) * 1000;
    state.counters["median_idle_frame_ms"] = bench::Median(idleFrames) * 1000;
    state.counters["worst_idle_frame_ms"] = bench::Worst(idleFrames) * 1000;
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

// The read-back's own share of a frame: after the same commit, each slice
// a frame would read (SnapshotReadback_Advance, finished) timed alone until
// the snapshot is in memory; the first slice, the median and worst of the
// others, and their count.
void UndoSnapshotWriteSlices(benchmark::State& state)
{
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(256);
    std::vector<double> slices, firstSlices;
    bool corner = false;
    for (auto _ : state) {
        float a = corner ? kSide - 128.0f : 128.0f, b = kSide - a;
        document.Stroke(a, a, b, b, 32, 4, false);
        corner = !corner;
        document.Lift(b, b);
        double total = 0;
        while (SnapshotReadback_PendingCount() > 0) {
            auto start = std::chrono::steady_clock::now();
            {
                EngineLockScope locked;
                SnapshotReadback_Advance();
                glFinish();
            }
            double slice = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (total == 0 ? firstSlices : slices).push_back(slice);
            total += slice;
        }
        state.SetIterationTime(total);
        while (UndoStackLayer_IsBusy())
            document.Frame();
    }
    // The first slice of each snapshot also waits for the GPU copy of the
    // region that the commit queued.
    state.counters["first_slice_ms"] = bench::Median(firstSlices) * 1000;
    state.counters["median_slice_ms"] = bench::Median(slices) * 1000;
    state.counters["worst_slice_ms"] = bench::Worst(slices) * 1000;
    state.counters["slices"] = static_cast<double>(slices.size()) / static_cast<double>(state.iterations());
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

BENCHMARK(UndoSnapshotWrite)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(UndoSnapshotWriteSlices)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
