// The presets as a host uses them: each tool's preset loaded with
// PELoadPreset and drawn with the pen through the public functions on the
// headless context. The view shows a pencil, an ink and a marker stroke over
// the paper; that picture is written to the build folder (its path is
// printed) and checked for what each tool must look like.
#include "api/PenolithEngine.h"
#include "renderer/TouchState.h"
#include "runtime/AssetManager.h"
#include "runtime/PNGCodec.h"

#include "support/BuildFolderPicture.h"
#include "support/EngineDocumentTest.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kBand = 160; // one tool's strip of the view

// Drawn in the engine's brush colour (black until a host sets another).
const char* const kPresets[] = {"xmls/pencil.02.xml", "xmls/ink.02.xml", "xmls/marker.02.xml"};

bool LoadedFlag(const RecordingHandler& handler)
{
    for (const std::string& line : handler.lines) {
        std::istringstream words(line);
        std::string method, loaded;
        words >> method >> loaded;
        if (method == "onPresetLoaded")
            return loaded == "true";
    }
    return false;
}

double Luminance(const std::vector<uint8_t>& pixels, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Mean and deviation of the luminance along a horizontal run of pixels.
void RunStatistics(const std::vector<uint8_t>& pixels, int x0, int x1, int y, double* mean, double* deviation)
{
    std::vector<double> values;
    for (int x = x0; x < x1; ++x)
        values.push_back(Luminance(pixels, x, y));
    *mean = 0;
    for (double v : values)
        *mean += v;
    *mean /= static_cast<double>(values.size());
    *deviation = 0;
    for (double v : values)
        *deviation += (v - *mean) * (v - *mean);
    *deviation = std::sqrt(*deviation / static_cast<double>(values.size()));
}

// Rows of column x (within the band) darker than the paper by a quarter.
int DarkRows(const std::vector<uint8_t>& pixels, int x, int band)
{
    int rows = 0;
    for (int y = band * kBand; y < (band + 1) * kBand; ++y)
        rows += Luminance(pixels, x, y) < 0.75 * 255 ? 1 : 0;
    return rows;
}

class PresetStrokesApi : public EngineDocumentTest {
protected:
    PresetStrokesApi() : EngineDocumentTest(kWidth, kBand * 3) {}

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        Frame();
    }
    void TearDown() override
    {
        PECancelCurrentStroke();
        Frame();
        usePressure = usePencil = false;
        EngineDocumentTest::TearDown();
    }

    bool Load(const char* preset)
    {
        foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
        PELoadPreset(foundation::String::Make(preset).Get(), handler.Get());
        Frame();
        return LoadedFlag(*handler);
    }

    // A pen stroke across band b: a straight run whose pressure climbs
    // from light to full, one sample per frame; answers the view while the
    // stroke is still on it (the commit into the layer is not here yet).
    std::vector<uint8_t> PenStroke(int band)
    {
        const float y = band * kBand + 50.0f;
        long time = 1000;
        PEOnStylusTouchBegan(40, y, time, 0.1f, true, 1.2f, 1.0f, 0.0f);
        Frame();
        for (int i = 1; i <= 100; ++i) {
            float x = 40.0f + 4.0f * i;
            float wave = i > 65 ? 30.0f * std::sin((x - 300.0f) / 40.0f) : 0.0f;
            PEOnStylusTouchMoved(x, y + wave, time + 12 * i, 0.1f + 0.9f * i / 100.0f, 1.2f, 1.0f, 0.0f);
            Frame();
        }
        std::vector<uint8_t> pixels = view->ReadPixels();
        PEOnStylusTouchEnded(440, y, time + 1300, 1.0f, 1.2f, 1.0f, 0.0f);
        Frame();
        return pixels;
    }
};

std::string WritePicture(const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> opaque(pixels);
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255; // the view over its paper is opaque
    return BuildFolderPicture_Write("preset-strokes-api.png", kWidth, kBand * 3, opaque);
}

} // namespace

TEST_F(PresetStrokesApi, PencilInkAndMarkerDrawnWithThePenLookLikeTheirTools)
{
    std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kBand * 3 * 4, 0);
    for (int band = 0; band < 3; ++band) {
        SCOPED_TRACE(kPresets[band]);
        ASSERT_TRUE(Load(kPresets[band]));
        std::vector<uint8_t> view = PenStroke(band);
        size_t from = static_cast<size_t>(band) * kBand * kWidth * 4, length = size_t(kBand) * kWidth * 4;
        std::copy_n(view.begin() + static_cast<long>(from), length, picture.begin() + static_cast<long>(from));
    }
    std::string path = WritePicture(picture);
    ASSERT_FALSE(path.empty());
    std::printf("Pencil, ink and marker strokes drawn through the PE API: %s\n", path.c_str());

    // Off the strokes: the paper.
    EXPECT_GT(Luminance(picture, 20, 10), 240);
    // Along the straight part of each stroke at its firmer pressure.
    double mean[3], deviation[3];
    for (int band = 0; band < 3; ++band)
        RunStatistics(picture, 200, 290, band * kBand + 50, &mean[band], &deviation[band]);
    // Ink: solid and dark. Marker: a see-through, even tone. Pencil: grey
    // graphite that the grain breaks up.
    EXPECT_LT(mean[1], 40);
    EXPECT_LT(deviation[1], 6);
    EXPECT_GT(mean[2], 70);
    EXPECT_LT(mean[2], 200);
    EXPECT_LT(deviation[2], 6);
    EXPECT_LT(mean[0], 225);
    EXPECT_GT(mean[0], 40);
    EXPECT_GT(deviation[0], 2 * deviation[1]);
    // Pressure widens the ink and the pencil line; the marker keeps its width.
    EXPECT_GT(DarkRows(picture, 280, 1), DarkRows(picture, 60, 1));
    EXPECT_GE(DarkRows(picture, 280, 0), DarkRows(picture, 60, 0));
    EXPECT_NEAR(DarkRows(picture, 280, 2), DarkRows(picture, 60, 2), 3);
    // The curved end is drawn where the pen went.
    for (int band = 0; band < 3; ++band) {
        float x = 400.0f, y = band * kBand + 50.0f + 30.0f * std::sin((x - 300.0f) / 40.0f);
        double darkest = 255;
        for (int dy = -3; dy <= 3; ++dy)
            darkest = std::min(darkest, Luminance(picture, int(x), int(y) + dy));
        EXPECT_LT(darkest, 200) << band;
    }
}

TEST_F(PresetStrokesApi, EveryWatercolorOffersTheColourMixAndTheOtherPresetsDoNot)
{
    // What the Brush menu's colour mix item asks the loaded preset: every
    // watercolor size picks up wet colour.
    const std::pair<const char*, bool> cases[] = {
        {"xmls/watercolor.01.xml", true}, {"xmls/watercolor.02.xml", true}, {"xmls/watercolor.03.xml", true},
        {"xmls/watercolor.04.xml", true}, {"xmls/watercolor.05.xml", true}, {"xmls/watercolor.06.xml", true},
        {"xmls/pencil.02.xml", false},    {"xmls/airbrush.02.xml", false}};
    for (const auto& [preset, mixes] : cases) {
        SCOPED_TRACE(preset);
        ASSERT_TRUE(Load(preset));
        EXPECT_EQ(mixes, PEHasColorMixDefinition());
    }
}
