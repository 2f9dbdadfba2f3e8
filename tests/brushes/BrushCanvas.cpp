/*
 * Drives the engine's public calls the way a painter would, so brush tests can load a preset, draw
 * a stroke and measure the pixels it left. Engine calls are followed by rendered frames, and
 * answers come back as text lines in a recording handler, parsed after the frame. Strokes are
 * plain sample lists, built by a helper or by the test, that Draw replays as pen events. Picture
 * then copies the view into a value the tests can compare with an earlier copy.
 */
#include "brushes/BrushCanvas.h"

#include "api/PenolithEngine.h"
#include "runtime/AssetManager.h"
#include "runtime/PNGCodec.h"

#include "support/BuildFolderPicture.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr int kSamplesPerFrame = 3;

struct PresetAnswer {
    bool loaded = false;
    float alpha = 0, opacity = 0, width = 0;
};

// Splits each recorded line into words: method, loaded flag, then alpha, opacity and width in that
// order. If several lines match, the last one wins; with none, the defaults remain and loaded
// stays false.
PresetAnswer ReadAnswer(const RecordingHandler& handler)
{
    PresetAnswer answer;
    for (const std::string& line : handler.lines) {
        std::istringstream words(line);
        std::string method, loaded;
        words >> method >> loaded;
        if (method != "onPresetLoaded")
            continue;
        answer.loaded = loaded == "true";
        words >> answer.alpha >> answer.opacity >> answer.width;
    }
    return answer;
}

} // namespace

const std::vector<BrushTool>& BrushCanvas_Tools()
{
    // The tool palette's rows and their sizes; "fill" and "text" have one
    // preset each, named apart.
    static const std::vector<BrushTool> tools = {
        {"pencil", 3}, {"technicalpen", 3}, {"inkpen", 3}, {"marker", 3},  {"crayon", 3}, {"pastel", 3},
        {"watercolor", 6}, {"airbrush", 3}, {"eraser", 3}, {"smudge", 3}, {"ink", 3},    {"cutter", 1},
    };
    return tools;
}

std::string BrushCanvas_PresetPath(const char* tool, int size)
{
    // The size is padded to two digits, so ("airbrush", 2) gives xmls/airbrush.02.xml.
    char path[96];
    std::snprintf(path, sizeof path, "xmls/%s.%02d.xml", tool, size);
    return path;
}

BrushStroke BrushCanvas_Line(float x0, float y0, float x1, float y1, float speed, float p0, float p1, float step)
{
    BrushStroke stroke;
    float length = std::hypot(x1 - x0, y1 - y0);
    // At least one interval, so coinciding end points don't divide by zero below. The division
    // truncates, so spacing can exceed step: 10 px at step 4 gives 2 intervals of 5 px.
    int count = std::max(1, static_cast<int>(length / step));
    for (int i = 0; i <= count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        // Speed must not be zero. A 200 px line at 300 px/s runs from 1000 to 1667 ms.
        long time = 1000 + static_cast<long>(std::lround(1000.0 * t * length / speed));
        stroke.push_back({x0 + t * (x1 - x0), y0 + t * (y1 - y0), time, p0 + t * (p1 - p0)});
    }
    return stroke;
}

double BrushPicture::Luminance(int x, int y) const
{
    const uint8_t* p = At(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Averages red and green minus blue over 25 pixels, so (x, y) must lie at least 2 pixels inside
// the picture. A pixel of (200, 180, 90) adds 100.
double BrushPicture::Yellowness(int x, int y) const
{
    double sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const uint8_t* p = At(x + dx, y + dy);
            sum += 0.5 * (p[0] + p[1]) - p[2];
        }
    return sum / 25.0;
}

// Variance is the mean of squares minus the squared mean, clamped at 0 because rounding can push a
// flat area slightly below it. The rectangle must be non-empty and inside the picture.
void BrushPicture::Statistics(int x, int y, int w, int h, double* mean, double* variance) const
{
    double sum = 0, squares = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) {
            double v = Luminance(column, row);
            sum += v;
            squares += v * v;
        }
    double n = static_cast<double>(w) * h;
    *mean = sum / n;
    *variance = std::max(0.0, squares / n - *mean * *mean);
}

std::string BrushPicture::Write(const std::string& name) const
{
    std::vector<uint8_t> opaque(rgba);
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255; // the view over its paper is opaque
    return BuildFolderPicture_Write(name, width, height, opaque);
}

void BrushCanvas::SetUp()
{
    EngineDocumentTest::SetUp();
    // A fatal assertion in the base set-up returns only from that function, so it has to be
    // checked for here.
    if (HasFatalFailure())
        return;
    Frame();
}

void BrushCanvas::TearDown()
{
    PECancelCurrentStroke();
    Frame();
    EngineDocumentTest::TearDown();
}

void DefaultPaperCanvas::SetUp()
{
    BrushCanvas::SetUp();
    if (HasFatalFailure())
        return;
    SetDefaultPaper();
}

void DefaultPaperCanvas::TearDown()
{
    // Taken before the base tear-down cancels the stroke and ends the document.
    Picture().Write(PictureName() + ".png");
    BrushCanvas::TearDown();
}

bool BrushCanvas::Load(const std::string& presetPath)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    PELoadPreset(foundation::String::Make(presetPath).Get(), handler.Get());
    Frame();
    // What the document window does with the answer: the preset's own
    // width and alpha become the brush settings.
    PresetAnswer answer = ReadAnswer(*handler);
    // A refused preset leaves the current width and alpha alone.
    if (answer.loaded) {
        PESetBrushWidth(answer.width, false);
        PESetBrushAlpha(answer.alpha);
        Frame();
    }
    return answer.loaded;
}

void BrushCanvas::SetDefaultPaper()
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    PESetPaper(foundation::String::Make("papers/smallgrain.paper.png").Get(), white,
               foundation::String::Make("grains/smallgrain.grain.png").Get(),
               foundation::String::Make("grains/smallgrain.grey.png").Get(), handler.Get(), false);
    Frames(2);
}

void BrushCanvas::SetColor(float r, float g, float b)
{
    PESetBrushColor(r, g, b);
}

void BrushCanvas::Draw(const BrushStroke& stroke)
{
    if (stroke.empty())
        return;
    const float altitude = 1.2f, azimuthX = 1.0f, azimuthY = 0.0f;
    const BrushSample& first = stroke.front();
    PEOnStylusTouchBegan(first.x, first.y, first.time, first.pressure, true, altitude, azimuthX, azimuthY);
    Frame();
    // The first and last samples go out as began and ended, so only those between are moves; a
    // one-sample stroke sends both at the same place. Frames follow samples 3, 6, 9 and so on.
    for (size_t i = 1; i + 1 < stroke.size(); ++i) {
        const BrushSample& s = stroke[i];
        PEOnStylusTouchMoved(s.x, s.y, s.time, s.pressure, altitude, azimuthX, azimuthY);
        if (i % kSamplesPerFrame == 0)
            Frame();
    }
    const BrushSample& last = stroke.back();
    PEOnStylusTouchEnded(last.x, last.y, last.time, last.pressure, altitude, azimuthX, azimuthY);
    Frames(2);
}

void BrushCanvas::Dry()
{
    PEDryMainLayer();
    Frames(3);
}

void BrushCanvas::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

BrushPicture BrushCanvas::Picture()
{
    BrushPicture picture;
    picture.width = viewWidth;
    picture.height = viewHeight;
    picture.rgba = view->ReadPixels();
    return picture;
}
