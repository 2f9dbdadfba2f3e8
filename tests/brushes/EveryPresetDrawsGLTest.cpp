// Every size of every tool of the palette, and the presets the fill, text
// and reset load, as the running program chooses them: one test per tool,
// each size loaded with PELoadPreset (the engine answers onPresetLoaded
// with its loaded flag) and drawn with the pen on the default paper in a
// row of its own, where it leaves a mark.
#include "brushes/BrushCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kRow = 40;

struct PresetTable {
    std::string name;
    std::vector<std::string> paths;
};

std::vector<PresetTable> Tables()
{
    std::vector<PresetTable> tables;
    for (const BrushTool& tool : BrushCanvas_Tools()) {
        PresetTable table{tool.name, {}};
        for (int size = 1; size <= tool.sizes; ++size)
            table.paths.push_back(BrushCanvas_PresetPath(tool.name, size));
        tables.push_back(table);
    }
    tables.push_back({"fill_text_pattern_reset",
                      {"xmls/fill.01.xml", "xmls/text.01.xml", "xmls/marker.pattern.xml", "xmls/debug.xml"}});
    return tables;
}

class EveryPresetDraws : public BrushCanvas, public ::testing::WithParamInterface<PresetTable> {
protected:
    EveryPresetDraws() : BrushCanvas(kWidth, kRow * static_cast<int>(GetParam().paths.size())) {}
};

} // namespace

TEST_P(EveryPresetDraws, EverySizeLoadsAndLeavesAMark)
{
    const PresetTable& table = GetParam();
    const int rows = static_cast<int>(table.paths.size());
    SetDefaultPaper();
    bool erases = table.name == "eraser" || table.name == "smudge";
    if (erases) {
        // Paint to take away or to push: red stripes crossed by a blue one.
        ASSERT_TRUE(Load("xmls/marker.03.xml"));
        SetColor(0.9f, 0.1f, 0.1f);
        for (int y = 10; y < rows * kRow; y += 16)
            Draw(BrushCanvas_Line(0, y, kWidth, y, 800, 1.0f, 1.0f, 8.0f));
        SetColor(0.1f, 0.1f, 0.9f);
        Draw(BrushCanvas_Line(80, 0, 80, rows * kRow, 800, 1.0f, 1.0f, 8.0f));
    }
    BrushPicture before = Picture();
    for (int row = 0; row < rows; ++row) {
        ASSERT_TRUE(Load(table.paths[row])) << table.paths[row];
        SetColor(0.2f, 0.3f, 0.6f);
        float y = row * kRow + kRow / 2.0f;
        Draw(BrushCanvas_Line(20, y + 2, 140, y - 2, 300, 0.4f, 1.0f, 3.0f));
    }
    BrushPicture after = Picture();
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(table.paths[row]);
        int changed = 0;
        for (int y = row * kRow + 6; y < (row + 1) * kRow - 6; ++y)
            for (int x = 30; x < 130; ++x)
                changed += std::fabs(after.Luminance(x, y) - before.Luminance(x, y)) > 6 ? 1 : 0;
        EXPECT_GT(changed, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Palette, EveryPresetDraws, ::testing::ValuesIn(Tables()),
                         [](const ::testing::TestParamInfo<PresetTable>& info) { return info.param.name; });
