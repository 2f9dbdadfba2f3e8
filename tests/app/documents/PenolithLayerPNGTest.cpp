// The layer PNG encoder: Pillow reads what it writes as straight RGBA with
// the expected values at every level and filter the save may use, straight
// colour premultiplied again gives back the layer's bytes, and sizes a PNG
// cannot have are refused.
#include "documents/PenolithLayerPNG.h"

#include "PackageTestFolder.h"

#include "support/PeerPython.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the layer PNG encoder against an independent reader. One small premultiplied picture is
// encoded, written to a temporary folder and printed by Pillow in Python, and that text must match
// what the tests work out with their own integer arithmetic. A second test checks that arithmetic
// over the full range of alphas, and a third feeds the encoder bad arguments. The expected text
// has to keep Python's tuple formatting to the character, since the comparison is between strings.
constexpr int Width = 5;
constexpr int Height = 3;
constexpr size_t RowBytes = Width * 4 + 8; // rows padded, as a read-back may be

// Premultiplied pixels: opaque, translucent, nearly transparent and fully
// transparent (with stray colour the encoder must not keep).
std::vector<uint8_t> Pixels()
{
    // Row by row, five pixels to a row. Pixels that aren't fully transparent keep each colour no
    // larger than alpha, as premultiplying requires.
    const uint8_t samples[][4] = {
        {255, 0, 0, 255}, {64, 32, 0, 128}, {1, 0, 1, 1}, {0, 0, 0, 0}, {9, 9, 9, 0},
        {10, 20, 30, 40}, {127, 127, 127, 127}, {200, 100, 50, 200}, {0, 255, 0, 255}, {3, 2, 1, 4},
        {254, 254, 254, 255}, {0, 0, 0, 255}, {100, 0, 100, 101}, {33, 66, 99, 99}, {5, 5, 5, 6},
    };
    // The 0xEE filler shows up if padding is read as pixels: row 1 starts at byte 28, not at byte
    // 20 where row 0's pixels end.
    std::vector<uint8_t> pixels(RowBytes * Height, 0xEE);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            for (int k = 0; k < 4; ++k)
                pixels[static_cast<size_t>(y) * RowBytes + static_cast<size_t>(x) * 4 + static_cast<size_t>(k)] =
                    samples[y * Width + x][k];
    return pixels;
}

// Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0
// is answered first because it would divide by zero.
unsigned Straight(unsigned c, unsigned a)
{
    return a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
}

// Adding 127 rounds to nearest: 128 at alpha 128 gives (16384 + 127) / 255 = 64, the colour
// Straight started from.
unsigned Premultiplied(unsigned c, unsigned a)
{
    return (c * a + 127) / 255;
}

// What a reader must see: straight colour, a transparent pixel as zeros.
std::string ExpectedPixels()
{
    std::vector<uint8_t> pixels = Pixels();
    std::string text;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const uint8_t* p = &pixels[static_cast<size_t>(y) * RowBytes + static_cast<size_t>(x) * 4];
            text += "(" + std::to_string(Straight(p[0], p[3])) + ", " + std::to_string(Straight(p[1], p[3])) + ", " +
                    std::to_string(Straight(p[2], p[3])) + ", " + std::to_string(p[3]) + ")";
        }
    return text;
}

TEST(PenolithLayerPNG, PillowReadsTheStraightColourAtEveryLevelAndFilter)
{
    if (!PeerPython_Has({"PIL"}))
        GTEST_SKIP() << PeerPythonPath << " with Pillow is not there";
    PackageTestFolder folder;
    const std::vector<uint8_t> pixels = Pixels();
    const struct {
        int level;
        PenolithLayerPNGFilter filter;
    } cases[] = {
        {PenolithLayerPNGLevel, PenolithLayerPNGSaveFilter}, {0, PenolithLayerPNGFilter::None},
        {9, PenolithLayerPNGFilter::Adaptive},                {6, PenolithLayerPNGFilter::Paeth},
        {1, PenolithLayerPNGFilter::Sub},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<uint8_t> png;
        ASSERT_TRUE(PenolithLayerPNG_Encode(pixels.data(), Width, Height, RowBytes, c.level, c.filter, &png));
        std::string path = folder / "layer.png";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Python opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        PeerPythonResult read = PeerPython_Run(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
image.load()
print(image.format, image.mode, image.size)
print("".join(str(image.getpixel((x, y))) for y in range(image.size[1]) for x in range(image.size[0])))
)",
                                               {path});
        ASSERT_EQ(read.status, 0);
        EXPECT_EQ(read.output, "PNG RGBA (5, 3)\n" + ExpectedPixels() + "\n");
    }
}

TEST(PenolithLayerPNG, StraightColourPremultipliedAgainIsTheLayersBytes)
{
    // Straight is off by at most a half, which premultiplying scales by a / 255, so below alpha
    // 255 the error stays under a half and rounds away. At 255 both steps are exact.
    for (unsigned a = 1; a <= 255; ++a)
        for (unsigned c = 0; c <= a; ++c)
            ASSERT_EQ(Premultiplied(Straight(c, a), a), c) << "colour " << c << " alpha " << a;
}

TEST(PenolithLayerPNG, SizesAPNGCannotHaveAreRefused)
{
    const std::vector<uint8_t> pixels = Pixels();
    // Each row spoils one thing in an otherwise good call: a row of 19 bytes is one short of 5
    // pixels, and a width of 2^32 would become 0 if cut to 32 bits.
    const struct {
        const uint8_t* pixels;
        int64_t width;
        int64_t height;
        size_t rowBytes;
        int level;
    } cases[] = {
        {nullptr, Width, Height, RowBytes, 1},
        {pixels.data(), 0, Height, RowBytes, 1},
        {pixels.data(), Width, -1, RowBytes, 1},
        {pixels.data(), Width, Height, Width * 4 - 1, 1},
        {pixels.data(), Width, Height, RowBytes, 10},
        {pixels.data(), Width, Height, RowBytes, -1},
        {pixels.data(), int64_t(1) << 32, 1, RowBytes, 1},
    };
    for (const auto& c : cases) {
        // Starts with bytes in it, so the check for empty shows that a refused call clears its
        // output.
        std::vector<uint8_t> png = {1, 2, 3};
        EXPECT_FALSE(PenolithLayerPNG_Encode(c.pixels, c.width, c.height, c.rowBytes, c.level,
                                             PenolithLayerPNGFilter::Up, &png))
            << c.width << " x " << c.height << ", " << c.rowBytes << " bytes a row, level " << c.level;
        EXPECT_TRUE(png.empty());
    }
}

} // namespace
