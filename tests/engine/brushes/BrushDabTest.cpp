#include "brushes/BrushDab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct GeometryCase {
    float width;
    bool tap;
    float contentScale;
    float softness;
    int32_t diameter, pixelSize, blur, gridSize, side, offset;
    float dabScale;
};

// Widths below one point and scales below 1 count as 1: the pixel size is
// never 0, so the dab scale stays finite.
const GeometryCase geometryCases[] = {
    {16, false, 2, 2, 16, 32, 8, 50, 64, 7, 2.0f},
    {100, false, 1, 1, 100, 100, 2, 106, 128, 11, 1.28f},
    {15.2f, false, 1, 0, 16, 16, 0, 20, 64, 22, 4.0f},     // rounds up; no blur
    {15.8f, true, 1, 0, 15, 15, 0, 20, 64, 22, 64.0f / 15}, // tap truncates
    {0.4f, true, 1, 1, 1, 1, 2, 8, 64, 28, 64.0f},          // tap below 1 px
    {0, false, 1, 1, 1, 1, 2, 8, 64, 28, 64.0f},            // width 0
    {16, false, 0.5f, 2, 16, 16, 4, 26, 64, 19, 4.0f},     // scale below 1,
};

TEST(BrushDabGeometry, TableOfSizes)
{
    for (const GeometryCase& c : geometryCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " tap " << c.tap << " scale " << c.contentScale
                                        << " softness " << c.softness);
        BrushDabGeometry g = BrushDab_Geometry(c.width, c.tap, c.contentScale, c.softness);
        ASSERT_TRUE(g.valid);
        EXPECT_EQ(g.diameter, c.diameter);
        EXPECT_EQ(g.pixelSize, c.pixelSize);
        EXPECT_EQ(g.blur, c.blur);
        EXPECT_EQ(g.gridSize, c.gridSize);
        EXPECT_EQ(g.side, c.side);
        EXPECT_EQ(g.offset, c.offset);
        EXPECT_FLOAT_EQ(g.dabScale, c.dabScale);
        EXPECT_TRUE(std::isfinite(g.dabScale));
    }
}

TEST(BrushDabGeometry, HostileSizesAreRefused)
{
    EXPECT_FALSE(BrushDab_Geometry(1e9f, false, 1, 1).valid);
    EXPECT_FALSE(BrushDab_Geometry(16, false, 1, 1e9f).valid);
    BrushDabGeometry unsoft = BrushDab_Geometry(16, false, 1, INFINITY);
    EXPECT_TRUE(unsoft.valid);
    EXPECT_EQ(unsoft.blur, 0);
    int32_t side = -1;
    EXPECT_EQ(BrushDab_Render(16, 1e9f, &side), nullptr);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(BrushDab_Render(NAN, 1, &side), nullptr);
}

TEST(BrushDabKey, FormatAndSoftness)
{
    EXPECT_EQ(BrushDab_Key(16, 2.0f), "brushDab:16:2.000000");
    EXPECT_TRUE(BrushDab_IsKey("brushDab:0.5"));
    EXPECT_FALSE(BrushDab_IsKey("brushdab:0.5"));
    EXPECT_FALSE(BrushDab_IsKey(nullptr));
    EXPECT_FLOAT_EQ(BrushDab_SoftnessOfName("brushDab:0.25"), 0.25f);
    EXPECT_FLOAT_EQ(BrushDab_SoftnessOfName("brushDab:"), 1.0f);
    EXPECT_FLOAT_EQ(BrushDab_SoftnessOfName("brushDab:soft"), 1.0f);
    EXPECT_FLOAT_EQ(BrushDab_SoftnessOfKey("brushDab:16:2.000000"), 2.0f);
    EXPECT_FLOAT_EQ(BrushDab_SoftnessOfKey("brushDab:16"), 1.0f);
}

struct Image {
    std::unique_ptr<uint8_t[], void (*)(uint8_t*)> pixels{nullptr, BrushDab_FreeImage};
    int32_t side = 0;
    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

Image Render(float diameter, float softness)
{
    Image image;
    image.pixels.reset(BrushDab_Render(diameter, softness, &image.side));
    return image;
}

// The properties every dab has: opaque core, transparent corners, mirror
// symmetry in both axes and across the diagonal, and values that never rise
// going outwards from the centre along a row.
void ExpectRoundDab(const Image& image, int32_t expectedSide)
{
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.side, expectedSide);
    const int32_t L = image.side;
    EXPECT_EQ(image.At(L / 2, L / 2), 255);
    EXPECT_EQ(image.At(L / 2 - 1, L / 2 - 1), 255);
    EXPECT_EQ(image.At(0, 0), 0);
    EXPECT_EQ(image.At(L - 1, 0), 0);
    EXPECT_EQ(image.At(0, L - 1), 0);
    EXPECT_EQ(image.At(L - 1, L - 1), 0);
    for (int32_t y = 0; y < L; ++y) {
        for (int32_t x = 0; x < L; ++x) {
            ASSERT_EQ(image.At(x, y), image.At(L - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(image.At(x, y), image.At(x, L - 1 - y)) << x << "," << y;
            ASSERT_EQ(image.At(x, y), image.At(y, x)) << x << "," << y;
        }
    }
    for (int32_t y = L / 2; y < L; ++y) {
        for (int32_t x = L / 2; x + 1 < L; ++x)
            ASSERT_GE(image.At(x, y), image.At(x + 1, y)) << x << "," << y;
    }
    for (int32_t x = L / 2; x < L; ++x) {
        for (int32_t y = L / 2; y + 1 < L; ++y)
            ASSERT_GE(image.At(x, y), image.At(x, y + 1)) << x << "," << y;
    }
}

TEST(BrushDabImage, SoftDabAtScaleTwo)
{
    // Width 16, softness 2, content scale 2: 32 pixels across, deviation 4.
    Image image = Render(32, 4);
    ExpectRoundDab(image, 64);
    // The edge is a smooth ramp: values strictly between 0 and 255 along it.
    int partial = 0;
    for (int32_t x = 0; x < image.side; ++x) {
        uint8_t v = image.At(x, image.side / 2);
        partial += v > 0 && v < 255;
    }
    EXPECT_GE(partial, 10);
}

TEST(BrushDabImage, LargeDabGetsTheNextSide)
{
    ExpectRoundDab(Render(100, 1), 128);
}

TEST(BrushDabImage, HardDabHasOnlyAOnePixelRamp)
{
    Image image = Render(16, 0);
    ExpectRoundDab(image, 64);
    // Along the middle row: opaque inside the radius, nothing a pixel beyond.
    const int32_t L = image.side;
    int partial = 0;
    for (int32_t x = 0; x < L; ++x) {
        uint8_t v = image.At(x, L / 2);
        partial += v > 0 && v < 255;
    }
    EXPECT_LE(partial, 2);
    // The disc keeps its diameter: about 16 opaque pixels across the middle.
    int opaque = 0;
    for (int32_t x = 0; x < L; ++x)
        opaque += image.At(x, L / 2) == 255;
    EXPECT_GE(opaque, 14);
    EXPECT_LE(opaque, 17);
}

} // namespace
