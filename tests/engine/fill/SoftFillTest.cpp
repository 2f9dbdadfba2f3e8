// The soft-fill pixel helpers and the CPU gaussian blur.
#include "renderer/PixelBlur.h"
#include "renderer/SoftFill.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(PixelDifference, FullUpToTheToleranceThenARampToNothingAtOneAndAHalf)
{
    // The samples differ from this in red alone, so the difference is simply the distance of red
    // from 0.5.
    const float reference[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        float red;
        float expected;
    } cases[] = {{0.5f, 1.0f}, {0.6f, 1.0f}, {0.625f, 0.5f}, {0.6375f, 0.25f}, {0.66f, 0.0f}, {0.0f, 0.0f}};
    // With tolerance 0.1 the ramp runs from a difference of 0.1 down to nothing at 0.15. Red 0.625
    // differs by 0.125, half way, and gives 0.5; red 0.6375 differs by 0.1375 and gives 0.25.
    for (const Case& c : cases) {
        const float sample[4] = {c.red, 0.5f, 0.5f, 1.0f};
        EXPECT_NEAR(DrawingRenderer_PixelDifference(reference, sample, false, 0.1f), c.expected, 1e-4f)
            << "red " << c.red;
    }
    // The colour equals the reference and only the alpha is gone, so the 0 comes from the alpha.
    const float nothing[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    EXPECT_EQ(DrawingRenderer_PixelDifference(reference, nothing, false, 0.1f), 0.0f);
    // Alpha only: the colour is not looked at, the alpha difference is.
    const float faint[4] = {0.0f, 0.0f, 0.0f, 0.95f};
    // The alphas differ by 0.05, within the tolerance of 0.1, although the colour is black against
    // grey.
    EXPECT_EQ(DrawingRenderer_PixelDifference(reference, faint, true, 0.1f), 1.0f);
    EXPECT_EQ(DrawingRenderer_PixelDifference(reference, nothing, true, 0.1f), 0.0f);
    // A tolerance of 0 or less is a hard threshold.
    const float same[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // With tolerance 0 the ramp has no width, so the result is either 1 for an equal pixel or 0.
    EXPECT_EQ(DrawingRenderer_PixelDifference(reference, same, false, 0.0f), 1.0f);
    EXPECT_EQ(DrawingRenderer_PixelDifference(reference, faint, false, 0.0f), 0.0f);
}

uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(FindContiguousSegment, WritesTheCoverageOfTheRunAndItsEnds)
{
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t R = Word(255, 0, 0, 255);
    const uint32_t B = Word(0, 0, 255, 255);
    // Row 1 of a 7-wide buffer: blue, red, red, red, blue, red, red.
    std::vector<uint32_t> pixels(14, B);
    const uint32_t row[7] = {B, R, R, R, B, R, R};
    std::copy(row, row + 7, pixels.begin() + 7);
    // A marker value instead of 0, so that cells written as 0 can be told from cells that were not
    // touched.
    std::vector<uint32_t> mask(14, 0x12345678u);
    int32_t left = -9;
    int32_t right = -9;
    // Seed column 2 in row 1. This must succeed before the two ends mean anything, hence the
    // assertion.
    ASSERT_TRUE(DrawingRenderer_FindContiguousSegment(red, pixels.data(), mask.data(), 7, false, 2, 0.1f, 0.0f, 1,
                                                      &left, &right));
    // The ends are the first columns on either side that cover nothing, not the last covered ones:
    // the run is 1 to 3 and the ends are 0 and 4.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 4);
    // The two end cells are written as 0. Columns 5 and 6 are red too, but the blue at 4 cuts them
    // off and they keep the marker.
    const uint32_t expected[7] = {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0x12345678u, 0x12345678u};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(mask[7 + i], expected[i]) << "column " << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(mask[i], 0x12345678u) << "row 0 untouched";

    // A seed that covers nothing writes nothing; a column outside is refused.
    EXPECT_FALSE(DrawingRenderer_FindContiguousSegment(red, pixels.data(), mask.data(), 7, false, 4, 0.1f, 0.0f,
                                                       1, &left, &right));
    EXPECT_EQ(mask[7 + 4], 0u);
    // Column 7 equals the width, the first index outside the row.
    EXPECT_FALSE(DrawingRenderer_FindContiguousSegment(red, pixels.data(), mask.data(), 7, false, 7, 0.1f, 0.0f,
                                                       1, &left, &right));
}

TEST(FindContiguousSegment, AlphaOnlyAddsTwoFullCellsBeyondEachEnd)
{
    const float opaque[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t O = Word(0, 0, 0, 255);
    const uint32_t T = Word(0, 0, 0, 0);
    const uint32_t row[9] = {T, T, T, T, O, T, T, T, T};
    std::vector<uint32_t> pixels(row, row + 9);
    std::vector<uint32_t> mask(9, 0);
    int32_t left = 0;
    int32_t right = 0;
    ASSERT_TRUE(DrawingRenderer_FindContiguousSegment(opaque, pixels.data(), mask.data(), 9, true, 4, 0.1f, 0.0f, 0,
                                                      &left, &right));
    // The opaque cell at 4 is widened by two to cover 2 to 6, and the ends are again the first
    // uncovered columns, 1 and 7.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 7);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mask[i], i >= 2 && i <= 6 ? 0xFFFFFFFFu : 0u) << "column " << i;
}

TEST(FloodFillBlur, TwoPassesWidenAPixelByTwoAndReadTheEdgeOutside)
{
    constexpr int32_t w = 7;
    constexpr int32_t h = 7;
    std::vector<uint32_t> mask(w * h, 0);
    std::vector<uint32_t> scratch(w * h, 0);
    mask[3 * w + 3] = 0xFFFFFFFFu;
    mask[0] = 0xFFFFFFFFu;  // a corner: the outside reads the corner itself
    // The height comes before the width here, unlike in BlurPixels; the square mask would not
    // reveal a swap.
    DrawingRenderer_FloodFillBlur(mask.data(), scratch.data(), h, w);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Two passes of one cell each turn the centre into a 5 x 5 block and the corner into 3
            // x 3. The cells are expected at full value, not graded.
            bool nearCentre = std::abs(x - 3) <= 2 && std::abs(y - 3) <= 2;
            bool nearCorner = x <= 2 && y <= 2;
            EXPECT_EQ(mask[y * w + x], nearCentre || nearCorner ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
}

TEST(BlurPixels, SigmaZeroCopiesThroughTheFloatPass)
{
    // Three pixels with values at both ends of the range and around the middle, where a wrong
    // rounding on the way back from float would show.
    std::vector<uint8_t> pixels = {0, 1, 2, 3, 127, 128, 254, 255, 9, 99, 199, 255};
    std::vector<uint8_t> copy = pixels;
    DrawingRenderer_BlurPixels(pixels.data(), 3, 1, 0.0f);
    EXPECT_EQ(pixels, copy);
}

TEST(BlurPixels, SpreadsAnImpulseSymmetricallyAndKeepsAFlatImageFlat)
{
    constexpr int32_t w = 11;
    constexpr int32_t h = 11;
    std::vector<uint8_t> pixels(w * h * 4, 0);
    for (int c = 0; c < 4; ++c)
        pixels[(5 * w + 5) * 4 + c] = 255;
    DrawingRenderer_BlurPixels(pixels.data(), w, h, 1.0f);
    // Reads the alpha channel; the impulse was put into all four channels alike.
    auto at = [&](int x, int y) { return pixels[(y * w + x) * 4 + 3]; };
    EXPECT_LT(at(5, 5), 255);
    EXPECT_GT(at(5, 5), at(6, 5));
    EXPECT_GT(at(6, 5), at(7, 5));
    EXPECT_EQ(at(4, 5), at(6, 5));
    EXPECT_EQ(at(5, 4), at(5, 6));
    EXPECT_EQ(at(4, 4), at(6, 6));
    EXPECT_EQ(at(0, 0), 0);
    int sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum += at(x, y);
    // The blur spreads the 255 without adding or losing any, so the total stays near it.
    EXPECT_NEAR(sum, 255, 12);  // rounding of each of the covered pixels

    std::vector<uint8_t> flat(5 * 4 * 4, 77);
    // If samples beyond the border counted as 0, the values near the edges would fall below 77.
    DrawingRenderer_BlurPixels(flat.data(), 5, 4, 3.0f);
    for (uint8_t value : flat)
        ASSERT_EQ(value, 77);  // edges read the edge pixel
}

TEST(BlurPixels, RefusesBadSizesAndSigmas)
{
    LogCapture log;
    std::vector<uint8_t> pixels(16, 200);
    // Breaks the flat image: a uniform buffer would come out of a blur unchanged, and a size or
    // sigma that was wrongly accepted would go unnoticed.
    pixels[0] = 0;
    std::vector<uint8_t> copy = pixels;
    DrawingRenderer_BlurPixels(pixels.data(), 0, 4, 1.0f);
    DrawingRenderer_BlurPixels(pixels.data(), 2, 2, -1.0f);
    // NaN compares false with everything, so a check for sigma < 0 alone would let it through.
    DrawingRenderer_BlurPixels(pixels.data(), 2, 2, NAN);
    DrawingRenderer_BlurPixels(pixels.data(), 2, 2, 1e9f);
    EXPECT_EQ(pixels, copy);
    EXPECT_TRUE(log.Contains("BlurPixels: refused 2 x 2 pixels with sigma -1"));
}

} // namespace
