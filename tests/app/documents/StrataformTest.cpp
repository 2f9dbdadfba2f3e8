/*
 * Checks the PSD writer, its blend tables and its pixel and byte helpers, all in memory. A writer
 * test fills small bitmaps, adds them bottom layer first and calls createPSDData last; the bytes
 * are then compared with a hand-made file, decoded by MergedImage, or loaded through psdparser to
 * look at the layers. Several tests index the file at fixed offsets, which hold because the
 * sections before the layers take 76 bytes. The blend argument of addLayerWithImage is a table
 * index, in which 1 writes "norm"; engine modes pass through PSDBlendTable_IndexForMode first.
 */
#include "documents/PSDAdditions.h"
#include "documents/PSDBlendKey.h"
#include "documents/PSDBlendTable.h"
#include "documents/Strataform.h"
#include "psdparser/reader/PackBits.h"
#include "psdparser/reader/PsdImage.h"

#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Owns the bytes that view() points into, so it must outlive the view, and its pixels must not be
// resized while one is in use. Rows are packed, four bytes a pixel with no padding.
struct TestBitmap {
    int64_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    PSDBitmap view() const { return PSDBitmap{pixels.data(), width, height, size_t(width) * 4}; }
};

// Repeats the given bytes once per pixel; four of them are needed to match the row length view()
// reports.
TestBitmap Fill(int64_t width, int64_t height, std::vector<uint8_t> rgba)
{
    TestBitmap bitmap{width, height, {}};
    for (int64_t i = 0; i < width * height; ++i)
        bitmap.pixels.insert(bitmap.pixels.end(), rgba.begin(), rgba.end());
    return bitmap;
}

// Reads a big-endian value with no bounds check. The casts come before the shifts because a byte
// of 128 or more shifted by 24 would not fit a signed int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The merged image of a file our writer made, as W x H x 4 bytes.
std::vector<uint8_t> MergedImage(const std::vector<uint8_t>& file)
{
    // The PSD header stores the height before the width.
    const uint32_t H = U32(file, 14), W = U32(file, 18);
    // The length at 76 covers the layer section, whose data start at 80. In the 2 x 2 red file
    // below it is 158, so the merged image starts at 238.
    size_t at = 80 + U32(file, 76);
    EXPECT_EQ(file[at], 0);
    EXPECT_EQ(file[at + 1], 1);
    at += 2;
    const size_t rows = size_t(4) * H;
    // Byte counts for all rows come first, two bytes each, then the packed rows. The channels are
    // stored one after another, so there are four times H rows.
    size_t data = at + rows * 2;
    std::vector<uint8_t> image(size_t(W) * H * 4);
    std::vector<uint8_t> row(W);
    for (size_t i = 0; i < rows; ++i) {
        size_t count = size_t(file[at + 2 * i]) << 8 | file[at + 2 * i + 1];
        EXPECT_TRUE(psdparser::PackBits_Decode(file.data() + data, count, row.data(), W));
        data += count;
        // Turns the stored order, channel by channel, into RGBA pixels: with H = 2, row 5 is
        // channel 2 (blue), canvas row 1.
        size_t channel = i / H, y = i % H;
        for (size_t x = 0; x < W; ++x)
            image[(y * W + x) * 4 + channel] = row[x];
    }
    // The merged image is the last section, so its rows must end exactly where the file ends.
    EXPECT_EQ(data, file.size());
    return image;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

} // namespace

TEST(Strataform, TwoByTwoRedLayerByteForByte)
{
    std::vector<uint8_t> expected;
    // 26 bytes: the signature, version 1, six zero bytes, 4 channels, height 2, width 2, 8 bits a
    // channel and colour mode 3, RGB.
    Append(expected, Bytes({'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 2, 0, 8, 0, 3}));
    Append(expected, Bytes({0, 0, 0, 0}));  // colour mode data
    // Two resource blocks, each 12 bytes of header and its data: 12 + 16 and 12 + 2 make the 42 in
    // the length.
    Append(expected, Bytes({0, 0, 0, 42, '8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16, 0x00, 0x48, 0, 0, 0, 1,
                            0, 1, 0x00, 0x48, 0, 0, 0, 1, 0, 1, '8', 'B', 'I', 'M', 0x04, 0x00, 0, 0, 0, 0, 0, 2, 0,
                            0}));
    ASSERT_EQ(expected.size(), 76u);
    // Layer info: count 2 + record 104 + 4 channels of 12 = 154 bytes.
    Append(expected, Bytes({0, 0, 0, 158, 0, 0, 0, 154, 0, 1}));
    Append(expected, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 4}));
    // Each channel is an id and a length; 0xFFFF is -1, the alpha. The 12 bytes are 2 for the
    // compression, 4 for two row counts and 6 for two packed rows.
    Append(expected, Bytes({0, 0, 0, 0, 0, 12, 0, 1, 0, 0, 0, 12, 0, 2, 0, 0, 0, 12, 0xFF, 0xFF, 0, 0, 0, 12}));
    // Extra data: no mask, no blending ranges, the Pascal name (7 and its 7
    // bytes) and the 'luni' block of the same 7 characters.
    Append(expected, Bytes({'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0, 0, 0, 0, 46, 0, 0, 0, 0, 0, 0, 0, 0,
                            7, 'L', 'a', 'y', 'e', 'r', ' ', '0'}));
    Append(expected, Bytes({'8', 'B', 'I', 'M', 'l', 'u', 'n', 'i', 0, 0, 0, 18, 0, 0, 0, 7, 0, 'L', 0, 'a', 0, 'y',
                            0, 'e', 0, 'r', 0, ' ', 0, '0'}));
    // A leading 1 in a packed row means two literal bytes, so a pair of equal bytes is stored as a
    // literal, not as a run.
    const std::vector<uint8_t> red_rows = Bytes({0, 1, 0, 3, 0, 3, 1, 255, 255, 1, 255, 255});
    const std::vector<uint8_t> zero_rows = Bytes({0, 1, 0, 3, 0, 3, 1, 0, 0, 1, 0, 0});
    Append(expected, red_rows);
    Append(expected, zero_rows);
    Append(expected, zero_rows);
    Append(expected, red_rows);
    // Merged image: 8 row counts of 3, then R, G, B, A rows.
    Append(expected, Bytes({0, 1, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3}));
    Append(expected, Bytes({1, 255, 255, 1, 255, 255, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 255, 255, 1, 255, 255}));
    ASSERT_EQ(expected.size(), 280u);

    Strataform writer(2, 2);
    writer.setShouldUnpremultiplyLayerData(true);
    TestBitmap red = Fill(2, 2, {255, 0, 0, 255});
    writer.addLayerWithImage(red.view(), "Layer 0", 1.0f, true, PSDBlendTable_IndexForMode(0), 0, 0);
    EXPECT_EQ(writer.createPSDData(), expected);
}

TEST(Strataform, HiddenLayersKeepPixelsButStayOutOfTheMergedImage)
{
    Strataform writer(3, 2);
    TestBitmap blue = Fill(3, 2, {0, 0, 255, 255});
    TestBitmap red = Fill(3, 2, {255, 0, 0, 255});
    writer.addLayerWithImage(blue.view(), "Layer 0", 1.0f, true, 1, 0, 0);
    writer.addLayerWithImage(red.view(), "Layer 1", 1.0f, false, 1, 0, 0);
    std::vector<uint8_t> file = writer.createPSDData();
    EXPECT_EQ(MergedImage(file), Fill(3, 2, {0, 0, 255, 255}).pixels);
    psdparser::PsdImage image;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file.data(), file.size(), &image), psdparser::PsdStatusOK);
    ASSERT_EQ(image.layers.size(), 2u);
    EXPECT_TRUE(image.layers[0].visible);
    EXPECT_FALSE(image.layers[1].visible);
    // The reader gives pixels as 0xAARRGGBB, so this is opaque red, for six canvas pixels.
    EXPECT_EQ(image.layers[1].image_data, std::vector<uint32_t>(6, 0xFFFF0000));
}

TEST(Strataform, AllLayersHiddenStillWritesAWhiteMergedImage)
{
    Strataform writer(4, 3);
    TestBitmap red = Fill(4, 3, {255, 0, 0, 255});
    writer.addLayerWithImage(red.view(), "Layer 0", 1.0f, false, 1, 0, 0);
    writer.addLayerWithImage(red.view(), "Layer 1", 0.5f, false, 4, 0, 0);
    std::vector<uint8_t> file = writer.createPSDData();
    EXPECT_EQ(MergedImage(file), std::vector<uint8_t>(4 * 3 * 4, 255));
    psdparser::PsdImage image;
    EXPECT_EQ(psdparser::PsdImage_LoadMemory(file.data(), file.size(), &image), psdparser::PsdStatusOK);
}

TEST(Strataform, OpacityAndFlags)
{
    const struct {
        float opacity;
        int byte;
    } opacities[] = {{1.0f, 255}, {0.5f, 128}, {0.48f, 122}, {0.0f, 0}};
    Strataform writer(1, 1);
    TestBitmap pixel = Fill(1, 1, {1, 2, 3, 255});
    for (const auto& o : opacities)
        writer.addLayerWithImage(pixel.view(), "Layer", o.opacity, true, 1, 0, 0);
    writer.addLayerWithImage(pixel.view(), "Layer", 1.0f, false, 99, 0, 0);
    std::vector<uint8_t> file = writer.createPSDData();
    // Records follow the layer count at 76 + 8 + 2; each of these is 100
    // bytes (a 5-character name: a Pascal field of 8, a 'luni' block of 26).
    for (size_t i = 0; i < 5; ++i) {
        size_t record = 86 + 100 * i;
        if (i < 4) {
            // 50 is 16 bytes of rectangle, 2 of channel count, 24 of channel entries, and 8 of
            // signature and blend key.
            EXPECT_EQ(file[record + 50], opacities[i].byte) << opacities[i].opacity;
        }
        // Bit 1 of the flags byte, value 2, marks a hidden layer.
        EXPECT_EQ(file[record + 52], i == 4 ? 2 : 0);
        // An index outside the table writes "norm".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[record + 46]), 4), "norm");
    }
}

// The Pascal name in MacRoman (what MacRoman lacks becomes "?"), cut at 255
// bytes, and the whole name in the 'luni' block.
TEST(Strataform, LayerNamesInThePascalFieldAndTheUnicodeBlock)
{
    const std::string forty = "A name of forty characters, all of them.";
    ASSERT_EQ(forty.size(), 40u);
    const std::string long300(300, 'x');
    const struct {
        const char* what;
        std::string name;
        std::string pascal; // the MacRoman bytes
        // The name as UTF-16 units. The last character in the case without a MacRoman form needs
        // two units but gives one "?". Malformed input gives U+FFFD here; its literal is split
        // because "\xFFb" would be read as a single hex escape.
        std::vector<uint16_t> unicode;
    } cases[] = {
        {"accents", "\xC3\x89t\xC3\xA9", "\x83t\x8E", {0xC9, 't', 0xE9}},
        {"forty characters", forty, forty, std::vector<uint16_t>(forty.begin(), forty.end())},
        {"no MacRoman form", "\xE6\xB0\xB4 \xF0\x9F\x8E\xA8", "? ?", {0x6C34, ' ', 0xD83C, 0xDFA8}},
        {"malformed UTF-8", "a\xFF" "b", "a?b", {'a', 0xFFFD, 'b'}},
        {"empty", "", "", {}},
        {"300 characters", long300, std::string(255, 'x'), std::vector<uint16_t>(300, 'x')},
    };
    Strataform writer(1, 1);
    TestBitmap pixel = Fill(1, 1, {1, 2, 3, 255});
    for (const auto& c : cases)
        writer.addLayerWithImage(pixel.view(), c.name, 1.0f, true, 1, 0, 0);
    std::vector<uint8_t> file = writer.createPSDData();
    psdparser::PsdImage image;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file.data(), file.size(), &image), psdparser::PsdStatusOK);
    ASSERT_EQ(image.layers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(image.layers[i].name, cases[i].pascal) << cases[i].what;
        std::vector<uint16_t> units;
        for (uint16_t stored : image.layers[i].unicode_name)
            units.push_back(uint16_t((stored & 0xFF) << 8 | stored >> 8)); // stored big-endian
        EXPECT_EQ(units, cases[i].unicode) << cases[i].what;
    }
    // Each Pascal field fills a multiple of 4 bytes: the record of the first
    // layer holds 3 name bytes, so its field is 4 bytes and the 'luni' block
    // follows right after.
    const size_t field = 86 + 16 + 2 + 24 + 16 + 8;
    // The offset is 152: past the record's rectangle, channels, keys, flags and extra length, and
    // the two empty length fields for mask and blending ranges. The 3 counts MacRoman bytes; the
    // UTF-8 name has 5.
    EXPECT_EQ(file[field], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[field + 4]), 8), "8BIMluni");
}

TEST(Strataform, UnpremultiplyRoundsAndClamps)
{
    // Four pixels, one for each rule: 20 at alpha 100 becomes 20 * 255 / 100 = 51; alpha 0 clears
    // the colour, as there is nothing to divide by; 200 at alpha 100 would be 510 and is held at
    // 255; alpha 255 changes nothing.
    std::vector<uint8_t> pixels = Bytes({20, 40, 60, 100, 10, 20, 30, 0, 200, 150, 0, 100, 9, 8, 7, 255});
    PSDPixels_Unpremultiply(pixels.data(), 4);
    EXPECT_EQ(pixels, Bytes({51, 102, 153, 100, 0, 0, 0, 0, 255, 255, 0, 100, 9, 8, 7, 255}));
}

TEST(Strataform, ExclusionKeyAndComposite)
{
    Strataform writer(1, 1);
    TestBitmap gray = Fill(1, 1, {128, 128, 128, 255});
    TestBitmap red = Fill(1, 1, {255, 0, 0, 255});
    writer.addLayerWithImage(gray.view(), "Layer 0", 1.0f, true, 1, 0, 0);
    // Red over gray: the red channel is 128/255 + 1 - 2 * 128/255, which is 127/255, while a
    // source of 0 leaves green and blue at 128.
    writer.addLayerWithImage(red.view(), "Layer 1", 1.0f, true, 21, 0, 0);
    std::vector<uint8_t> file = writer.createPSDData();
    // Each record of a 7-character name is 104 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[86 + 104 + 46]), 4), "smud");
    // Exclusion: cb + cs - 2 cb cs with cb = 128/255.
    EXPECT_EQ(MergedImage(file), Bytes({127, 128, 128, 255}));
}

TEST(Strataform, LayersAreClippedToTheCanvas)
{
    TestBitmap image{100, 100, {}};
    // Each pixel carries its own column in red and its row in green, so a kept pixel shows which
    // part of the image it came from.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            image.pixels.insert(image.pixels.end(), {uint8_t(x), uint8_t(y), 0, 255});
    Strataform writer(50, 50);
    // Shifted 10 to the left and 5 down, the image shows columns 10 to 59 and rows 0 to 44 on the
    // 50 x 50 canvas.
    writer.addLayerWithImage(image.view(), "Layer 0", 1.0f, true, 1, -10, 5);
    // A reference into the writer's list, used only before the next layer is added, since growing
    // the list may move its elements.
    const PSDLayer& layer = writer.layers()[0];
    EXPECT_EQ(layer.rect.x, 0);
    EXPECT_EQ(layer.rect.y, 5);
    EXPECT_EQ(layer.rect.width, 50);
    EXPECT_EQ(layer.rect.height, 45);
    ASSERT_EQ(layer.imageData.size(), 50u * 45u * 4u);
    EXPECT_EQ(layer.imageData[0], 10);                    // first column kept is image column 10
    // Row 44, column 49 of the cropped data, the last pixel kept; the stored rows are 50 pixels
    // wide, not 100.
    EXPECT_EQ(layer.imageData[(44 * 50 + 49) * 4], 59);   // last is 59
    EXPECT_EQ(layer.imageData[(44 * 50 + 49) * 4 + 1], 44); // rows 0 to 44
    // Wholly outside: an empty layer that still writes.
    writer.addLayerWithImage(image.view(), "Layer 1", 1.0f, true, 1, 500, -500);
    std::vector<uint8_t> file = writer.createPSDData();
    psdparser::PsdImage read;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file.data(), file.size(), &read), psdparser::PsdStatusOK);
    EXPECT_EQ(read.layers[1].image_data, std::vector<uint32_t>(50 * 50, 0));
    EXPECT_EQ(read.layers[0].image_data[5 * 50], 0xFF0A0000u);  // canvas (0, 5) is image (10, 0)
}

TEST(Strataform, MisuseRaisesNamedErrors)
{
    // Runs the action and returns the error's name and reason as one text, or "no error". An
    // exception of another type is not caught and fails the test.
    auto name_of = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const StrataformError& error) {
            return error.name() + ": " + error.reason();
        }
        return "no error";
    };
    TestBitmap pixel = Fill(1, 1, {0, 0, 0, 255});
    EXPECT_EQ(name_of([] { Strataform(10, 10).createPSDData(); }),
              "Strataform: Please provide layer data, flattened data and set layer channel count to at least 3.");
    EXPECT_EQ(name_of([&] { Strataform().addLayerWithImage(pixel.view(), "x", 1, true, 1, 0, 0); }),
              "Strataform: You must specify a non-zero documentSize before calling addLayer:");
    EXPECT_EQ(name_of([&] { Strataform(30001, 10).addLayerWithImage(pixel.view(), "x", 1, false, 1, 0, 0); }),
              "Strataform: The documentSize is larger than 30000 pixels, which is unsupported");
    EXPECT_EQ(name_of([&] {
                  Strataform writer(2, 2);
                  writer.addLayerWithImage(pixel.view(), "x", 1, true, 1, 0, 0);
                  writer.createPSDData();
                  // A successful call uses up what was added, so the second fails just as an empty
                  // writer does. A call that throws leaves it in place, as
                  // RefusedLayerLeavesTheWriterAsItWas checks.
                  writer.createPSDData();
              }),
              "Strataform: Please provide layer data, flattened data and set layer channel count to at least 3.");
    EXPECT_EQ(name_of([&] {
                  Strataform writer(2, 2);
                  writer.setLayerChannelCount(2);
                  writer.addLayerWithImage(pixel.view(), "x", 1, true, 1, 0, 0);
                  writer.createPSDData();
              }),
              "Strataform: Please provide layer data, flattened data and set layer channel count to at least 3.");
    // setLayers takes rectangles as given, where addLayerWithImage clips them, so this is how a
    // layer outside the canvas reaches createPSDData. The valid first layer puts the tested one at
    // index 1, the number in the messages.
    auto placed = [](double x, double y, double w, double h) {
        Strataform writer(4, 4);
        PSDLayer layer;
        layer.rect = PSDRect{x, y, w, h};
        layer.imageData.assign(size_t(w * h * 4), 0);
        PSDLayer first;
        first.rect = PSDRect{0, 0, 1, 1};
        first.imageData.assign(4, 0);
        writer.setLayers({first, layer});
        writer.createPSDData();
    };
    EXPECT_EQ(name_of([&] { placed(-1, 0, 2, 2); }),
              "LayerOutOfBounds: Layer 1's x or y origin is negative, which is unsupported");
    // Only the x side is over: 3 + 2 = 5 on a canvas of 4, while 3 + 1 = 4 just touches the edge,
    // which is allowed.
    EXPECT_EQ(name_of([&] { placed(3, 3, 2, 1); }),
              "LayerOutOfBounds: Layer 1's bottom-right corner is beyond the edge of the canvas, which is unsupported");
    EXPECT_EQ(name_of([&] { placed(0, 0, 4, 4); }), "no error");
    // The layer count is a 2-byte signed field.
    EXPECT_EQ(name_of([&] {
                  Strataform writer(1, 1);
                  PSDLayer layer;
                  layer.rect = PSDRect{0, 0, 1, 1};
                  layer.imageData.assign(4, 0);
                  // One more than 32767, the largest value of that field.
                  writer.setLayers(std::vector<PSDLayer>(32768, layer));
                  writer.createPSDData();
              }),
              "PSDSectionTooLarge: more layers than a PSD layer count holds");
}

TEST(Strataform, ReadBackThroughOurReaderGivesTheSameLayers)
{
    // The seed appears in the failure message for the pixels, so that a failing run can be traced
    // to its input.
    const uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    const int64_t W = 37, H = 23;
    Strataform writer(W, H);
    writer.setShouldUnpremultiplyLayerData(true);
    struct Expected {
        std::vector<uint32_t> canvas;
        bool visible;
        int blend;
        int opacity;
    };
    std::vector<Expected> expected;
    // blend_modes and tree_index go in pairs: engine mode 1 is written as "mul ", which the reader
    // numbers 3. A new pair needs an entry in both lists and a higher loop bound.
    const int blend_modes[] = {0, 1, 2, 3, 4, 7, 11, 18, 19, 23};
    const int tree_index[] = {0, 3, 7, 6, 2, 4, 10, 17, 18, 22};  // the reader's table for those keys
    for (int i = 0; i < 10; ++i) {
        int64_t w = 1 + random() % 50, h = 1 + random() % 30;
        // The casts come before the subtraction because the random values are unsigned and would
        // wrap below zero. Offsets run from -20 to 39 and from -10 to 29, so layers can cross each
        // edge or miss the canvas.
        int64_t ox = int64_t(random() % 60) - 20, oy = int64_t(random() % 40) - 10;
        TestBitmap image{w, h, {}};
        Expected e{std::vector<uint32_t>(W * H, 0), i % 3 != 1, tree_index[i], 0};
        for (int64_t y = 0; y < h; ++y) {
            for (int64_t x = 0; x < w; ++x) {
                // Premultiplied pixels whose straight colour survives the round trip: opaque or clear.
                uint8_t a = random() % 4 == 0 ? 0 : 255;
                uint8_t r = a ? uint8_t(random()) : 0, g = a ? uint8_t(random()) : 0, b = a ? uint8_t(random()) : 0;
                image.pixels.insert(image.pixels.end(), {r, g, b, a});
                int64_t cx = ox + x, cy = oy + y;
                // The same clipping as the writer's: what falls outside is dropped, and canvas
                // pixels the layer does not reach stay zero.
                if (cx >= 0 && cx < W && cy >= 0 && cy < H)
                    e.canvas[size_t(cy * W + cx)] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            }
        }
        float opacity = float(random() % 101) / 100.0f;
        e.opacity = int(std::floor(opacity * 255.0f + 0.5f));
        writer.addLayerWithImage(image.view(), "Layer " + std::to_string(i), opacity, e.visible,
                                 PSDBlendTable_IndexForMode(blend_modes[i]), double(ox), double(oy));
        expected.push_back(e);
    }
    std::vector<uint8_t> file = writer.createPSDData();
    psdparser::PsdImage image;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file.data(), file.size(), &image), psdparser::PsdStatusOK);
    EXPECT_EQ(image.width, W);
    EXPECT_EQ(image.height, H);
    ASSERT_EQ(image.layers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const psdparser::PsdLayerRecord& layer = image.layers[i];
        EXPECT_EQ(layer.name, "Layer " + std::to_string(i));
        // Each record spans the whole canvas, whatever the layer's own size and offset.
        EXPECT_EQ(layer.left, 0);
        EXPECT_EQ(layer.top, 0);
        EXPECT_EQ(layer.width, W);
        EXPECT_EQ(layer.height, H);
        EXPECT_EQ(layer.visible, expected[i].visible);
        EXPECT_EQ(layer.blend_mode, expected[i].blend) << "layer " << i;
        EXPECT_EQ(layer.opacity, expected[i].opacity);
        EXPECT_EQ(layer.image_data, expected[i].canvas) << "layer " << i << " seed " << seed;
    }
}

TEST(PSDBlendTable, EngineModesToKeys)
{
    // Several modes can share a key: 1 and 5 both multiply, and the numbers 24 and -1 fall back to
    // "norm".
    const struct {
        int mode;
        const char* key;
    } cases[] = {{0, "norm"}, {1, "mul "}, {5, "mul "}, {6, "diss"}, {19, "smud"}, {9, "div "},
                 {20, "hue "}, {23, "lum "}, {24, "norm"}, {-1, "norm"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(PSDBlendKey_Key(PSDBlendTable_IndexForMode(c.mode)), 4), c.key) << c.mode;
    PSDLayer layer;
    char key[4] = {'k', 'e', 'e', 'p'};
    // Index 28 leaves the caller's buffer as it was, so a caller must fill it first. Index 0 is
    // "pass", though engine mode 0 maps to "norm": the two numberings differ.
    layer.blendMode = 28;
    layer.getBlendModeString(key);
    EXPECT_EQ(std::string(key, 4), "keep");
    layer.blendMode = 0;
    layer.getBlendModeString(key);
    EXPECT_EQ(std::string(key, 4), "pass");
}

TEST(PSDAdditions, BigEndianValuesAndStridedPackBits)
{
    std::vector<uint8_t> data;
    // Writes the lowest 3 bytes, highest first, so the leading 01 is dropped.
    PSDData_AppendValue(data, 0x01020304, 3);
    PSDData_AppendValue(data, 7, 1);
    PSDData_AppendValue(data, 0xFFFF, 2);
    EXPECT_EQ(data, Bytes({2, 3, 4, 7, 255, 255}));
    std::vector<uint8_t> pixels = Bytes({1, 9, 9, 9, 1, 8, 8, 8, 1});
    // A step of 4 from index 0 picks the three 1s, a run with header 1 - 3 = -2; from index 1 it
    // picks 9 and 8, two literals with header 1.
    EXPECT_EQ(PSDData_PackedBits(pixels, 0, 9, 4), Bytes({uint8_t(-2), 1}));
    EXPECT_EQ(PSDData_PackedBits(pixels, 1, 8, 4), Bytes({1, 9, 8}));
}

TEST(PSDComposite, BlendFunctionsOnKnownValues)
{
    const struct {
        PSDBlendOperation operation;
        // Backdrop, source and result, from 0 to 1. In the modes that work channel by channel, the
        // three channels are three separate examples. Colour dodge gives 0.5 / (1 - 0.5) = 1,
        // while a backdrop of 0 stays 0 even at source 1, where the divisor is zero. For
        // saturation a grey source has none, so the result is grey at the backdrop's luminosity:
        // 0.3 * 0.2 + 0.59 * 0.4 + 0.11 * 0.6 = 0.362.
        float cb[3], cs[3], result[3];
    } cases[] = {
        {PSDBlendMultiply, {0.5f, 1, 0}, {0.5f, 0.25f, 1}, {0.25f, 0.25f, 0}},
        {PSDBlendScreen, {0.5f, 1, 0}, {0.5f, 0.25f, 1}, {0.75f, 1, 1}},
        {PSDBlendDarken, {0.5f, 1, 0}, {0.25f, 0.5f, 1}, {0.25f, 0.5f, 0}},
        {PSDBlendLighten, {0.5f, 1, 0}, {0.25f, 0.5f, 1}, {0.5f, 1, 1}},
        {PSDBlendDifference, {0.5f, 1, 0}, {0.25f, 0.5f, 1}, {0.25f, 0.5f, 1}},
        {PSDBlendOverlay, {0.25f, 0.75f, 0.5f}, {0.5f, 0.5f, 1}, {0.25f, 0.75f, 1}},
        {PSDBlendHardLight, {0.5f, 0.5f, 0.5f}, {0.25f, 0.75f, 1}, {0.25f, 0.75f, 1}},
        {PSDBlendColorDodge, {0.5f, 0, 0.25f}, {0.5f, 1, 1}, {1, 0, 1}},
        {PSDBlendColorBurn, {0.5f, 1, 0.75f}, {0.5f, 0, 1}, {0, 1, 0.75f}},
        {PSDBlendSoftLight, {0.25f, 0.25f, 1}, {0.5f, 1, 0}, {0.25f, 0.5f, 1}},
        // Luminosity of a grey onto red keeps the grey's lightness: red with lum 0.5 clips into range.
        {PSDBlendLuminosity, {0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {PSDBlendColor, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {PSDBlendSaturation, {0.2f, 0.4f, 0.6f}, {0.5f, 0.5f, 0.5f}, {0.362f, 0.362f, 0.362f}},
        {PSDBlendHue, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        float result[3];
        PSDComposite_Blend(c.operation, c.cb, c.cs, result);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(result[i], c.result[i], 1e-3) << "operation " << c.operation << " channel " << i;
    }
}

TEST(Strataform, MergedImageOfOneCanvasPixel)
{
    struct Step {
        std::vector<uint8_t> rgba;  // premultiplied
        float opacity;
        bool visible;
        int blend;
    };
    // Layers are composited over opaque white. Half-transparent red gives 128 + 255 * (1 -
    // 128/255) = 255 in red and 127 in the others. Multiply gives 200 * 128 / 255 = 100.4, so 100.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<uint8_t> merged;
    } cases[] = {
        {"red at half opacity over white", {{{255, 0, 0, 255}, 0.5f, true, 1}}, {255, 128, 128, 255}},
        {"half-transparent red over white", {{{128, 0, 0, 128}, 1.0f, true, 1}}, {255, 127, 127, 255}},
        {"multiply", {{{200, 100, 50, 255}, 1, true, 1}, {{128, 128, 128, 255}, 1, true, 4}}, {100, 50, 25, 255}},
        {"an index outside the table keeps the previous operation",
         {{{200, 100, 50, 255}, 1, true, 4}, {{128, 128, 128, 255}, 1, true, 99}}, {100, 50, 25, 255}},
        {"screen", {{{0, 0, 0, 255}, 1, true, 1}, {{0, 128, 255, 255}, 1, true, 9}}, {0, 128, 255, 255}},
        {"a hidden layer changes nothing", {{{0, 0, 255, 255}, 1, true, 1}, {{255, 0, 0, 255}, 1, false, 1}},
         {0, 0, 255, 255}},
        {"a clear pixel changes nothing", {{{0, 0, 0, 0}, 1, true, 4}}, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        Strataform writer(1, 1);
        for (const Step& step : c.steps) {
            // The pixel is gone before createPSDData runs, so the writer must take what it needs
            // during the add.
            TestBitmap pixel = Fill(1, 1, step.rgba);
            writer.addLayerWithImage(pixel.view(), "Layer", step.opacity, step.visible, step.blend, 0, 0);
        }
        EXPECT_EQ(MergedImage(writer.createPSDData()), c.merged) << c.what;
    }
}

// A refused layer must not cost the writer its composite: once the layers are
// put right the file is the one a fresh writer makes.
TEST(Strataform, RefusedLayerLeavesTheWriterAsItWas)
{
    TestBitmap red = Fill(2, 2, {128, 0, 0, 128});
    auto filled = [&] {
        Strataform writer(2, 2);
        writer.setShouldUnpremultiplyLayerData(true);
        writer.addLayerWithImage(red.view(), "Layer 0", 1.0f, true, 1, 0, 0);
        return writer;
    };
    Strataform fresh = filled();
    const std::vector<uint8_t> expected = fresh.createPSDData();

    Strataform writer = filled();
    const std::vector<PSDLayer> good = writer.layers();
    PSDLayer outside = good[0];
    outside.rect.x = -1;
    writer.setLayers({good[0], outside});
    EXPECT_THROW(writer.createPSDData(), StrataformError);
    writer.setLayers(good);
    // Equal bytes mean the throw left the merged image as well as the settings intact.
    EXPECT_EQ(writer.createPSDData(), expected);
}
