// WrappedBrushTest: a document on the headless context for the eraser,
// alpha brush and dual brush tests, with presets of tests/fixtures/dualbrush
// loaded through PELoadPreset and strokes drawn with the public touch
// functions.
#pragma once

#include "engine/renderer/StrokeTestSupport.h"

#include "renderer/BrushSettings.h"
#include "renderer/PresetLoading.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrapped_test {

using namespace stroke_test;

inline std::string Fixture(const std::string& name)
{
    return std::string(PENOLITH_TEST_FIXTURES_DIR) + "/dualbrush/" + name;
}

struct RGBA {
    int r, g, b, a;
};

inline RGBA PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * ViewWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class WrappedBrushTest : public StrokeTest {
protected:
    void TearDown() override
    {
        alphaBrushNeedsRandom = true;
        alphaDynamicSetting = 1;
        StrokeTest::TearDown();
    }

    // Loads a preset of the fixture folder; true when it was read.
    bool Load(const char* name)
    {
        return LoadPath(Fixture(name));
    }

    // Loads a preset by path or asset name ("xmls/eraser.02.xml").
    bool LoadPath(const std::string& path) { return LoadPreset(path); }

    // A mouse stroke along a row, from x0 to x1, a point every 2 pixels,
    // ended and committed.
    void Stroke(float x0, float x1, float y, int64_t start = 1000)
    {
        PEOnTouchBegan(x0, y, start);
        Frame();
        int steps = static_cast<int>((x1 - x0) / 2.0f);
        for (int i = 1; i <= steps; ++i) {
            PEOnTouchMoved(x0 + 2.0f * i, y, start + 16 * i);
            if (i % 4 == 0)
                Frame();
        }
        Frame();
        PEOnTouchEnded(x1, y, start + 16 * (steps + 1));
        Frame();
        Frame();
    }

    static void Colour(float r, float g, float b)
    {
        const float rgb[3] = {r, g, b};
        SetEngineColour(rgb);
    }
};

} // namespace wrapped_test
