// Flat PSDs (no layer records, only the merged image), group properties and
// the precision of the layer export: files made byte by byte for the faults,
// and flat files written by psd-tools for what another program writes.
#include "psdparser/PsdTestFile.h"
#include "psdparser/RecordingPropertyListOutput.h"
#include "psdparser/parser/Layer.h"
#include "psdparser/parser/PngFile.h"
#include "psdparser/parser/PsdParser.h"
#include "psdparser/reader/PsdImage.h"

#include "support/PeerPython.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace psdparser;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own for input and output files. The parser reads from a path, so
// even the files built in memory pass through the disk.
class FlatAndGroupedPsd : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder.
        folder_ = TestFolder_Make("psd-flat-");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { fs::remove_all(folder_); }

    // On failure the result is null and the reason is left in status, which must point to a valid
    // int.
    std::unique_ptr<Document> ParseFile(const std::string& path, int* status)
    {
        PsdParser parser(path.c_str());
        return parser.parse(status);
    }
    std::unique_ptr<Document> Parse(const std::vector<uint8_t>& bytes, int* status)
    {
        std::string path = folder_ + "/input.psd";
        // EXPECT is used because the fatal ASSERT macros only work in functions returning void.
        // Every call overwrites the same file, so a test can run through many cases.
        EXPECT_TRUE(TestFile_Write(path, bytes));
        return ParseFile(path, status);
    }

    std::string folder_;
};

// Flattens the tree depth first and leaves out the groups themselves. The pointers are borrowed
// from the document, which must stay alive while the list is in use.
std::vector<Layer*> LayersOf(LayerGroup* group)
{
    std::vector<Layer*> layers;
    // next_child takes no argument, so the group itself remembers the position; two walks over one
    // group must not overlap. The recursion is fine because it walks a different group.
    for (Record* child = group->first_child(); child; child = group->next_child()) {
        if (child->is_group()) {
            std::vector<Layer*> inner = LayersOf(static_cast<LayerGroup*>(child));
            layers.insert(layers.end(), inner.begin(), inner.end());
        } else {
            layers.push_back(static_cast<Layer*>(child));
        }
    }
    return layers;
}

// A 2 x 2 layer of one opaque colour, for tests that look at properties and not at pixels. A flags
// value of 2 hides the layer.
TestLayer Solid(const std::string& name, uint8_t opacity = 255, uint8_t flags = 0)
{
    TestLayer layer = TestLayer_Pixels(name, 0, 0, 2, 2, std::vector<uint32_t>(4, 0xFF336699), TestRle);
    layer.opacity = opacity;
    layer.flags = flags;
    return layer;
}

TestLayer Folder(const std::string& name, uint8_t opacity, uint8_t flags, const char* key = "norm",
                 const std::string& divider_key = "")
{
    TestLayer folder = TestLayer_Folder(name);
    folder.opacity = opacity;
    folder.flags = flags;
    // Copies exactly four bytes without a terminator, so the key needs at least four characters;
    // shorter names are padded with a space, as in "mul ".
    std::memcpy(folder.key, key, 4);
    // When empty, the section divider carries no blend key and the key of the record itself
    // counts.
    folder.divider_key = divider_key;
    return folder;
}

} // namespace

// The merged image of the byte-built file is raw 0x80 in every channel.
TEST_F(FlatAndGroupedPsd, AFileWithoutLayerRecordsIsOneLayerOfItsMergedImage)
{
    // The expected words hold alpha in the top byte, then red, green and blue. Without a
    // transparency channel alpha is 0xFF; with one it is the raw 0x80, and the colour stays 0x80,
    // so it is not multiplied by alpha. A fifth channel changes nothing, and 16-bit samples come
    // down to their 8-bit value.
    struct Case {
        const char* what;
        uint16_t mode, channels, depth;
        uint32_t pixel; // expected word, 0 for no layer
    } cases[] = {
        {"RGB", 3, 3, 8, 0xFF808080},
        {"RGB with transparency", 3, 4, 8, 0x80808080},
        {"RGB with transparency and a spare channel", 3, 5, 8, 0x80808080},
        {"16-bit RGB", 3, 3, 16, 0xFF808080},
        {"grayscale", 1, 1, 8, 0xFF808080},
        {"grayscale with transparency", 1, 2, 8, 0x80808080},
        {"RGB of too few channels", 3, 2, 8, 0},
    };
    for (const Case& c : cases) {
        TestPsd psd;
        psd.mode = c.mode;
        psd.channels = c.channels;
        psd.depth = c.depth;
        psd.width = 3;
        psd.height = 2;
        int status = -1;
        std::unique_ptr<Document> document = Parse(TestPsd_Bytes(psd), &status);
        ASSERT_TRUE(document) << c.what << ": " << status;
        std::vector<Layer*> layers = LayersOf(document.get());
        // Too few channels for the mode is no parse error: the document is returned, only without
        // a layer.
        if (c.pixel == 0) {
            EXPECT_TRUE(layers.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(layers.size(), 1u) << c.what;
        Layer* layer = layers[0];
        // The file has no record to take a name from, so the layer made from the merged image gets
        // this fixed one, full opacity and visibility.
        EXPECT_STREQ(layer->name(), "Background");
        EXPECT_EQ(layer->width(), 3);
        EXPECT_EQ(layer->height(), 2);
        EXPECT_EQ(layer->opacity(), 255);
        EXPECT_EQ(layer->visible(), 1);
        // Fatal, because the loop below reads six pixels, 3 x 2, from the layer's buffer.
        ASSERT_EQ(layer->pixel_count(), 6u) << c.what;
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(layer->image_data()[i], c.pixel) << c.what << " pixel " << i;
    }
}

TEST_F(FlatAndGroupedPsd, AFlatFileCutShortOrWithBadRowCountsIsRefused)
{
    TestPsd psd;
    psd.channels = 4;
    TestPsdSections sections;
    // Also fills in where each section starts; the damaged variants below are cut or patched at
    // the merged image's offset.
    const std::vector<uint8_t> good = TestPsd_Bytes(psd, &sections);
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<uint8_t> no_merged(good.begin(), good.begin() + long(sections.merged));
    // PackBits rows whose counts run past the file.
    std::vector<uint8_t> long_counts(good.begin(), good.begin() + long(sections.merged));
    // The compression word, high byte first: 1 selects PackBits.
    long_counts.insert(long_counts.end(), {0, 1});
    // One count for each row of each channel, 4 x 4. Every count is 0x4000 = 16384 bytes, while
    // only 20 bytes of data follow, so trusting the counts would read far past the end.
    for (int row = 0; row < 4 * 4; ++row)
        long_counts.insert(long_counts.end(), {0x40, 0x00});
    long_counts.insert(long_counts.end(), 20, 0);
    std::vector<uint8_t> unknown_compression = good;
    // Offset 1 is the low byte of the two-byte compression word, which turns it into 9.
    unknown_compression[sections.merged + 1] = 9;
    struct Case {
        const char* fault;
        std::vector<uint8_t> bytes;
        int status;
    } cases[] = {
        {"last byte missing", cut, PsdStatusTruncated},
        {"no merged image", no_merged, PsdStatusTruncated},
        {"row counts beyond the file", long_counts, PsdStatusTruncated},
        {"unknown compression", unknown_compression, PsdStatusUnsupportedCompression},
    };
    for (const Case& c : cases) {
        int status = 0;
        // A refused file must give no document at all, not one that is partly filled.
        EXPECT_FALSE(Parse(c.bytes, &status)) << c.fault;
        EXPECT_EQ(status, c.status) << c.fault;
    }
}

// psd-tools writes a flat picture as the merged image alone, without layer
// records; its pixels come back as they were written.
TEST_F(FlatAndGroupedPsd, FlatFilesWrittenByPsdToolsOpenWithTheirPixels)
{
    // The peer program is optional, so a machine without it skips the test and does not fail it.
    if (!PeerPython_Has({"psd_tools", "PIL"}))
        GTEST_SKIP() << PeerPythonPath << " with psd_tools and PIL is not there to write the files";
    // Each pixel gets its own colour, so swapped channels or rows would show. All values stay
    // within a byte: alpha, for one, peaks at 40 + 180 + 20 = 240. The script also writes the
    // converted picture as plain RGBA bytes for comparison, and its assert makes the run fail if
    // the file has layer records after all.
    const char* script = R"(
import sys
from PIL import Image
from psd_tools import PSDImage
mode, path, raw = sys.argv[1], sys.argv[2], sys.argv[3]
image = Image.new('RGBA', (7, 5))
for y in range(5):
    for x in range(7):
        image.putpixel((x, y), (x * 36, y * 60, 255 - x * 30, 40 + x * 30 + y * 5))
if mode != 'RGBA':
    image = image.convert(mode)
psd = PSDImage.frompil(image)
psd.save(path)
check = PSDImage.open(path)
assert len(check) == 0, 'psd-tools wrote layer records'
open(raw, 'wb').write(image.convert('RGBA').tobytes())
)";
    for (const char* mode : {"RGB", "RGBA", "L"}) {
        std::string psd = folder_ + "/" + mode + ".psd";
        std::string raw = folder_ + "/" + mode + ".rgba";
        // A non-zero status also covers a failed assert in the script, so the checks below only
        // see files that are really flat.
        ASSERT_EQ(PeerPython_Run(script, {mode, psd, raw}).status, 0) << mode;
        int status = -1;
        std::unique_ptr<Document> document = ParseFile(psd, &status);
        ASSERT_TRUE(document) << mode << ": " << status;
        EXPECT_EQ(document->width(), 7);
        EXPECT_EQ(document->height(), 5);
        std::vector<Layer*> layers = LayersOf(document.get());
        ASSERT_EQ(layers.size(), 1u) << mode;
        ASSERT_EQ(layers[0]->pixel_count(), 35u) << mode;
        std::vector<uint8_t> expected = TestFile_Read(raw);
        ASSERT_EQ(expected.size(), 35u * 4);
        for (size_t i = 0; i < 35; ++i) {
            const uint8_t* e = &expected[i * 4];
            // Turns the bytes, stored as red, green, blue, alpha, into the parser's word with
            // alpha on top.
            uint32_t word = uint32_t(e[3]) << 24 | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
            ASSERT_EQ(layers[0]->image_data()[i], word) << mode << " pixel " << i;
        }
    }
}

// A layer inside groups takes on their visibility and opacity; the group's
// blend key comes from its section divider block when that block has one.
TEST_F(FlatAndGroupedPsd, LayersTakeOnTheirGroupsVisibilityAndOpacity)
{
    // Records are listed bottom first, so a group starts with its end marker and closes with its
    // folder record; in the nested cases the first marker belongs to the outer group. The walk
    // runs the other way, from the top down. Hiding leaves opacity alone: the hidden group still
    // gives 255 and 200. Opacities multiply over 255: 200 x 128 / 255 gives 100, and a layer of
    // 128 inside two groups of 128 gives 64 and then 32.
    struct Case {
        const char* what;
        std::vector<TestLayer> records; // bottom first
        std::vector<int> opacities;     // layers in walk order, top first
        std::vector<int> visible;
    } cases[] = {
        {"hidden group", {TestLayer_End(), Solid("a", 200), Solid("b"), Folder("G", 255, 2)}, {255, 200}, {0, 0}},
        {"half-opaque group", {TestLayer_End(), Solid("a", 200), Folder("G", 128, 0)}, {100}, {1}},
        {"hidden layer in a visible group", {TestLayer_End(), Solid("a", 255, 2), Folder("G", 255, 0)}, {255}, {0}},
        {"nested groups multiply",
         {TestLayer_End(), TestLayer_End(), Solid("a", 128), Folder("inner", 128, 0), Solid("b"), Folder("outer", 128, 0),
          Solid("top", 77)},
         {77, 128, 32},
         {1, 1, 1}},
        {"a hidden outer group hides the inner one's layers",
         {TestLayer_End(), TestLayer_End(), Solid("a"), Folder("inner", 255, 0), Folder("outer", 255, 2), Solid("top")},
         {255, 255},
         {1, 0}},
    };
    for (const Case& c : cases) {
        TestPsd psd;
        psd.layers = c.records;
        int status = -1;
        std::unique_ptr<Document> document = Parse(TestPsd_Bytes(psd), &status);
        ASSERT_TRUE(document) << c.what << ": " << status;
        std::vector<Layer*> layers = LayersOf(document.get());
        // Fatal, since the loop indexes both expectation lists by the layer's position.
        ASSERT_EQ(layers.size(), c.opacities.size()) << c.what;
        for (size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i]->opacity(), c.opacities[i]) << c.what << " layer " << i;
            EXPECT_EQ(layers[i]->visible(), c.visible[i]) << c.what << " layer " << i;
        }
    }
}

TEST_F(FlatAndGroupedPsd, AGroupsBlendModeComesFromItsSectionDividerBlock)
{
    // The divider key wins over the record key whenever there is one. An unrecognised divider key
    // does not fall back to the record: "zzzz" over "scrn" gives 0 for normal, not the 7 for
    // screen.
    struct Case {
        const char* what;
        const char* record_key;
        std::string divider_key;
        int mode;
    } cases[] = {
        {"pass-through only in the divider block", "norm", "pass", 23},
        {"pass-through in both", "pass", "pass", 23},
        {"multiply in the divider block", "norm", "mul ", 3},
        {"no key in the divider block", "scrn", "", 7},
        {"an unknown divider key reads as normal", "scrn", "zzzz", 0},
    };
    for (const Case& c : cases) {
        TestPsd psd;
        psd.layers = {TestLayer_End(), Solid("a"), Folder("G", 255, 0, c.record_key, c.divider_key)};
        int status = -1;
        std::unique_ptr<Document> document = Parse(TestPsd_Bytes(psd), &status);
        ASSERT_TRUE(document) << c.what << ": " << status;
        Record* group = document->first_child();
        // Must hold before the cast below, which does no check of its own.
        ASSERT_TRUE(group && group->is_group()) << c.what;
        EXPECT_EQ(group->blend_mode(), c.mode) << c.what;
        LayerGroup* folder = static_cast<LayerGroup*>(group);
        // Only the layer counts as a child; the end marker of the group does not appear in the
        // tree.
        ASSERT_EQ(folder->child_count(), 1) << c.what;
    }
}

// Straight colour through the layer export (premultiplied on the way to
// the PNG, which keeps it straight again): 8-bit premultiplied storage
// bounds the error by half a premultiplied level, 127.5 / alpha straight
// levels, rounded; that is 1 level from alpha 128 on. Truncating lost up
// to 255 / alpha levels, darkening every semi-transparent pixel.
TEST_F(FlatAndGroupedPsd, StraightColourSurvivesTheLayerExportWithinHalfAPremultipliedLevel)
{
    const uint32_t alphas[] = {16, 17, 31, 64, 100, 127, 128, 160, 200, 254};
    std::vector<uint32_t> words;
    // One row for each alpha, holding every colour level in all three channels: red rises, green
    // falls, and blue steps by 7, which reaches all 256 values because 7 and 256 share no factor.
    for (uint32_t a : alphas)
        for (uint32_t c = 0; c < 256; ++c)
            words.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7) % 256);
    const uint32_t width = 256, height = uint32_t(std::size(alphas));
    // The layer covers the whole canvas passed to the export, so pixel i of the file matches word
    // i.
    Layer layer("precise", 0, 0, int32_t(width), int32_t(height));
    // The size is given in bytes, four to a word.
    layer.set_image_data(words.data(), words.size() * 4);
    std::string path = folder_ + "/Layer 0.png";
    RecordingPropertyListOutput plists;
    layer.export_files(path, int32_t(width), int32_t(height), &plists);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // Reads the pixels back as separate bytes in the order red, green, blue, alpha.
    ASSERT_TRUE(PngFile_ReadRGBA(path, &w, &h, &pixels));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t a = words[i] >> 24;
        // The lower the alpha, the fewer premultiplied levels there are: alpha 16 allows floor(0.5
        // + 7.97) = 8 levels of error, alpha 64 allows 2 and alpha 254 allows 1.
        const int bound = int(std::floor(0.5 + 127.5 / a));
        // Alpha is not part of the rounding and has to come back exactly.
        ASSERT_EQ(pixels[i * 4 + 3], a);
        for (int channel = 0; channel < 3; ++channel) {
            // Shifts of 16, 8 and 0 pick red, green and blue from the word, in step with the byte
            // order of the file.
            int original = int((words[i] >> (16 - 8 * channel)) & 0xFF);
            int back = pixels[i * 4 + channel];
            ASSERT_LE(std::abs(back - original), bound)
                << "alpha " << a << " channel " << channel << " colour " << original << " came back " << back;
        }
    }
}
