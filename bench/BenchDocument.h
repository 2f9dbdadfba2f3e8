// BenchDocument: the engine set up as a host would for a measurement.
//
// Everything goes through the public PE functions on the headless llvmpipe
// context (the tests' HeadlessGL); each benchmark makes its own document,
// since the engine holds one process-wide document. A frame is followed by
// glFinish so that the time includes llvmpipe's rasterisation, which would
// otherwise run on behind the call.
#pragma once

#include "support/GLTestView.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

// Makes the context current with llvmpipe at LP_NUM_THREADS (8 when the
// environment does not say); aborts the program with the reason otherwise.
void MakeContextCurrent();
// The llvmpipe thread count in use, as the environment gives it.
std::string LlvmpipeThreads();

class Document {
public:
    // A document of side x side points shown 1:1 in a view of viewWidth x
    // viewHeight pixels, with `layers` drawing layers over the paper (the
    // first is the one the engine makes) and the benchmarks' round brush
    // loaded.
    Document(int side, int viewWidth, int viewHeight, int layers);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // One frame, finished; answers its time in seconds.
    double Frame();
    // Brush diameter in points.
    void SetBrushWidth(float width);
    void SelectLayer(int index);
    // A straight stroke from (x0, y0) to (x1, y1) sampled every `step`
    // points, with a frame every `samplesPerFrame` samples (none when 0)
    // and, unless `liftFrame` is false, one after the end (the commit).
    // Answers each frame's time in seconds.
    std::vector<double> Stroke(float x0, float y0, float x1, float y1, float step, int samplesPerFrame,
                               bool liftFrame = true);
    // The same along a row.
    std::vector<double> Stroke(float x0, float x1, float y, float step, int samplesPerFrame)
    {
        return Stroke(x0, y, x1, y, step, samplesPerFrame);
    }

    // Lifts the pen of a stroke drawn with `liftFrame` false at (x, y) and
    // draws the frame that commits it; answers that frame's time.
    double Lift(float x, float y);
    // A stroke along a row paced as a tablet under a 60 Hz view: each frame
    // the pen moves `pointsPerFrame` points in `eventsPerFrame` events
    // stamped in milliseconds as a tablet would (from the real clock at
    // pen-down, a 60th of a second a frame), then the frame is drawn; after
    // `frameCount` frames the pen lifts and one more frame commits. Answers
    // each frame's time in seconds, the commit last.
    std::vector<double> PacedStroke(float x0, float y, float pointsPerFrame, int eventsPerFrame, int frameCount);

    int side;

private:
    std::unique_ptr<GLTestView> view;
    long clock = 1000;
};

double Median(std::vector<double> values);
double Worst(const std::vector<double>& values);
double Sum(const std::vector<double>& values);
// Peak resident set of the process in bytes.
double PeakResidentBytes();

} // namespace bench
