// A stroke sheet per tool, written to build/brush-sheets/<tool>.png for a
// painter to look at: one band per size, each with a pressure ramp drawn
// with the tablet path (light to full), a slow and a fast stroke, and two
// strokes in two colours crossing each other, on the default paper. The
// watercolor sheet shows its wet sizes' paint still wet on the left and all
// of it dried on the right. Each tool also leaves a tile (its middle size's
// band) for the picture of all tools side by side (scripts/brush-picture).
#include "brushes/BrushCanvas.h"

#include "runtime/AssetManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kBand = 120;
constexpr float kStep = 6.0f; // px between tablet samples

// The colours a painter would pick for the tool: graphite and inks dark,
// the colour media in blue, with orange for the second of the crossing
// strokes.
struct SheetColors {
    float first[3];
    float second[3];
};

SheetColors ColorsFor(const std::string& tool)
{
    if (tool == "pencil")
        return {{0.18f, 0.18f, 0.2f}, {0.18f, 0.18f, 0.2f}};
    if (tool == "technicalpen" || tool == "ink" || tool == "inkpen" || tool == "cutter")
        return {{0.02f, 0.02f, 0.05f}, {0.6f, 0.1f, 0.1f}};
    return {{0.12f, 0.22f, 0.55f}, {0.85f, 0.55f, 0.1f}};
}

std::string SheetFolder()
{
    std::string resources = AssetManager_GetResourcesDirectory();
    std::string folder = resources.substr(0, resources.rfind('/') + 1) + "brush-sheets";
    ::mkdir(folder.c_str(), 0755);
    return "brush-sheets/";
}

class StrokeSheets : public BrushCanvas, public ::testing::WithParamInterface<BrushTool> {
protected:
    StrokeSheets() : BrushCanvas(kWidth, kBand * GetParam().sizes) {}

    // The strokes of one band, at the top of band b.
    void DrawBand(int band, const SheetColors& colors)
    {
        const float top = static_cast<float>(band * kBand);
        const float* first = colors.first;
        SetColor(first[0], first[1], first[2]);
        Draw(BrushCanvas_Line(16, top + 30, 330, top + 30, 500, 0.05f, 1.0f, kStep));
        Draw(BrushCanvas_Line(16, top + 85, 160, top + 85, 80, 0.6f, 0.6f, kStep));
        Draw(BrushCanvas_Line(190, top + 85, 330, top + 85, 2500, 0.6f, 0.6f, kStep));
        SetColor(colors.second[0], colors.second[1], colors.second[2]);
        Draw(BrushCanvas_Line(360, top + 50, 585, top + 50, 500, 0.7f, 0.7f, kStep));
        SetColor(first[0], first[1], first[2]);
        Draw(BrushCanvas_Line(370, top + 105, 575, top + 15, 500, 0.7f, 0.7f, kStep));
    }
};

BrushPicture SideBySide(const BrushPicture& left, const BrushPicture& right)
{
    BrushPicture picture;
    picture.width = left.width + right.width;
    picture.height = left.height;
    for (int y = 0; y < left.height; ++y) {
        picture.rgba.insert(picture.rgba.end(), left.At(0, y), left.At(0, y) + left.width * 4);
        picture.rgba.insert(picture.rgba.end(), right.At(0, y), right.At(0, y) + right.width * 4);
    }
    return picture;
}

BrushPicture Band(const BrushPicture& from, int band)
{
    BrushPicture picture;
    picture.width = from.width;
    picture.height = kBand;
    auto start = from.rgba.begin() + static_cast<long>(band) * kBand * from.width * 4;
    picture.rgba.assign(start, start + static_cast<long>(kBand) * from.width * 4);
    return picture;
}

} // namespace

TEST_P(StrokeSheets, EverySizeDrawsItsBandOnTheDefaultPaper)
{
    const BrushTool tool = GetParam();
    SetDefaultPaper();
    std::string folder = SheetFolder();
    bool erases = std::string(tool.name) == "eraser" || std::string(tool.name) == "smudge";
    if (erases) {
        // Something to take away or to push around: stripes of marker.
        ASSERT_TRUE(Load(BrushCanvas_PresetPath("marker", 3)));
        for (int stripe = 0; stripe <= tool.sizes * kBand / 24; ++stripe) {
            SetColor(stripe % 2 ? 0.9f : 0.2f, 0.3f, stripe % 2 ? 0.2f : 0.9f);
            Draw(BrushCanvas_Line(-20, 24.0f * stripe, kWidth + 20, 24.0f * stripe, 1500, 1.0f, 1.0f, 16.0f));
        }
    }
    // The watercolor's wet sizes first, so that the wet paint can be seen
    // before its sizes 3 and 6 (which dry each stroke as it is laid, with
    // the wet paint around it) dry it.
    bool watercolor = std::string(tool.name) == "watercolor";
    std::vector<int> order;
    for (int size = 1; size <= tool.sizes; ++size)
        if (!watercolor || (size != 3 && size != 6))
            order.push_back(size);
    if (watercolor)
        order.insert(order.end(), {3, 6});
    BrushPicture wet;
    for (int size : order) {
        SCOPED_TRACE(size);
        if (watercolor && size == 3)
            wet = Picture();
        ASSERT_TRUE(Load(BrushCanvas_PresetPath(tool.name, size)));
        DrawBand(size - 1, ColorsFor(tool.name));
    }
    if (watercolor)
        Dry();
    BrushPicture sheet = watercolor ? SideBySide(wet, Picture()) : Picture();
    std::string path = sheet.Write(folder + tool.name + ".png");
    ASSERT_FALSE(path.empty());
    std::printf("%s: %s\n", tool.name, path.c_str());
    EXPECT_FALSE(Band(Picture(), tool.sizes > 1 ? 1 : 0).Write(folder + "tile." + tool.name + ".png").empty());
}

INSTANTIATE_TEST_SUITE_P(AllTools, StrokeSheets, ::testing::ValuesIn(BrushCanvas_Tools()),
                         [](const ::testing::TestParamInfo<BrushTool>& info) { return std::string(info.param.name); });
