// The flood fill on CPU buffers: the membership test, the seed word, the
// scanline fill over outlines, edges and wide images, and the dilation.
#include "renderer/FloodFill.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A mask cell counts as filled when it equals this value exactly; MaskRows shows any other
// non-zero value as '?'.
constexpr uint32_t Filled = 0xFFFFFFFFu;

// Red goes into the lowest byte and alpha into the highest: Word(51, 0, 102, 102) is 0x66660033.
// The arguments must stay within 0 to 255, because a larger value would spill into the next
// channel.
uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// A picture drawn with characters, rows listed top first and stored
// bottom-up as a layer read back: '#' opaque black, '.' transparent.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    // The width is taken from the first row and characters are read without a bounds check, so
    // there must be at least one row and the later rows must be as long as the first.
    explicit Picture(const std::vector<std::string>& rows)
    {
        height = static_cast<int32_t>(rows.size());
        width = static_cast<int32_t>(rows[0].size());
        pixels.resize(static_cast<size_t>(width) * height);
        for (int32_t top = 0; top < height; ++top)
            for (int32_t x = 0; x < width; ++x)
                pixels[Index(x, top)] = rows[static_cast<size_t>(top)][static_cast<size_t>(x)] == '#'
                                            ? Word(0, 0, 0, 255)
                                            : Word(0, 0, 0, 0);
    }
    // Maps a row counted from the top to its place in the bottom-up buffer. In a 10 x 7 picture
    // (0, 0) is cell 6 * 10 + 0 = 60, while the bottom row starts at cell 0.
    size_t Index(int32_t x, int32_t top) const
    {
        return static_cast<size_t>(height - 1 - top) * width + x;
    }
};

// The mask as characters, top row first: 'x' filled, '.' not.
std::vector<std::string> MaskRows(const Picture& picture, const std::vector<uint32_t>& mask)
{
    std::vector<std::string> rows;
    for (int32_t top = 0; top < picture.height; ++top) {
        std::string row;
        // A cell that is neither 0 nor Filled becomes '?', which no expected picture contains, so
        // a half-written mask fails the comparison instead of passing as filled.
        for (int32_t x = 0; x < picture.width; ++x)
            row += mask[picture.Index(x, top)] == Filled ? 'x' : (mask[picture.Index(x, top)] ? '?' : '.');
        rows.push_back(row);
    }
    return rows;
}

struct TestCase {
    // Printed when the case fails, since the loop reports the same source line for the whole
    // table.
    const char* what;
    uint32_t pixel;
    uint32_t seed;
    float tolerance;
    bool belongs;
};

TEST(FloodFillTest, MembershipFollowsAlphaForTransparentSeedsAndHueOtherwise)
{
    const uint32_t clear = Word(0, 0, 0, 0);
    const uint32_t red = Word(255, 0, 0, 255);
    // The values lie on both sides of the limits. 0.07 of 255 is 17.85, so alpha 10 and 12 pass
    // and 18 does not; 0.05 of 255 is 12.75, so green 10 passes and green 14 does not.
    const TestCase cases[] = {
        {"alpha 10 of 255 is fainter than 7 %", Word(10, 0, 0, 10), clear, 0.07f, true},
        {"alpha 18 of 255 is not", Word(18, 0, 0, 18), clear, 0.07f, false},
        {"colour does not matter to a transparent seed", Word(0, 12, 0, 12), clear, 0.07f, true},
        {"a faint pixel of the seed's hue belongs", Word(40, 0, 0, 40), red, 0.05f, true},
        {"a transparent pixel never joins a coloured seed", clear, red, 0.05f, false},
        {"green 10 of 255 differs by 0.039", Word(255, 10, 0, 255), red, 0.05f, true},
        {"green 14 of 255 differs by 0.055", Word(255, 14, 0, 255), red, 0.05f, false},
        {"half-covered red un-premultiplies to red", Word(128, 0, 0, 128), red, 0.05f, true},
        {"blue differs completely", Word(0, 0, 255, 255), red, 0.05f, false},
    };
    for (const TestCase& c : cases)
        EXPECT_EQ(DrawingRenderer_FloodFillTest(c.pixel, c.seed, c.tolerance), c.belongs) << c.what;
}

TEST(FloodFillTest, SeedWordIsUnpremultipliedWithoutWrapping)
{
    // Alpha 0 leaves nothing to divide by, so the word is expected back unchanged.
    EXPECT_EQ(FloodFill_SeedWord(Word(1, 2, 3, 0)), Word(1, 2, 3, 0));
    EXPECT_EQ(FloodFill_SeedWord(Word(10, 20, 30, 255)), Word(10, 20, 30, 255));
    // Dividing by the alpha gives 51 * 255 / 102 = 127.5, cut down to 127, and 102 * 255 / 102 =
    // 255. The alpha of the result is 255.
    EXPECT_EQ(FloodFill_SeedWord(Word(51, 0, 102, 102)), Word(127, 0, 255, 255));
    // A channel above its alpha (not premultiplied data) saturates at 255
    // rather than wrapping round to a dark colour.
    EXPECT_EQ(FloodFill_SeedWord(Word(200, 0, 0, 100)), Word(255, 0, 0, 255));
}

TEST(FloodFillScanline, FillsTheInsideOfARingOnly)
{
    Picture picture({
        "..........",
        "..######..",
        ".##....##.",
        ".#......#.",
        ".##....##.",
        "..######..",
        "..........",
    });
    std::vector<uint32_t> mask(picture.pixels.size(), 0);
    // The seed is column 4, row 3. Row 3 is the middle of seven, so it names the same row whether
    // counted from the top or from the bottom.
    DrawingRenderer_FloodFillScanline(picture.pixels.data(), mask.data(), picture.width, picture.height, 4,
                                      3, 0.07f, 0);
    // The 14 enclosed cells are filled; the wall cells and the open cells outside the ring stay 0.
    const std::vector<std::string> expected = {
        "..........", "..........", "...xxxx...", "..xxxxxx..", "...xxxx...", "..........", "..........",
    };
    EXPECT_EQ(MaskRows(picture, mask), expected);
}

TEST(FloodFillScanline, ARegionTouchingAllFourEdgesIsFilledWholeAndFourConnected)
{
    Picture picture({
        ".....",
        ".#.#.",
        "..#..",
        ".#.#.",
        ".....",
    });
    std::vector<uint32_t> mask(picture.pixels.size(), 0);
    // The seed is a corner of the buffer and the region runs along all its borders, so the scan
    // has to stop at both row ends and at the first and last rows.
    DrawingRenderer_FloodFillScanline(picture.pixels.data(), mask.data(), picture.width, picture.height, 0, 0,
                                      0.07f, 0);
    // The centre cells between the crosses touch the outside only diagonally.
    const std::vector<std::string> expected = {"xxxxx", "x.x.x", "xx.xx", "x.x.x", "xxxxx"};
    EXPECT_EQ(MaskRows(picture, mask), expected);
}

TEST(FloodFillScanline, MoreThan2048PendingSpansGrowTheStack)
{
    // The middle row is open; the rows above and below alternate open cells
    // and walls, so every open cell there is a span of its own: 4096 pushes
    // from one row.
    constexpr int32_t width = 4096;
    std::string comb;
    for (int32_t x = 0; x < width; ++x)
        comb += x % 2 ? '#' : '.';
    Picture picture({comb, std::string(width, '.'), comb});
    std::vector<uint32_t> mask(picture.pixels.size(), 0);
    // The seed lies in the open middle row, from which both combs are reached. Each comb has 4096
    // / 2 = 2048 open cells.
    DrawingRenderer_FloodFillScanline(picture.pixels.data(), mask.data(), picture.width, picture.height, 0, 1,
                                      0.07f, 0);
    size_t filled = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        bool open = picture.pixels[i] == 0;
        EXPECT_EQ(mask[i], open ? Filled : 0u) << "cell " << i;
        filled += mask[i] == Filled;
    }
    // The middle row gives 4096 cells and the two combs 2048 each, 8192 together. This guards
    // against a picture that was built without its open cells.
    EXPECT_EQ(filled, static_cast<size_t>(width + width));
}

TEST(FloodFillScanline, ColumnsBeyond32767KeepTheirPlaceOnTheStack)
{
    // A signed (x << 16) would turn these columns negative when popped.
    constexpr int32_t width = 40000;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * 2, 0);
    std::vector<uint32_t> mask(pixels.size(), 0);
    // 39000 << 16 is 2555904000, above the largest signed 32-bit value of 2147483647, so this seed
    // column exercises the case.
    DrawingRenderer_FloodFillScanline(pixels.data(), mask.data(), width, 2, 39000, 0, 0.07f, 0);
    size_t filled = 0;
    for (uint32_t cell : mask)
        filled += cell == Filled;
    // Both rows are clear throughout, so all 80000 cells must be reached, those left of column
    // 32768 included.
    EXPECT_EQ(filled, mask.size());
}

TEST(FloodFillScanline, RefusesSizesTheStackCannotAddressAndSeedsOutside)
{
    LogCapture log;
    std::vector<uint32_t> pixels(70000, 0);
    std::vector<uint32_t> mask(70000, 0);
    // 70000 is more than the 65535 that fits in 16 bits. The buffers do hold 70000 words, so a
    // fill that went ahead would show up in the mask rather than run past its end.
    DrawingRenderer_FloodFillScanline(pixels.data(), mask.data(), 70000, 1, 0, 0, 0.07f, 0);
    EXPECT_TRUE(log.Contains("FloodFill: refused a 70000 x 1 image"));
    DrawingRenderer_FloodFillScanline(pixels.data(), mask.data(), 0, 5, 0, 0, 0.07f, 0);
    // Column 10 is the first one past a width of 10, which catches a bounds test that is off by
    // one.
    DrawingRenderer_FloodFillScanline(pixels.data(), mask.data(), 10, 10, 10, 0, 0.07f, 0);
    DrawingRenderer_FloodFillScanline(pixels.data(), mask.data(), 10, 10, 0, -1, 0.07f, 0);
    EXPECT_TRUE(log.Contains("FloodFill: seed (10, 0) outside the 10 x 10 image."));
    EXPECT_TRUE(log.Contains("FloodFill: seed (0, -1) outside the 10 x 10 image."));
    // An assertion that stops at the first bad cell, as up to 70000 failures would bury the log.
    for (uint32_t cell : mask)
        ASSERT_EQ(cell, 0u);
}

TEST(FloodFillDilate, WidensByOnePixelInAllEightDirectionsWithinTheImage)
{
    Picture picture({".....", ".....", ".....", ".....", "....."});
    std::vector<uint32_t> mask(picture.pixels.size(), 0);
    mask[picture.Index(2, 2)] = Filled;
    // The top right corner is the last cell of the buffer, (5 - 1 - 0) * 5 + 4 = 24. Widening it
    // must neither run past the end nor wrap round into the neighbouring row.
    mask[picture.Index(4, 0)] = Filled;
    // The scratch buffer starts with junk so that a result depending on its old contents is
    // noticed: a 7 that reached the mask would read as '?'.
    std::vector<uint32_t> scratch(mask.size(), 7);
    FloodFill_Dilate(mask.data(), scratch.data(), picture.width, picture.height);
    const std::vector<std::string> expected = {"...xx", ".xxxx", ".xxx.", ".xxx.", "....."};
    EXPECT_EQ(MaskRows(picture, mask), expected);
}

} // namespace
