// The shipped smudge follows its dabs, not the frames: the same stroke over
// ink onto bare layer, given in one frame, a frame per sample or a frame
// per few samples, with its samples close or far apart in time or in the
// uneven bursts of a loaded machine, leaves the same pixels (with the same
// random draws for its jitter), and it carries the ink well past its edge.
#include "StrokeTestSupport.h"

#include "renderer/RendererKind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 64;
constexpr int kInkEnd = 100; // ink on x < 100
constexpr int kSamples = 26;

struct Pace {
    const char* name;
    int samplesPerFrame;
    long (*gap)(int sample); // ms before the sample
};

long Even8(int) { return 8; }
long Even1(int) { return 1; }
long Slow(int) { return 100; }
// Pairs 1 ms apart every 95 ms, as samples queue while a frame takes long.
long Bursts(int sample) { return sample % 2 ? 95 : 1; }

class SmudgeFrames : public stroke_test::ShippedPresetStrokeTest {
protected:
    SmudgeFrames() : ShippedPresetStrokeTest(kWidth, kHeight, "xmls/smudge.02.xml", 0.62f) {}

    void SetUp() override
    {
        ShippedPresetStrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(RendererKind_CurrentSmudge(), nullptr);
    }

    // Red ink on the left, bare layer on the right; a smudge from within
    // the ink out along the middle row; answers the layer's pixels and
    // takes the stroke back.
    std::vector<uint8_t> Smudge(const Pace& pace)
    {
        Layer* layer = DrawingRenderer_GetLayer(1);
        Paint(layer, 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        Paint(layer, 0, 0, kInkEnd, kHeight, 1, 0, 0, 1);
        std::srand(7);
        long time = 1000;
        PEOnTouchBegan(50, 32, time);
        Frame();
        for (int i = 1; i <= kSamples; ++i) {
            time += pace.gap(i);
            PEOnTouchMoved(50.0f + 5.0f * i, 32, time);
            if (i % pace.samplesPerFrame == 0)
                Frame();
        }
        PEOnTouchEnded(50.0f + 5.0f * kSamples, 32, time + pace.gap(kSamples + 1));
        Frame();
        Frame();
        std::vector<uint8_t> pixels = stroke_test::LayerPixels(layer);
        PEUndo();
        Frame();
        return pixels;
    }
};

TEST_F(SmudgeFrames, TheSameStrokeLeavesTheSamePixelsHoweverItsFramesAndTimesFall)
{
    const Pace paces[] = {
        {"a frame per sample, 8 ms apart", 1, Even8},
        {"a frame per three samples", 3, Even8},
        {"the whole stroke in one frame", kSamples + 1, Even8},
        {"samples 1 ms apart", 1, Even1},
        {"samples 100 ms apart", 1, Slow},
        {"bursts, two samples a frame", 2, Bursts},
    };
    const std::vector<uint8_t> reference = Smudge(paces[0]);
    // The ink is carried onto the bare layer, well past its edge.
    int carried = 0;
    for (int y = 22; y < 42; ++y)
        for (int x = kInkEnd + 10; x < kInkEnd + 40; ++x)
            carried += reference[(static_cast<size_t>(y) * kWidth + x) * 4] > 60 ? 1 : 0;
    EXPECT_GT(carried, 100) << "the smudge carried no ink";
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        const std::vector<uint8_t> pixels = Smudge(pace);
        size_t differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            differing += pixels[i] != reference[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace
