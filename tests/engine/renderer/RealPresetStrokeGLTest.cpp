// A host drawing through the public functions alone: the shipped pencil,
// ink and marker presets loaded, a pressure-driven stroke of each, seen in
// the render layer and on the view. The view of the three live strokes is
// written as a PNG (its path is printed) for a person to look at.
#include "StrokeTestSupport.h"

#include "runtime/PNGCodec.h"

#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace stroke_test;

constexpr int Band = ViewHeight / 3;

class RealPresetStroke : public StrokeTest {
protected:
    bool Load(const std::string& path) { return LoadPreset(path); }

    // A wave across the band with the pen pressing harder to the right;
    // answers the view's pixels taken while the stroke is live.
    std::vector<uint8_t> PenStroke(int band, int64_t start)
    {
        float middle = Band * (band + 0.5f);
        auto at = [&](int i) { return PointMake(6.0f + 2.0f * i, middle + 4.0f * std::sin(i * 0.25f)); };
        Point p = at(0);
        PEOnStylusTouchBegan(p.x, p.y, start, 0.1f, false, 1.2f, 0.7f, 0.7f);
        Frame();
        for (int i = 1; i <= 41; ++i) {
            p = at(i);
            PEOnStylusTouchMoved(p.x, p.y, start + 12 * i, 0.1f + 0.02f * i, 1.2f, 0.7f, 0.7f);
            if (i % 3 == 0)
                Frame();
        }
        Frame();
        std::vector<uint8_t> shown = view->ReadPixels();
        PEOnStylusTouchEnded(p.x, p.y, start + 600, 0.9f, 1.2f, 0.7f, 0.7f);
        Frame();
        return shown;
    }
};

TEST_F(RealPresetStroke, PencilInkAndMarkerStrokesReachTheRenderLayerAndTheView)
{
    const char* presets[] = {"xmls/pencil.02.xml", "xmls/ink.02.xml", "xmls/marker.02.xml"};
    const float colours[3][3] = {{0.16f, 0.16f, 0.18f}, {0.05f, 0.08f, 0.3f}, {0.9f, 0.2f, 0.1f}};
    std::vector<uint8_t> picture(static_cast<size_t>(ViewWidth) * ViewHeight * 4, 255);
    for (int band = 0; band < 3; ++band) {
        SCOPED_TRACE(presets[band]);
        ASSERT_TRUE(Load(presets[band]));
        PESetBrushWidth(0.6f, true);
        Frame(); // the new tips are made by a queued event
        SetEngineColour(colours[band]);
        std::vector<uint8_t> shown = PenStroke(band, 10000 * (band + 1));

        std::vector<uint8_t> layer = PaintPixels();
        int covered = 0;
        for (int x = 10; x < 80; x += 10)
            covered += CoveredRows(layer, ViewWidth, ViewHeight, x) > 0 ? 1 : 0;
        EXPECT_GE(covered, 6);
        // Nothing reached the middle of the farthest band.
        int far = static_cast<int>(Band * ((band == 0 ? 2 : 0) + 0.5f));
        for (int x = 0; x < ViewWidth; ++x)
            ASSERT_EQ(AlphaAt(layer, ViewWidth, x, far), 0) << x;

        // The view showed the live stroke in its band: darker than the paper.
        int darker = 0;
        for (int y = band * Band; y < (band + 1) * Band; ++y)
            for (int x = 0; x < ViewWidth; ++x)
                darker += shown[(static_cast<size_t>(y) * ViewWidth + x) * 4 + 1] < 200 ? 1 : 0;
        EXPECT_GT(darker, 20);
        std::copy_n(shown.begin() + static_cast<long>(band * Band * ViewWidth * 4), Band * ViewWidth * 4,
                    picture.begin() + static_cast<long>(band * Band * ViewWidth * 4));
        // Start the next preset on a clear render layer and main layer.
        Layer_EraseAll(renderLayer);
        Layer_EraseAll(DrawingRenderer_GetMainLayer());
    }

    RawImageData image = {static_cast<uint32_t>(ViewWidth), static_cast<uint32_t>(ViewHeight),
                          static_cast<int32_t>(picture.size()), GL_RGBA, picture.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    ASSERT_GT(png.length, 0);
    std::string path = testing::TempDir() + "penolith-pencil-ink-marker.png";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.bytes, 1, static_cast<size_t>(png.length), file), static_cast<size_t>(png.length));
    std::fclose(file);
    Textures_ReleasePNGData(&png);
    std::printf("Strokes written to %s\n", path.c_str());
}

} // namespace
