// Every size of every tool of the palette, and the presets the fill and
// text tools load, as the running program chooses them: loaded with
// PELoadPreset (the engine answers onPresetLoaded with its loaded flag) and
// drawn with the pen on the default paper, where it leaves a mark.
#include "brushes/BrushCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> EveryToolPreset()
{
    std::vector<std::string> paths;
    for (const BrushTool& tool : BrushCanvas_Tools())
        for (int size = 1; size <= tool.sizes; ++size)
            paths.push_back(BrushCanvas_PresetPath(tool.name, size));
    for (const char* other : {"xmls/fill.01.xml", "xmls/text.01.xml", "xmls/marker.pattern.xml", "xmls/debug.xml"})
        paths.push_back(other);
    return paths;
}

class EveryPresetDraws : public BrushCanvas, public ::testing::WithParamInterface<std::string> {
protected:
    EveryPresetDraws() : BrushCanvas(160, 80) {}
};

bool Erases(const std::string& path)
{
    return path.find("/eraser.") != std::string::npos || path.find("/smudge.") != std::string::npos;
}

} // namespace

TEST_P(EveryPresetDraws, LoadsAndLeavesAMark)
{
    const std::string path = GetParam();
    SetDefaultPaper();
    if (Erases(path)) {
        // Paint to take away or to push.
        ASSERT_TRUE(Load("xmls/marker.03.xml"));
        SetColor(0.9f, 0.1f, 0.1f);
        for (int y = 20; y <= 60; y += 10)
            Draw(BrushCanvas_Line(0, y, 160, y, 600, 1.0f, 1.0f, 8.0f));
        SetColor(0.1f, 0.1f, 0.9f);
        Draw(BrushCanvas_Line(80, 0, 80, 80, 600, 1.0f, 1.0f, 8.0f));
    }
    BrushPicture before = Picture();
    ASSERT_TRUE(Load(path));
    SetColor(0.2f, 0.3f, 0.6f);
    Draw(BrushCanvas_Line(20, 42, 140, 38, 300, 0.4f, 1.0f, 3.0f));
    BrushPicture after = Picture();
    int changed = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 130; ++x)
            changed += std::fabs(after.Luminance(x, y) - before.Luminance(x, y)) > 8 ? 1 : 0;
    EXPECT_GT(changed, 40);
}

INSTANTIATE_TEST_SUITE_P(Palette, EveryPresetDraws, ::testing::ValuesIn(EveryToolPreset()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(5, info.param.size() - 9);
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });
