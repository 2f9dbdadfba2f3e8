// The shipped airbrush held still builds a soft dot: its many faint dabs add
// up to a colour that fades evenly from the middle out, with the hue of the
// paint all the way, not to a disc with a hard rim and off-colour rings
// where each dab's little paint rounds away.
#include "brushes/BrushCanvas.h"

#include "renderer/DrawingRenderer.h"
#include "runtime/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 160;
constexpr float kInk[3] = {0.55f, 0.6f, 0.9f};

class AirbrushSoftDot : public BrushCanvas, public ::testing::WithParamInterface<int> {
protected:
    AirbrushSoftDot() : BrushCanvas(kSide, kSide) {}
};

// How far a pixel is from the white paper toward the ink, per channel.
struct Tint {
    double channel[3];
    double Depth() const { return channel[0] + channel[1] + channel[2]; }
};

Tint TintAt(const std::vector<uint8_t>& pixels, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
    Tint t;
    for (int c = 0; c < 3; ++c)
        t.channel[c] = 255.0 - p[c];
    return t;
}

} // namespace

TEST_P(AirbrushSoftDot, HeldStillItBuildsASoftDotOfItsColour)
{
    ASSERT_TRUE(Load(BrushCanvas_PresetPath("airbrush", GetParam())));
    SetColor(kInk[0], kInk[1], kInk[2]);
    BrushStroke held;
    for (long t = 0; t <= 600; t += 16)
        held.push_back({80, 80, 1000 + t, 0.8f});
    Draw(held);
    Picture().Write("airbrush-soft-dot-" + std::to_string(GetParam()) + ".png");
    const std::vector<uint8_t> pixels = Read(DrawingRenderer_GetMainLayer());

    // The darkest pixel is the dot's middle.
    int cx = 0, cy = 0;
    double deepest = -1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (TintAt(pixels, x, y).Depth() > deepest) {
                deepest = TintAt(pixels, x, y).Depth();
                cx = x;
                cy = y;
            }
    ASSERT_GT(deepest, 60) << "the held airbrush built up nothing";

    // Along the four radii: the tint never grows outwards (beyond a little
    // rounding), falls by no sudden step, and is the ink's hue wherever it
    // shows: the channels keep the ink's proportions (blue takes least).
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("radius " + std::to_string(r));
        double previous = deepest;
        double largestStep = 0;
        for (int i = 1; i < 60; ++i) {
            const int x = cx + dx[r] * i, y = cy + dy[r] * i;
            if (x < 0 || y < 0 || x >= kSide || y >= kSide)
                break;
            const Tint t = TintAt(pixels, x, y);
            EXPECT_LE(t.Depth(), previous + 6) << "at " << i << " px out";
            largestStep = std::max(largestStep, previous - t.Depth());
            previous = t.Depth();
            if (t.Depth() > 30) {
                // Paper (1, 1, 1) toward ink: red and green lose about 4.5
                // times what blue loses.
                EXPECT_NEAR(t.channel[0] / t.Depth(), (1 - kInk[0]) / (3 - kInk[0] - kInk[1] - kInk[2]), 0.08)
                    << "off-colour at " << i << " px out";
                EXPECT_NEAR(t.channel[2] / t.Depth(), (1 - kInk[2]) / (3 - kInk[0] - kInk[1] - kInk[2]), 0.06)
                    << "off-colour at " << i << " px out";
            }
        }
        EXPECT_LT(largestStep, deepest / 3) << "a hard rim";
        EXPECT_LT(previous, 6) << "the dot has no end";
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, AirbrushSoftDot, ::testing::Range(1, 4));
