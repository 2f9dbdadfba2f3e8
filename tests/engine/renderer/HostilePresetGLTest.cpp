// Presets with hostile numbers (tiny spacings, NaN, infinity, resting stamps
// beyond counting) loaded through PELoadPreset and drawn with: every stroke
// ends promptly, the values the engine keeps stay finite and usable, and a
// well-formed preset still draws afterwards.
#include "StrokeTestSupport.h"

#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "brushes/Pixelator.h"
#include "brushes/SettingLimits.h"
#include "brushes/Smudge.h"
#include "renderer/RendererKind.h"

#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

using namespace stroke_test;

// Runs each listed preset file through the same parameterised test: load it, check the limits on
// whatever renderer it left installed, time a fixed stroke, then erase and draw with a well-formed
// preset in the same engine. The case's paints flag decides only whether the hostile stroke must
// leave ink; the time limit and the recovery stroke apply to all cases. The order matters, because
// the erase has to leave an empty view before the recovery stroke's coverage means anything.
struct HostileCase {
    const char* file;
    bool paints; // the limits still leave a drawing brush
};

class HostilePreset : public StrokeTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    bool Load(const std::string& path) { return LoadPreset(path); }

    // A slow stroke across the view and back, as a pen gives it.
    void Stroke()
    {
        PEOnStylusTouchBegan(8, 32, 1000, 0.5f, false, 1.2f, 0.7f, 0.7f);
        Frame();
        // Thirty moves of 2.5 take x from 10.5 to 83, where the stroke also ends, at 40 time units
        // a move. A frame runs after every fifth move, so the moves are spread over six frames
        // instead of arriving in one.
        for (int i = 1; i <= 30; ++i) {
            float x = 8 + 2.5f * i;
            PEOnStylusTouchMoved(x, 32 + 6 * std::sin(i * 0.3f), 1000 + 40 * i, 0.5f, 1.2f, 0.7f, 0.7f);
            if (i % 5 == 0)
                Frame();
        }
        PEOnStylusTouchEnded(83, 32, 2300, 0.5f, 1.2f, 0.7f, 0.7f);
        Frame();
        Frame();
    }

    static int Covered(const std::vector<uint8_t>& pixels)
    {
        // Counts columns holding paint, not pixels, so one tall blot scores no more than its
        // width; a result above 40 needs a mark spread along the stroke.
        int covered = 0;
        for (int x = 0; x < ViewWidth; ++x)
            covered += CoveredRows(pixels, ViewWidth, ViewHeight, x) > 0 ? 1 : 0;
        return covered;
    }
};

// Void so that ASSERT_NE may be used: on a null brush it leaves only this helper, and the calling
// test goes on.
void ExpectUsable(Brush* brush)
{
    ASSERT_NE(brush, nullptr);
    const float values[] = {brush->width, brush->tapWidth, brush->flow, brush->squash, brush->tapSquash,
                            brush->jittersFlow, brush->stampsPerSecond, brush->halfSize};
    for (float value : values) {
        EXPECT_TRUE(std::isfinite(value)) << value;
        EXPECT_LE(std::fabs(value), SettingLimits_LargestValue) << value;
    }
    EXPECT_LE(brush->width, SettingLimits_MaximumBrushWidth);
    // Zero or a negative flow passes; what must not survive is a positive value below the minimum
    // spacing.
    EXPECT_TRUE(brush->flow <= 0 || brush->flow >= SettingLimits_MinimumSpacing) << brush->flow;
    EXPECT_TRUE(brush->jittersFlow <= 0 || brush->jittersFlow >= SettingLimits_MinimumKeyDistance);
    EXPECT_GE(brush->squash, SettingLimits_MinimumSquash);
    EXPECT_LE(brush->stampsPerSecond, SettingLimits_MaximumStampsPerSecond);
}

TEST_P(HostilePreset, LoadsDrawsAndEndsPromptly)
{
    const HostileCase& c = GetParam();
    ASSERT_TRUE(Load(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/hostile-presets/" + c.file));
    PESetBrushWidth(0.5f, true);
    Frame();
    // The installed renderer depends on the preset, so each check runs only when its accessor
    // answers a renderer of that kind.
    if (Brush* brush = RendererKind_CurrentBrush())
        ExpectUsable(brush);
    if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        ExpectUsable(DualBrush_GetBrush(dual));
        ExpectUsable(DualBrush_GetAlphaBrush(dual));
    }
    if (Pixelator* cells = RendererKind_CurrentPixelator())
        EXPECT_GE(Pixelator_GetWidth(cells), SettingLimits_MinimumPixelatorWidth);
    if (Smudge* smudge = RendererKind_CurrentSmudge())
        EXPECT_GE(Smudge_GetFlow(smudge), SettingLimits_MinimumSpacing);

    auto start = std::chrono::steady_clock::now();
    Stroke();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A plain stroke takes well under a second here; the unbounded walks
    // took minutes or never ended.
    EXPECT_LT(seconds, 20.0);
    // For a preset that need not paint, nothing is asserted either way about the pixels.
    if (c.paints)
        EXPECT_GT(Covered(PaintPixels()), 40);

    // The engine is still usable: a sound preset draws where the view is clear.
    PEEraseLayer(1, false);
    Frame();
    ASSERT_EQ(Covered(PaintPixels()), 0);
    ASSERT_TRUE(Load(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/dualbrush/pen.xml"));
    PESetBrushWidth(0.5f, true);
    Frame();
    const float ink[3] = {0.1f, 0.1f, 0.6f};
    SetEngineColour(ink);
    Stroke();
    EXPECT_GT(Covered(PaintPixels()), 40);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePreset,
                         ::testing::Values(HostileCase{"resting-stamps.xml", true}, HostileCase{"nan-squash.xml", true},
                                           HostileCase{"huge-values.xml", false},
                                           HostileCase{"dual-nan-width.xml", false},
                                           HostileCase{"tiny-flow.xml", true},
                                           HostileCase{"tiny-key-distance.xml", true},
                                           HostileCase{"tiny-pixel-cell.xml", false},
                                           HostileCase{"tiny-smudge-flow.xml", false}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so resting-stamps.xml becomes resting_stamps. Names
                             // must also differ, so two files may not share the part before the
                             // first dot.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
