// The package layout: layer file names both ways, safe entry names, the
// legacy paper name and the preview sizes.
#include "documents/PenolithPackage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PenolithPackage, LayerFileNamesAreDecimalWithoutPadding)
{
    EXPECT_EQ(PenolithPackage_LayerFileName(0), "Layer~0.png");
    EXPECT_EQ(PenolithPackage_LayerFileName(7), "Layer~7.png");
    EXPECT_EQ(PenolithPackage_LayerFileName(12), "Layer~12.png");
    // A negative index has no file name, so the result is the empty string instead of
    // "Layer~-1.png". A caller has to check for it before joining the name to a folder path.
    EXPECT_EQ(PenolithPackage_LayerFileName(-1), "");
}

TEST(PenolithPackage, OnlyCanonicalLayerFileNamesGiveAnIndex)
{
    struct Case {
        const char* name;
        std::optional<int64_t> index;
    };
    // Parsing accepts just the spelling that the name maker produces. "Layer~01.png" is refused
    // because it would otherwise give 1, the same index as "Layer~1.png", and two files would
    // claim one layer. The twenty-digit number is above the int64_t maximum of about 9.2e18, so it
    // has to give no index, not a wrapped or clamped one.
    const Case cases[] = {
        {"Layer~0.png", 0},
        {"Layer~1.png", 1},
        {"Layer~1023.png", 1023},
        {"Layer~01.png", std::nullopt},
        {"Layer~-1.png", std::nullopt},
        {"Layer~+1.png", std::nullopt},
        {"Layer~.png", std::nullopt},
        {"Layer~1.PNG", std::nullopt},
        {"layer~1.png", std::nullopt},
        {"Layer~1.png.png", std::nullopt},
        {"Layer~1 .png", std::nullopt},
        {"Layer~99999999999999999999.png", std::nullopt},
        {"Preview.jpg", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithPackage_LayerIndexFromFileName(c.name), c.index) << c.name;
    // Every name made parses back to its index.
    for (int64_t i : {0, 5, 100, 1023})
        EXPECT_EQ(PenolithPackage_LayerIndexFromFileName(PenolithPackage_LayerFileName(i)), i);
}

TEST(PenolithPackage, SafeFileNamesAreOneComponentInsideThePackage)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // Just the exact names "." and ".." are refused, so "..hidden" passes. The name with a NUL in
    // it is built with its length of 10, since a plain literal would end at the NUL and test
    // "Layer" instead. A name of 255 bytes is the longest accepted.
    const Case cases[] = {
        {"Layer~0.png", true},
        {"my layer.png", true},
        {"..hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Layer~0.png", false},
        {"/etc/passwd", false},
        {"QuickLook/Preview.jpg", false},
        {std::string("Layer\0.png", 10), false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithPackage_IsSafeFileName(c.name), c.safe) << c.name;
}

TEST(PenolithPackage, TheLegacySmoothPaperIsFinegrain)
{
    // The match is exact and minds case: the lower-case spelling comes back unchanged, as does a
    // name with no mapping.
    EXPECT_EQ(PenolithPackage_EnginePaperName("Paper 11 smooth.png"), "finegrain");
    EXPECT_EQ(PenolithPackage_EnginePaperName("Plain"), "Plain");
    EXPECT_EQ(PenolithPackage_EnginePaperName("paper 11 smooth.png"), "paper 11 smooth.png");
}

TEST(PenolithPackage, PreviewAndThumbnailSizes)
{
    struct Case {
        int64_t width, height;
        PenolithPackagePixelSize preview, rendered, thumbnail;
    };
    // The preview halves each side, rounding down but never under 1: 1001 gives 500, and 1 gives
    // 1. The other two scale the longer side to 512 or 256, enlarging small documents too, and
    // round the shorter side to nearest: 100 x 80 gives 80 * 512 / 100 = 409.6, so 410, and 204.8,
    // so 205. A side that is zero or negative makes all three sizes 0 x 0.
    const Case cases[] = {
        {2000, 1500, {1000, 750}, {512, 384}, {256, 192}},
        {1001, 1001, {500, 500}, {512, 512}, {256, 256}},
        {100, 80, {50, 40}, {512, 410}, {256, 205}},
        {1000, 3, {500, 1}, {512, 2}, {256, 1}},
        // As wide as the new-document sheet allows over 16 pixels: every
        // side keeps a pixel, so a thumbnail is stored.
        {8192, 16, {4096, 8}, {512, 1}, {256, 1}},
        {1, 1, {1, 1}, {512, 512}, {256, 256}},
        // Documents no preview can be made of: no division by zero.
        {0, 100, {0, 0}, {0, 0}, {0, 0}},
        {100, 0, {0, 0}, {0, 0}, {0, 0}},
        {-4, 100, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The checks below compare bare numbers, so the trace tells which document a failure
        // belongs to.
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PenolithPackagePixelSize preview = PenolithPackage_PreviewSize(c.width, c.height);
        PenolithPackagePixelSize rendered = PenolithPackage_ThumbnailRenderSize(c.width, c.height);
        PenolithPackagePixelSize thumbnail = PenolithPackage_ThumbnailSize(c.width, c.height);
        EXPECT_EQ(preview.width, c.preview.width);
        EXPECT_EQ(preview.height, c.preview.height);
        EXPECT_EQ(rendered.width, c.rendered.width);
        EXPECT_EQ(rendered.height, c.rendered.height);
        EXPECT_EQ(thumbnail.width, c.thumbnail.width);
        EXPECT_EQ(thumbnail.height, c.thumbnail.height);
    }
}

} // namespace
