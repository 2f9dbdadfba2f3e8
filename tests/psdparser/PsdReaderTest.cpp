/*
 * Builds small PSD files in memory and checks what the loader makes of them: the status it returns
 * and the size, attributes and pixels of the layers it fills in. A test describes a document as a
 * TestPsd, TestPsd_Bytes turns that into bytes, and Load hands the bytes to PsdImage_LoadMemory.
 * Broken files come from spoiling the description before it is written, from patching the finished
 * bytes at offsets recorded in TestPsdSections, or from cutting the bytes short. A refused load
 * must also leave the image without layers.
 */
#include "psdparser/PsdTestFile.h"
#include "psdparser/reader/PsdImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace psdparser;

namespace {

// Fifteen 0xAARRGGBB pixels for a 5 x 3 layer, row by row. They mix full, partial and zero alpha,
// and the last row starts with four equal words so that run-length coding meets a repeat as well
// as changing values.
const std::vector<uint32_t> kWords = {
    0xFF102030, 0x80FF6400, 0x00000000, 0x7F010203, 0xFFFFFFFF,
    0x40A0B0C0, 0xFF000000, 0x01FEFDFC, 0xC0112233, 0x22445566,
    0xFF0A0A0A, 0xFF0A0A0A, 0xFF0A0A0A, 0xFF0A0A0A, 0x10203040,
};

// The vector may be empty, in which case data() can be null and the size is 0; the truncation test
// starts with exactly that input.
PsdStatus Load(const std::vector<uint8_t>& bytes, PsdImage* image, const PsdLimits& limits = PsdLimits())
{
    return PsdImage_LoadMemory(bytes.data(), bytes.size(), image, limits);
}

// A 6 x 5 canvas with one 5 x 3 layer whose left edge is at -2, so two of its columns lie outside
// the canvas. The tests expect the whole layer back, not a clipped one. The channel count covers
// the colour channels only; the layer's own alpha channel comes on top of it.
TestPsd OneLayer(TestCompression compression, int depth = 8, bool gray = false)
{
    TestPsd psd;
    psd.depth = uint16_t(depth);
    psd.mode = gray ? 1 : 3;
    psd.channels = gray ? 1 : 3;
    psd.width = 6;
    psd.height = 5;
    psd.layers.push_back(TestLayer_Pixels("pixels", -2, 1, 5, 3, kWords, compression, depth, gray));
    return psd;
}

// Gives the word expected from a gray file. TestLayer_Pixels stores just the red byte as the gray
// plane, so that byte must come back in all three colours with alpha kept: 0x80FF6400 becomes
// 0x80FFFFFF.
uint32_t Gray(uint32_t word)
{
    uint32_t v = (word >> 16) & 0xFF;
    return (word & 0xFF000000) | (v << 16) | (v << 8) | v;
}

} // namespace

// Runs 4 compressions x 2 depths x 2 modes, 16 files in all, against the same expected pixels.
TEST(PsdReader, DecodesEveryCompressionDepthAndMode)
{
    for (TestCompression compression : {TestRaw, TestRle, TestZip, TestZipPredicted}) {
        for (int depth : {8, 16}) {
            for (bool gray : {false, true}) {
                // Names the combination in a failure message, since the assertions below are
                // shared by all of them.
                SCOPED_TRACE(testing::Message() << "compression " << compression << " depth " << depth
                                                << (gray ? " gray" : " rgb"));
                PsdImage image;
                ASSERT_EQ(Load(TestPsd_Bytes(OneLayer(compression, depth, gray)), &image), PsdStatusOK);
                EXPECT_EQ(image.width, 6);
                EXPECT_EQ(image.height, 5);
                ASSERT_EQ(image.layers.size(), 1u);
                const PsdLayerRecord& layer = image.layers[0];
                EXPECT_EQ(layer.type, PsdLayerTypeNormal);
                EXPECT_EQ(layer.left, -2);
                EXPECT_EQ(layer.top, 1);
                EXPECT_EQ(layer.width, 5);
                EXPECT_EQ(layer.height, 3);
                EXPECT_EQ(layer.name, "pixels");
                // The same words serve both depths: a 16-bit sample is written as the byte
                // repeated, which scales back to that byte exactly.
                std::vector<uint32_t> expected = kWords;
                if (gray) {
                    for (uint32_t& word : expected)
                        word = Gray(word);
                }
                EXPECT_EQ(layer.image_data, expected);
            }
        }
    }
}

// Scaling must round over the full 16-bit range instead of keeping the high byte, which would turn
// 0x00FF into 0.
TEST(PsdReader, SixteenBitSamplesRoundToEightBits)
{
    // 0x8080 is 128.5 eighths... (32896 * 255 + 32767) / 65535 = 128; 0x00FF rounds to 1.
    TestPsd psd;
    psd.depth = 16;
    psd.width = psd.height = 1;
    TestLayer layer;
    layer.right = layer.bottom = 1;
    auto block = [](uint8_t hi, uint8_t lo) { return TestChannel_Block(TestRaw, {hi, lo}, 1, 1, 2); };
    // Alpha comes last here, while TestLayer_Pixels puts it first, so the channel id and not the
    // position has to decide where a plane goes. Alpha 0x007F gives (127 * 255 + 32767) / 65535 =
    // 0, just below the point where it would round up to 1.
    layer.channels = {{0, block(0x80, 0x80)}, {1, block(0x00, 0xFF)}, {2, block(0xFF, 0xFF)}, {-1, block(0, 0x7F)}};
    psd.layers.push_back(layer);
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    // Alpha 0x00, red 0x80, green 0x01, blue 0xFF.
    EXPECT_EQ(image.layers[0].image_data, (std::vector<uint32_t>{0x008001FF}));
}

TEST(PsdReader, LayersOfSixteenBitFilesInLr16Block)
{
    TestPsd psd = OneLayer(TestRle, 16);
    // The ordinary layer info gets length 0 and the same layer data moves into an "Lr16" block, so
    // the reader has to look there to find any layer.
    psd.layers_in_lr16 = true;
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    ASSERT_EQ(image.layers.size(), 1u);
    EXPECT_EQ(image.layers[0].image_data, kWords);
}

// One layer per blend key, with opacity and flags derived from the layer's index, so a value read
// from the wrong record shows up as a mismatch.
TEST(PsdReader, AttributesFlagsBlendKeysAndUnicodeName)
{
    struct Case {
        const char* key;
        int index;
    };
    // Keys are four bytes, so the trailing spaces in "mul " and "lum " count. The last three keys
    // are expected to give index 0, the same as "norm", without failing the load.
    const Case keys[] = {{"norm", 0}, {"diss", 1}, {"mul ", 3}, {"scrn", 7}, {"hMix", 16},
                         {"lum ", 22}, {"pass", 23}, {"dkCl", 0}, {"fsub", 0}, {"zzzz", 0}};
    TestPsd psd;
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        TestLayer layer = TestLayer_Pixels("layer" + std::to_string(i), 0, 0, 1, 1, {0xFF000000}, TestRaw);
        // Copies the four characters without the terminator, as the key is written to the file as
        // exactly four bytes.
        std::memcpy(layer.key, keys[i].key, 4);
        layer.opacity = uint8_t(10 * i);
        layer.flags = uint8_t(i % 4);  // bit 0 transparency lock, bit 1 hidden
        psd.layers.push_back(layer);
    }
    // The last two units are a surrogate pair for one character. They must stay two separate
    // units, which is why five are expected below.
    psd.layers[0].unicode = {0x0053, 0x006B, 0x00FF, 0xD83D, 0xDE00};
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    ASSERT_EQ(image.layers.size(), sizeof keys / sizeof keys[0]);
    for (size_t i = 0; i < image.layers.size(); ++i) {
        const PsdLayerRecord& layer = image.layers[i];
        EXPECT_EQ(layer.blend_mode, keys[i].index) << keys[i].key;
        EXPECT_EQ(layer.opacity, 10 * i);
        EXPECT_EQ(layer.transparency_protected, (i % 4) & 1);
        // The flag bit means hidden, so it is inverted: i = 2 gives a hidden layer without the
        // lock, i = 3 a hidden layer with it.
        EXPECT_EQ(layer.visible, ((i % 4) & 2) == 0);
        EXPECT_EQ(layer.name, "layer" + std::to_string(i));
    }
    // Units stay in the file's big-endian byte order.
    const std::vector<uint16_t>& units = image.layers[0].unicode_name;
    ASSERT_EQ(units.size(), 5u);
    // Looking at the units as bytes makes the check independent of the host's byte order;
    // comparing the uint16_t values would give different results on little-endian and big-endian
    // machines.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(units.data());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 10),
              (std::vector<uint8_t>{0x00, 0x53, 0x00, 0x6B, 0x00, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}));
    // Without a "luni" block the Unicode name stays empty; it is not filled from the plain name.
    EXPECT_TRUE(image.layers[1].unicode_name.empty());
}

// The dividers here do not form proper groups, as both folders come before the end marker, while
// elsewhere the marker comes first. The load is still expected to succeed with each type set from
// its own divider.
TEST(PsdReader, SectionDividersGiveLayerTypes)
{
    TestPsd psd;
    for (int divider : {0, 1, 2, 3}) {
        TestLayer layer = TestLayer_Folder("d" + std::to_string(divider));
        // Replaces the 1 set by TestLayer_Folder. Divider 0 still writes a block, so this also
        // covers a divider block on a normal layer.
        layer.divider = divider;
        psd.layers.push_back(layer);
    }
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    ASSERT_EQ(image.layers.size(), 4u);
    EXPECT_EQ(image.layers[0].type, PsdLayerTypeNormal);
    EXPECT_EQ(image.layers[1].type, PsdLayerTypeFolder);
    EXPECT_EQ(image.layers[2].type, PsdLayerTypeFolder);
    EXPECT_EQ(image.layers[3].type, PsdLayerTypeSectionEnd);
}

TEST(PsdReader, LayerWithoutTransparencyChannelIsOpaque)
{
    TestPsd psd;
    // The final false leaves out the alpha channel, so the alpha bytes 0x00 and 0x10 never reach
    // the file and both pixels must come back with 0xFF.
    psd.layers.push_back(TestLayer_Pixels("opaque", 0, 0, 2, 1, {0x00123456, 0x10ABCDEF}, TestRaw, 8, false, false));
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    EXPECT_EQ(image.layers[0].image_data, (std::vector<uint32_t>{0xFF123456, 0xFFABCDEF}));
}

TEST(PsdReader, FileWithoutLayersLoadsEmpty)
{
    // A default TestPsd has no layers, yet its layer info is still written with a count of 0.
    TestPsd psd;
    PsdImage image;
    ASSERT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    EXPECT_EQ(image.width, 4);
    EXPECT_TRUE(image.layers.empty());
    EXPECT_EQ(PsdImage_LoadFile("/nonexistent/file.psd", &image), PsdStatusFileUnreadable);
    EXPECT_EQ(PsdImage_LoadFile(PENOLITH_TEST_FIXTURES_DIR, &image), PsdStatusFileUnreadable);  // a folder
    EXPECT_EQ(PsdImage_LoadFile(nullptr, &image), PsdStatusFileUnreadable);
    // A named pipe is refused at once, not waited on until something writes.
    std::string folder = TestFolder_Make("psd-pipe-");
    ASSERT_FALSE(folder.empty());
    std::string pipe = folder + "/pipe.psd";
    // No process opens this pipe for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(PsdImage_LoadFile(pipe.c_str(), &image), PsdStatusFileUnreadable);
    std::filesystem::remove_all(folder);
}

// A layered file with a group, cut short at every length: never accepted.
TEST(PsdReader, EveryTruncationIsRefused)
{
    TestPsd psd;
    psd.layers.push_back(TestLayer_Pixels("bottom", 0, 0, 3, 2, {1, 2, 3, 4, 5, 6}, TestRle));
    // Layers are listed from bottom to top, so a group begins with its end marker, then its
    // content, and closes with the folder record.
    psd.layers.push_back(TestLayer_End());
    psd.layers.push_back(TestLayer_Pixels("inner", 1, 1, 2, 2, {7, 8, 9, 10}, TestZip));
    psd.layers.push_back(TestLayer_Folder("group"));
    psd.layers.back().unicode = {0x0067};
    TestPsdSections sections;
    std::vector<uint8_t> bytes = TestPsd_Bytes(psd, &sections);
    PsdImage image;
    // Proves the full file is good, so each later refusal is due to the cut. It also leaves four
    // layers in the image, which the first failed load has to clear.
    ASSERT_EQ(Load(bytes, &image), PsdStatusOK);
    // Stops one short of the full size, so the longest cut lacks only the last byte of the merged
    // image.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        PsdStatus status = Load(cut, &image);
        EXPECT_NE(status, PsdStatusOK) << "cut at " << length;
        EXPECT_TRUE(image.layers.empty());
    }
    // Cuts just before a section starts must give the truncation status itself; for the other
    // lengths any refusal will do.
    for (size_t start : {sections.color_data, sections.resources, sections.layer_and_mask, sections.layer_info,
                         sections.channel_data, sections.merged}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(start));
        EXPECT_EQ(Load(cut, &image), PsdStatusTruncated) << "cut at section " << start;
    }
}

TEST(PsdReader, MalformedFilesAreRefusedWithTheirStatus)
{
    // change_psd runs before the bytes are written, so the length fields agree with the changed
    // data. change_bytes runs afterwards and can make a length field disagree with what follows
    // it.
    struct Case {
        const char* what;
        std::function<void(TestPsd&)> change_psd;
        std::function<void(std::vector<uint8_t>&, const TestPsdSections&)> change_bytes;
        PsdStatus status;
    };
    auto none_psd = [](TestPsd&) {};
    auto none_bytes = [](std::vector<uint8_t>&, const TestPsdSections&) {};
    // Overwrites four bytes in place, high byte first, so nothing after them moves and the
    // recorded offsets stay valid.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    // Returns a change that puts one pixel layer inside the given number of groups: first all the
    // end markers, then the layer, then all the folders. The depth is captured by value because
    // the returned function outlives this call.
    auto nest = [](int depth) {
        return [depth](TestPsd& psd) {
            psd.layers.clear();
            for (int i = 0; i < depth; ++i)
                psd.layers.push_back(TestLayer_End());
            psd.layers.push_back(TestLayer_Pixels("deep", 0, 0, 1, 1, {0xFF000000}, TestRaw));
            for (int i = 0; i < depth; ++i)
                psd.layers.push_back(TestLayer_Folder("g" + std::to_string(i)));
        };
    };
    const Case cases[] = {
        {"bad signature", none_psd, [](std::vector<uint8_t>& b, const TestPsdSections&) { b[0] = '9'; },
         PsdStatusBadSignature},
        {"PSB version 2", [](TestPsd& p) { p.version = 2; }, none_bytes, PsdStatusUnsupportedVersion},
        {"CMYK", [](TestPsd& p) { p.mode = 4; p.channels = 4; }, none_bytes, PsdStatusUnsupportedColorMode},
        {"indexed", [](TestPsd& p) { p.mode = 2; }, none_bytes, PsdStatusUnsupportedColorMode},
        {"32 bits", [](TestPsd& p) { p.depth = 32; }, none_bytes, PsdStatusUnsupportedDepth},
        {"1 bit", [](TestPsd& p) { p.depth = 1; }, none_bytes, PsdStatusUnsupportedDepth},
        {"width 30001", [](TestPsd& p) { p.width = 30001; p.layers.clear(); }, none_bytes, PsdStatusTooLarge},
        {"height 0", [](TestPsd& p) { p.height = 0; }, none_bytes, PsdStatusMalformed},
        {"57 channels", [](TestPsd& p) { p.channels = 57; p.layers.clear(); }, none_bytes, PsdStatusTooLarge},
        {"layer bottom above top", [](TestPsd& p) { p.layers[0].bottom = p.layers[0].top - 1; }, none_bytes,
         PsdStatusMalformed},
        {"layer 30001 wide", [](TestPsd& p) { p.layers[0].right = p.layers[0].left + 30001; }, none_bytes,
         PsdStatusTooLarge},
        {"layer side over 32 bits", [](TestPsd& p) { p.layers[0].left = -2000000000; p.layers[0].right = 2000000000; },
         none_bytes, PsdStatusTooLarge},
        {"57 layer channels",
         [](TestPsd& p) { p.layers[0].channels.resize(57, TestChannel{5, {0, 0}}); }, none_bytes, PsdStatusTooLarge},
        {"channel length past the layer info",
         [](TestPsd& p) { p.layers[0].channels[0].block.resize(2); }, // the record says 2, then:
         [put32](std::vector<uint8_t>& b, const TestPsdSections& s) {
             // first channel length field: after count (2), bounds (16), channel count (2), id (2)
             put32(b, s.layer_info + 2 + 16 + 2 + 2, 0x7FFFFFF0);
         },
         PsdStatusTruncated},
        {"layer and mask length past the file", none_psd,
         [put32](std::vector<uint8_t>& b, const TestPsdSections& s) { put32(b, s.layer_and_mask, 0xFFFFFFF0); },
         PsdStatusTruncated},
        {"resources length past the file", none_psd,
         [put32](std::vector<uint8_t>& b, const TestPsdSections& s) { put32(b, s.resources, 0x10000000); },
         PsdStatusTruncated},
        {"layer info length past its section", none_psd,
         [put32](std::vector<uint8_t>& b, const TestPsdSections& s) { put32(b, s.layer_and_mask + 4, 0x00100000); },
         PsdStatusTruncated},
        {"rle row count past the block",
         [](TestPsd& p) { p.layers[0] = TestLayer_Pixels("rle", 0, 0, 5, 3, kWords, TestRle); },
         [](std::vector<uint8_t>& b, const TestPsdSections& s) {
             // Skips the 2-byte compression code and sets the high byte of the row count, making
             // it at least 0x7F00 = 32512 bytes, far more than the block holds.
             b[s.channel_data + 2] = 0x7F;  // first row count of the first channel
         },
         PsdStatusTruncated},
        {"rle row that decodes short",
         [](TestPsd& p) {
             p.layers[0] = TestLayer_Pixels("rle", 0, 0, 5, 3, kWords, TestRle);
             // one row of the first channel: a 2-byte literal and a 3-byte literal make 5; keep only the first
             std::vector<uint8_t>& block = p.layers[0].channels[0].block;
             // Compression 1, three row counts of 3, then three rows of header 1 and two literals.
             // The counts match the data exactly, but each row yields 2 of its 5 samples, so the
             // fault is malformed data and not truncation.
             block = {0, 1, 0, 3, 0, 3, 0, 3, 1, 9, 9, 1, 9, 9, 1, 9, 9};
         },
         none_bytes, PsdStatusMalformed},
        {"zip garbage",
         [](TestPsd& p) { p.layers[0].channels[0].block = {0, 2, 1, 2, 3, 4, 5, 6, 7, 8}; }, none_bytes,
         PsdStatusMalformed},
        {"zip stream too short",
         [](TestPsd& p) {
             // A complete zlib stream that inflates to 7 bytes where the 5 x 3 channel needs 15.
             p.layers[0].channels[0].block = TestChannel_Block(TestZip, std::vector<uint8_t>(7, 1), 7, 1, 1);
         },
         none_bytes, PsdStatusTruncated},
        {"zip block far too small for a 30000 x 30000 layer",
         [](TestPsd& p) {
             // A side of 30000 is one below the refused 30001, so the refusal must come from the
             // tiny block: six bytes after the compression code for 900,000,000 samples.
             p.layers[0].right = p.layers[0].left + 30000;
             p.layers[0].bottom = p.layers[0].top + 30000;
             for (TestChannel& channel : p.layers[0].channels)
                 channel.block = {0, 2, 0x78, 0x9c, 0, 0, 0, 0};
         },
         none_bytes, PsdStatusTruncated},
        {"rle block far too small for a 30000 x 30000 layer",
         [](TestPsd& p) {
             // The row counts alone would need 30000 x 2 = 60000 bytes, and only four bytes follow
             // the compression code.
             p.layers[0].right = p.layers[0].left + 30000;
             p.layers[0].bottom = p.layers[0].top + 30000;
             for (TestChannel& channel : p.layers[0].channels)
                 channel.block = {0, 1, 0, 2, 0x81, 0};
         },
         none_bytes, PsdStatusTruncated},
        {"unknown compression", [](TestPsd& p) { p.layers[0].channels[0].block = {0, 7, 1, 2}; }, none_bytes,
         PsdStatusUnsupportedCompression},
        {"bad blend signature", none_psd,
         [](std::vector<uint8_t>& b, const TestPsdSections& s) {
             // Skips the layer count (2), bounds (16), channel count (2) and four channel entries
             // of 6 bytes each, landing on the first byte of the blend signature. This relies on
             // OneLayer having alpha plus three colours.
             b[s.layer_info + 2 + 16 + 2 + 6 * 4] = 'X';
         },
         PsdStatusBadSignature},
        {"groups nested 9 deep", nest(9), none_bytes, PsdStatusTooDeeplyNested},
        {"unicode name count past its block",
         [](TestPsd& p) { p.layers[0].unicode = {0x41}; },
         [put32](std::vector<uint8_t>& b, const TestPsdSections& s) {
             // 'luni' data starts 12 bytes after its "8BIM"; find it.
             for (size_t i = s.layer_info; i + 4 < b.size(); ++i) {
                 if (std::memcmp(&b[i], "luni", 4) == 0) {
                     // The key is followed by a 4-byte block length and then the unit count, hence
                     // 8 bytes on. The new count would need 2 GB of units.
                     put32(b, i + 8, 0x40000000);
                     return;
                 }
             }
         },
         PsdStatusTruncated},
        {"merged image cut short", none_psd,
         [](std::vector<uint8_t>& b, const TestPsdSections&) { b.pop_back(); }, PsdStatusTruncated},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh valid file, so a change cannot leak into the next one.
        TestPsd psd = OneLayer(TestRaw);
        c.change_psd(psd);
        TestPsdSections sections;
        std::vector<uint8_t> bytes = TestPsd_Bytes(psd, &sections);
        c.change_bytes(bytes, sections);
        PsdImage image;
        EXPECT_EQ(Load(bytes, &image), c.status) << c.what;
        EXPECT_TRUE(image.layers.empty()) << c.what;
    }
}

// The accepted side of the nesting limit; nine levels are refused in the table of malformed files.
TEST(PsdReader, EightNestedGroupsAreAccepted)
{
    TestPsd psd;
    for (int i = 0; i < 8; ++i)
        psd.layers.push_back(TestLayer_End());
    psd.layers.push_back(TestLayer_Pixels("deep", 0, 0, 1, 1, {0xFF000000}, TestRaw));
    for (int i = 0; i < 8; ++i)
        psd.layers.push_back(TestLayer_Folder("g"));
    PsdImage image;
    EXPECT_EQ(Load(TestPsd_Bytes(psd), &image), PsdStatusOK);
    // Eight end markers, one pixel layer and eight folders: markers are kept as layers of their
    // own.
    EXPECT_EQ(image.layers.size(), 17u);
}

TEST(PsdReader, CapsOnLayerCountAndDecodedPixels)
{
    TestPsd psd = OneLayer(TestZip);
    PsdLimits limits;
    // The 5 x 3 layer takes 60 bytes at 4 per pixel. A budget of 59 is refused and exactly 60 is
    // accepted, so the limit is inclusive and counts the layer, not the 6 x 5 canvas.
    limits.pixel_budget_bytes = 5 * 3 * 4 - 1;
    PsdImage image;
    EXPECT_EQ(Load(TestPsd_Bytes(psd), &image, limits), PsdStatusTooLarge);
    limits.pixel_budget_bytes = 5 * 3 * 4;
    EXPECT_EQ(Load(TestPsd_Bytes(psd), &image, limits), PsdStatusOK);

    // Restores the default budget. Three layers need 180 bytes, so keeping the 60 would give the
    // same status for the wrong reason.
    limits = PsdLimits();
    limits.max_layers = 2;
    psd.layers.resize(3, psd.layers[0]);
    EXPECT_EQ(Load(TestPsd_Bytes(psd), &image, limits), PsdStatusTooLarge);
}
