// What the presets draw: a pencil, an ink and a marker stroke, each read
// from its preset file and driven as a stroke is (points through the
// animator and the filter chain, segments stamped by the brush) on the
// headless context. The strokes are checked for the look of their tool and
// written, over white paper, to a PNG in the build folder for anyone to
// look at (its path is printed).
#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/BrushStamping.h"
#include "brushes/Filter.h"
#include "brushes/PointList.h"
#include "brushes/XMLParserDelegate.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/TouchState.h"
#include "resources/ResourceFiles.h"
#include "runtime/Array.h"
#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/PNGCodec.h"
#include "support/BuildFolderPicture.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kBand = 200;      // height of one tool's picture
constexpr float kLineY = 50.0f; // the straight, pressure-ramped stroke
constexpr float kWaveY = 140.0f;

struct LoadedPreset {
    void* filter = nullptr;
    ObjectDeallocator filterFree = nullptr;
    void* renderer = nullptr;
    ObjectDeallocator rendererFree = nullptr;
    void* animator = nullptr;
    ObjectDeallocator animatorFree = nullptr;
    float layerOpacity = 1.0f;
};

LoadedPreset Load(const std::string& asset)
{
    LoadedPreset preset;
    std::string document = ResourceFiles_Asset(asset);
    XMLParserDelegate* reader = XMLParserDelegate_Alloc();
    if (reader && XMLParserDelegate_ParseDocument(reader, document.data(), document.size())) {
        preset.filter = XMLParserDelegate_CopyActiveFilter(reader, &preset.filterFree);
        preset.renderer = XMLParserDelegate_CopyActiveRenderer(reader, &preset.rendererFree);
        preset.animator = XMLParserDelegate_CopyActiveAnimator(reader, &preset.animatorFree);
        preset.layerOpacity = XMLParserDelegate_GetActiveLayerOpacity(reader);
    }
    XMLParserDelegate_Free(reader);
    return preset;
}

void Unload(LoadedPreset* preset)
{
    if (preset->animator)
        preset->animatorFree(preset->animator);
    if (preset->renderer)
        preset->rendererFree(preset->renderer);
    if (preset->filter)
        preset->filterFree(preset->filter);
    *preset = LoadedPreset();
}

struct PenSample {
    Point point;
    float pressure;
};

// One stroke as the engine drives it: each pen sample goes to the animator,
// then through the filter chain, and every new filtered segment is animated
// and stamped.
void Draw(LoadedPreset* preset, const std::vector<PenSample>& samples)
{
    auto* renderer = static_cast<Renderer*>(preset->renderer);
    auto* animator = static_cast<Animator*>(preset->animator);
    auto* filter = static_cast<Filter*>(preset->filter);
    usePressure = true;
    timestamp = 100000;
    Animator_BeginCurve(animator);
    Filter_BeginCurve(filter);
    Renderer_BeginCurve(renderer);
    Array* input = Array_Alloc();
    Array* output = Array_Alloc();
    bool havePrevious = false;
    Point previous = PointMake(0, 0);
    for (const PenSample& sample : samples) {
        timestamp += 8;
        pressure = sample.pressure;
        Animator_UpdateByAddingPoint(animator, sample.point, 1.0f);
        Array_RemoveAll(input);
        Array_RemoveAll(output);
        PointList_Add(input, sample.point);
        Filter_GetPointsByAddingPoints(filter, input, output);
        PointList_ForEach(output, [&](Point point) {
            if (havePrevious) {
                Animator_Animate(animator, 1.0f, previous, point);
                Renderer_RenderLine(renderer, previous, point, 1.0f, nullptr);
            }
            previous = point;
            havePrevious = true;
        });
    }
    Renderer_Flush(renderer, true, nullptr);
    Renderer_EndCurve(renderer);
    Filter_EndCurve(filter);
    Animator_EndCurve(animator);
    Renderer_Flush(renderer, true, nullptr);
    Array_Free(input);
    Array_Free(output);
    usePressure = false;
    pressure = 0;
}

// A straight stroke whose pressure climbs from light to full.
std::vector<PenSample> PressureRamp()
{
    std::vector<PenSample> samples;
    for (int i = 0; i <= 100; ++i)
        samples.push_back({PointMake(40.0f + 4.0f * i, kLineY), 0.1f + 0.9f * i / 100.0f});
    return samples;
}

// A wave at an even, medium pressure.
std::vector<PenSample> Wave()
{
    std::vector<PenSample> samples;
    for (int i = 0; i <= 120; ++i) {
        float x = 40.0f + 3.3f * i;
        samples.push_back({PointMake(x, kWaveY + 30.0f * std::sin(x / 40.0f)), 0.6f});
    }
    return samples;
}

struct Picture {
    std::vector<uint8_t> pixels; // premultiplied RGBA, rows top first
    int width = 0, height = 0;
    float Alpha(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] / 255.0f; }
};

// Coverage summed down column x (within y0..y1): the line's width where it
// is solid, less where it is not.
float Amount(const Picture& picture, int x, int y0, int y1)
{
    float sum = 0;
    for (int y = y0; y < y1; ++y)
        sum += picture.Alpha(x, y);
    return sum;
}

struct CoreStatistics {
    double mean = 0, deviation = 0;
    int count = 0;
};

// Coverage of the pixels around the straight stroke's middle line, over
// the full-pressure half.
CoreStatistics Core(const Picture& picture)
{
    std::vector<double> values;
    for (int x = 260; x < 400; ++x)
        for (int y = int(kLineY) - 1; y <= int(kLineY); ++y)
            values.push_back(picture.Alpha(x, y));
    CoreStatistics statistics;
    for (double v : values)
        statistics.mean += v;
    statistics.count = static_cast<int>(values.size());
    statistics.mean /= statistics.count;
    for (double v : values)
        statistics.deviation += (v - statistics.mean) * (v - statistics.mean);
    statistics.deviation = std::sqrt(statistics.deviation / statistics.count);
    return statistics;
}

class PresetStrokesGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        contentScaleFactor = PointMake(1, 1);
        BrushEnvironment_SetLayerScale(PointMake(1, 1));
        BrushEnvironment_SetPaperFileName(nullptr);
        Brush_SetHandler(nullptr);
        Brush_SetUnit(0);
        Brush_SetSpeed(0);
    }

    // Draws both strokes of a preset into a fresh view; answers its pixels.
    Picture Paint(const std::string& asset, float* layerOpacity)
    {
        LoadedPreset preset = Load(asset);
        EXPECT_NE(preset.renderer, nullptr) << asset;
        Picture picture;
        if (!preset.renderer)
            return picture;
        GLTestView view(kWidth, kBand);
        view.Bind();
        Context_GlBeginProjection();
        Context_GlOrtho(0, float(kWidth), float(kBand), 0, 1, 100);
        Context_GlEndProjection();
        glEnable(GL_BLEND);
        Draw(&preset, PressureRamp());
        Draw(&preset, Wave());
        glDisable(GL_BLEND);
        picture.pixels = view.ReadPixels();
        picture.width = kWidth;
        picture.height = kBand;
        *layerOpacity = preset.layerOpacity;
        Unload(&preset);
        return picture;
    }
};

// Each stroke over white paper at its layer opacity, bands stacked.
std::string WriteSheet(const std::vector<Picture>& pictures, const std::vector<float>& opacities)
{
    std::vector<uint8_t> sheet(static_cast<size_t>(kWidth) * kBand * pictures.size() * 4, 255);
    for (size_t band = 0; band < pictures.size(); ++band) {
        const Picture& picture = pictures[band];
        for (size_t i = 0; i < picture.pixels.size(); i += 4) {
            float a = picture.pixels[i + 3] / 255.0f * opacities[band];
            uint8_t* out = &sheet[band * picture.pixels.size() + i];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::lround(picture.pixels[i + c] * opacities[band] + 255.0f * (1 - a)));
        }
    }
    return BuildFolderPicture_Write("preset-strokes.png", kWidth, kBand * static_cast<int>(pictures.size()), sheet);
}

} // namespace

TEST_F(PresetStrokesGL, PencilInkAndMarkerLookLikeTheirTools)
{
    float pencilOpacity = 0, inkOpacity = 0, markerOpacity = 0;
    Picture pencil = Paint("xmls/pencil.02.xml", &pencilOpacity);
    Picture ink = Paint("xmls/ink.02.xml", &inkOpacity);
    Picture marker = Paint("xmls/marker.02.xml", &markerOpacity);
    ASSERT_FALSE(pencil.pixels.empty());
    ASSERT_FALSE(ink.pixels.empty());
    ASSERT_FALSE(marker.pixels.empty());

    std::string sheet = WriteSheet({pencil, ink, marker}, {pencilOpacity, inkOpacity, markerOpacity});
    ASSERT_FALSE(sheet.empty());
    std::printf("Preset strokes (pencil, ink, marker): %s\n", sheet.c_str());

    CoreStatistics pencilCore = Core(pencil), inkCore = Core(ink), markerCore = Core(marker);
    // Ink: solid. Marker: saturated in itself, see-through by its layer.
    EXPECT_GT(inkCore.mean, 0.97);
    EXPECT_LT(inkCore.deviation, 0.03);
    EXPECT_GT(markerCore.mean, 0.97);
    EXPECT_LT(markerCore.deviation, 0.03);
    EXPECT_GT(markerOpacity, 0.3f);
    EXPECT_LT(markerOpacity, 0.8f);
    EXPECT_FLOAT_EQ(inkOpacity, 1.0f);
    // Pencil: graphite builds up unevenly, never to solid black.
    EXPECT_GT(pencilCore.mean, 0.25);
    EXPECT_LT(pencilCore.mean, 0.95);
    EXPECT_GT(pencilCore.deviation, 0.06);

    // Pressure widens the pencil and the ink line; the marker stays even.
    const int y0 = int(kLineY) - 20, y1 = int(kLineY) + 20;
    EXPECT_GT(Amount(ink, 400, y0, y1), 1.8f * Amount(ink, 60, y0, y1));
    EXPECT_GT(Amount(pencil, 400, y0, y1), 2.0f * Amount(pencil, 60, y0, y1));
    float markerLight = Amount(marker, 60, y0, y1), markerFull = Amount(marker, 400, y0, y1);
    EXPECT_NEAR(markerFull, markerLight, 0.2f * markerLight);
    // And the wave is drawn where it runs.
    for (const Picture* picture : {&pencil, &ink, &marker}) {
        int x = 200;
        float y = kWaveY + 30.0f * std::sin(x / 40.0f);
        float best = 0;
        for (int dy = -3; dy <= 3; ++dy)
            best = std::max(best, picture->Alpha(x, int(y) + dy));
        EXPECT_GT(best, 0.2f);
    }
}
