/*
 * Drives the engine through its PE calls and times the frames it draws. Building a Document makes
 * the GL context current, sizes the engine and loads the brush, so strokes can follow at once. The
 * stroke methods turn a path into stamped touch events and call Frame, which does the timing, at
 * the chosen intervals. Median, Worst and Sum reduce the returned times to single figures.
 */
#include "BenchDocument.h"

#include "api/PenolithEngine.h"
#include "support/HeadlessGL.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/String.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sys/resource.h>

namespace bench {

void MakeContextCurrent()
{
    // The 0 keeps a thread count already in the environment. This must come before the context is
    // made, since llvmpipe reads the variable when it starts up.
    setenv("LP_NUM_THREADS", "8", 0);
    std::string error;
    if (!GLTestContext_MakeCurrent(&error)) {
        std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
        std::exit(1);
    }
}

std::string LlvmpipeThreads()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads ? threads : "8";
}

Document::Document(int side, int viewWidth, int viewHeight, int layers) : side(side)
{
    MakeContextCurrent();
    view = std::make_unique<GLTestView>(viewWidth, viewHeight);
    view->Bind();
    PEOnSurfaceCreated();
    PEOnSurfaceChanged(side, side, 1.0f, 1.0f);
    PESetScreenSize(viewWidth, viewHeight, 1.0f, 1.0f);
    PESetDrawingFrame(0, 0, side, side);
    Frame();
    for (int i = 1; i < layers; ++i)
        PEAddLayer(false);
    foundation::AutoreleasePool pool;
    std::string preset = std::string(PENOLITH_SOURCE_DIR) + "/bench/presets/round.xml";
    PELoadPreset(foundation::String::Make(preset.c_str()).Get(), nullptr);
    Frame();
}

Document::~Document()
{
    PECancelCurrentStroke();
    Frame();
    PEOnSurfaceCreated();
    // Frame binds the view, so the view can go only after the last frame.
    view.reset();
}

double Document::Frame()
{
    auto start = std::chrono::steady_clock::now();
    view->Bind();
    PEOnDrawFrame();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Document::SetBrushWidth(float width)
{
    PESetBrushWidth(width, false);
}

void Document::SelectLayer(int index)
{
    PESetLayerIndex(index);
}

std::vector<double> Document::Stroke(float x0, float y0, float x1, float y1, float step, int samplesPerFrame,
                                     bool liftFrame)
{
    std::vector<double> frames;
    PEOnTouchBegan(x0, y0, clock);
    const float length = std::hypot(x1 - x0, y1 - y0);
    // The count rounds down: 100 points at step 16 give 6 samples, the last at 96, and the pen's
    // lift covers the rest. A zero length gives no samples, so the division by length is never
    // reached; step must be above zero.
    const int samples = static_cast<int>(length / step);
    for (int i = 1; i <= samples; ++i) {
        clock += 2;
        float t = step * static_cast<float>(i) / length;
        PEOnTouchMoved(x0 + t * (x1 - x0), y0 + t * (y1 - y0), clock);
        // Samples left over wait for the lift's frame: 10 samples at 4 a frame draw after the 4th
        // and 8th. Testing for 0 first avoids a division by zero.
        if (samplesPerFrame > 0 && i % samplesPerFrame == 0)
            frames.push_back(Frame());
    }
    if (liftFrame) {
        PEOnTouchEnded(x1, y1, clock += 2);
        frames.push_back(Frame());
    }
    return frames;
}

double Document::Lift(float x, float y)
{
    PEOnTouchEnded(x, y, clock += 2);
    return Frame();
}

namespace {

long RealClockMilliseconds()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

std::vector<double> Document::PacedStroke(float x0, float y, float pointsPerFrame, int eventsPerFrame,
                                          int frameCount)
{
    std::vector<double> frames;
    float x = x0;
    // The tablet's clock: the real clock at pen-down, then a 60th of a
    // second shared out among each frame's events, whatever the frames
    // cost. The engine takes a move stamped with its predecessor's
    // millisecond for the same sample and drops it, so stamps read off the
    // real clock between frames faster than a tablet's period would lose
    // most of the stroke.
    const double start = static_cast<double>(RealClockMilliseconds());
    const double period = 1000.0 / 60.0 / eventsPerFrame;
    long events = 0;
    // Each stamp is rounded from the event count, so rounding errors don't add up: 2 events a
    // frame give start plus 8, 17, 25, 33. Above 16 events a frame the period drops under 1 ms and
    // some stamps coincide.
    auto stamp = [&] { return static_cast<long>(std::lround(start + period * static_cast<double>(events))); };
    PEOnTouchBegan(x, y, stamp());
    const float step = pointsPerFrame / static_cast<float>(eventsPerFrame);
    for (int frame = 0; frame < frameCount; ++frame) {
        for (int event = 0; event < eventsPerFrame; ++event) {
            x += step;
            events += 1;
            PEOnTouchMoved(x, y, stamp());
        }
        frames.push_back(Frame());
    }
    events += 1;
    PEOnTouchEnded(x, y, stamp());
    frames.push_back(Frame());
    return frames;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // The by-value copy may be reordered freely. An even count gives the upper middle value: {1,
    // 2, 3, 4} answers 3.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Sum(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

double PeakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kibibytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

} // namespace bench
