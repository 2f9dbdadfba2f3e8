/*
 * Builds small PSDs in memory, imports them into a package and checks which layers come out, in
 * what order and with which settings. The fixture carries most cases: Import writes in.psd into a
 * private folder and converts it to "Parsed File.pnt", then Layers reads that package's property
 * list back, bottom layer first. Layers therefore needs a successful import before it. The other
 * cases call single stages of the importer directly, such as the parse alone, the building of a
 * document from a scratch folder, or the lookup of blend names.
 */
#include "documents/PSDFileParser.h"
#include "documents/PSDImportParser.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "PackageTestFolder.h"
#include "psdparser/PsdTestFile.h"

#include "foundation/Array.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A 4 x 4 layer at the origin filled with one colour, written 0xAARRGGBB with straight alpha. It
// covers the whole default canvas, so with alpha 0xFF no paper can show through.
TestLayer Solid(const std::string& name, uint32_t word, uint8_t opacity = 255, const char* key = "norm")
{
    TestLayer layer = TestLayer_Pixels(name, 0, 0, 4, 4, std::vector<uint32_t>(16, word), TestRle);
    layer.opacity = opacity;
    // The key is four characters without a terminator, so shorter modes must bring their padding:
    // "mul " and "lum " end in a space.
    std::memcpy(layer.key, key, 4);
    return layer;
}

// Takes the layer by value and returns the changed copy, so it can wrap a Solid or a folder in
// place.
TestLayer Hidden(TestLayer layer)
{
    layer.flags |= 2; // the "hidden" bit of the record's flags
    return layer;
}

// Imports `psd` into a package and reads its Layers entries back.
class PSDImport : public ::testing::Test {
protected:
    // Hands the outcome back unchecked, because some cases expect the import to fail.
    PSDImportParserResult Import(const TestPsd& psd)
    {
        EXPECT_TRUE(TestFile_Write(folder_ / "in.psd", TestPsd_Bytes(psd)));
        return PSDImportParser::synchronoulsyParseFile(folder_ / "in.psd", Package());
    }
    std::string Package() const { return folder_ / "Parsed File.pnt"; }
    // ASSERT macros need a void function, so problems are recorded with EXPECT here. Unreadable
    // properties give an empty list, and the size assertion in the calling test then stops it
    // before it indexes anything.
    std::vector<PenolithPackageLayerEntry> Layers()
    {
        foundation::Ref<foundation::Data> bytes =
            foundation::Data::MakeWithContentsOfFile((Package() + "/Properties.plist").c_str());
        EXPECT_TRUE(bytes);
        std::string error;
        foundation::Ref<foundation::Dictionary> properties = PenolithPackageProperties_Read(bytes.Get(), &error);
        EXPECT_TRUE(properties) << error;
        return properties ? PenolithPackageProperties_Layers(properties.Get())
                          : std::vector<PenolithPackageLayerEntry>{};
    }

    // GoogleTest builds a new fixture for each test, so tests never see each other's files.
    PackageTestFolder folder_;
};

} // namespace

TEST_F(PSDImport, OneOpaqueNormalLayerGetsNoPaper)
{
    TestPsd psd;
    psd.layers = {Solid("only", 0xFF336699)};
    PSDImportParserResult result = Import(psd);
    EXPECT_EQ(result.outcome, 0);
    EXPECT_EQ(result.documentSize.width, 4);
    EXPECT_EQ(result.documentSize.height, 4);
    std::vector<PenolithPackageLayerEntry> layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].file, "Layer~0.png");
    EXPECT_FALSE(layers[0].hidden);
    // The record stores opacity as a byte and the package as a percentage: 255 becomes 100.0.
    EXPECT_DOUBLE_EQ(layers[0].opacity, 100.0);
    EXPECT_TRUE(std::filesystem::exists(Package() + "/Layer~0.png"));
}

// Whether the bottom layer covers the paper decides whether a white paper
// becomes layer 0.
TEST_F(PSDImport, APaperUnlessTheBottomLayerCoversIt)
{
    // Each later row changes one property of the first, so a wrong paper points to the condition
    // that failed.
    struct Case {
        const char* what;
        TestLayer bottom;
        bool paper;
    } cases[] = {
        {"opaque normal", Solid("b", 0xFF102030), false},
        {"dissolve maps to normal", Solid("b", 0xFF102030, 255, "diss"), false},
        {"one transparent pixel", TestLayer_Pixels("b", 0, 0, 4, 4,
                                                   [] {
                                                       std::vector<uint32_t> w(16, 0xFF102030);
                                                       // Index 5 is column 1 of row 1. One clear pixel
                                                       // among sixteen is enough to call for a paper.
                                                       w[5] = 0x00000000;
                                                       return w;
                                                   }(),
                                                   TestRle),
         true},
        {"hidden", Hidden(Solid("b", 0xFF102030)), true},
        {"multiply", Solid("b", 0xFF102030, 255, "mul "), true},
        {"opacity 254", Solid("b", 0xFF102030, 254), true},
    };
    for (const Case& c : cases) {
        TestPsd psd;
        psd.layers = {c.bottom, Solid("top", 0xFF405060)};
        ASSERT_EQ(Import(psd).outcome, 0) << c.what;
        std::vector<PenolithPackageLayerEntry> layers = Layers();
        // A paper takes index 0 and moves the others up: bottom becomes 1 and top becomes 2. Files
        // are numbered by that final position.
        ASSERT_EQ(layers.size(), c.paper ? 3u : 2u) << c.what;
        if (c.paper) {
            EXPECT_EQ(layers[0].compositingMode, 0) << c.what;
            EXPECT_EQ(layers[1].file, "Layer~1.png") << c.what;
        }
        EXPECT_EQ(layers.back().file, c.paper ? "Layer~2.png" : "Layer~1.png") << c.what;
    }
}

TEST_F(PSDImport, ModeOpacityAndVisibilityOfEachLayer)
{
    TestPsd psd;
    // The bottom layer is opaque, so no paper is added and the indices below match this list.
    psd.layers = {Solid("bottom", 0xFF000000), Solid("half", 0xFF00FF00, 128, "scrn"),
                  Hidden(Solid("hidden", 0xFF0000FF, 255, "lum ")), Solid("odd", 0xFF00FF00, 255, "hMix")};
    ASSERT_EQ(Import(psd).outcome, 0);
    std::vector<PenolithPackageLayerEntry> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1].compositingMode, 2);
    EXPECT_NEAR(layers[1].opacity, 128.0f / 255.0f * 100.0, 1e-3); // about 50.196
    EXPECT_TRUE(layers[2].hidden);
    EXPECT_EQ(layers[2].compositingMode, 23);
    EXPECT_EQ(layers[3].compositingMode, 17);
    EXPECT_FALSE(layers[3].hidden);
}

// Groups are flattened into the stacking order; their layers take on the
// group's visibility and opacity, as other programs draw them.
TEST_F(PSDImport, GroupsAreFlattenedInStackingOrderWithTheirProperties)
{
    // In bottom-first order a group starts with its end marker, then come its members, and the
    // folder record with the group's settings comes last.
    TestLayer hidden = Hidden(TestLayer_Folder("hidden"));
    TestLayer half = TestLayer_Folder("half");
    half.opacity = 128;
    TestPsd psd; // bottom first: below, [hidden: in 1, in 2], [half: in 3], above
    // Nine records give five entries, as the two markers and two folders leave none of their own.
    psd.layers = {Solid("below", 0xFF000001),        TestLayer_End(), Solid("in 1", 0xFF000002, 200),
                  Solid("in 2", 0xFF000003, 100),    hidden,          TestLayer_End(),
                  Solid("in 3", 0xFF000005, 255),    half,            Solid("above", 0xFF000004, 50)};
    ASSERT_EQ(Import(psd).outcome, 0);
    std::vector<PenolithPackageLayerEntry> layers = Layers();
    ASSERT_EQ(layers.size(), 5u);
    // Dividing by 2.55 turns a byte into a percentage: 200 gives about 78.43. "in 3" is fully
    // opaque itself and takes 128 from its group, about 50.2, while the hidden group leaves the
    // opacities 200 and 100 of its members alone.
    const double opacities[] = {100.0, 200 / 2.55, 100 / 2.55, 128 / 2.55, 50 / 2.55};
    const bool hiddenLayers[] = {false, true, true, false, false};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(layers[i].opacity, opacities[i], 1e-3) << i;
        EXPECT_EQ(layers[i].hidden, hiddenLayers[i]) << i;
    }
}

TEST_F(PSDImport, AnEmptyLayerIsImportedHiddenWithoutAnImageAndCallsForAPaper)
{
    TestPsd psd;
    // Transparency (-1) and the three colours are all present, but each channel holds just its
    // two-byte compression code and no rows.
    TestLayer empty;
    empty.name = "empty";
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)})
        empty.channels.push_back(TestChannel{id, {0, 0}});
    psd.layers = {empty, Solid("top", 0xFF405060)};
    ASSERT_EQ(Import(psd).outcome, 0);
    std::vector<PenolithPackageLayerEntry> layers = Layers();
    // The order is paper, empty layer, top. The empty one still uses up number 1 although it has
    // no file, which is why the top layer is Layer~2.png.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_TRUE(layers[1].hidden);
    EXPECT_DOUBLE_EQ(layers[1].opacity, 0.0);
    EXPECT_EQ(layers[1].file, "");
    EXPECT_EQ(layers[2].file, "Layer~2.png");
}

TEST_F(PSDImport, AFileThatCannotBeReadGivesMinus1AndAnEmptyScratchFolder)
{
    // A correct signature and version, cut off before the rest of the header.
    ASSERT_TRUE(TestFile_Write(folder_ / "in.psd", {'8', 'B', 'P', 'S', 0, 1}));
    PSDImportParserResult result = PSDImportParser::synchronoulsyParseFile(folder_ / "in.psd", Package());
    EXPECT_EQ(result.outcome, -1);
    EXPECT_EQ(result.documentSize.width, 0);
    // The listing is also empty for a folder that does not exist, so this holds whether the
    // scratch folder was emptied or removed.
    EXPECT_TRUE(PackageTestFolder_Entries(PSDImportParser::scratchFolderPath()).empty());
    EXPECT_FALSE(std::filesystem::exists(Package()));

    // The parser alone reports the same failure through a zero size and a filled-in error.
    kit::Error error;
    kit::Size size = PSDFileParser::executeParsingAtPath(folder_ / "in.psd", folder_.Path(), &error);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(error.domain, "PSD Parser Error");
    EXPECT_NE(error.code, 0);
}

// A flat picture: no layer records, only the merged image. Without a
// fourth channel it is opaque and needs no paper; with one, the paper goes
// under its transparency.
TEST_F(PSDImport, APSDWithoutLayerRecordsOpensAsOneLayerOfItsMergedImage)
{
    struct Case {
        // Expected entries, counting the paper.
        uint16_t channels;
        size_t layers;
    } cases[] = {{3, 1}, {4, 2}};
    for (const Case& c : cases) {
        TestPsd psd;
        psd.channels = c.channels;
        PSDImportParserResult result = Import(psd);
        ASSERT_EQ(result.outcome, 0) << c.channels;
        EXPECT_EQ(result.documentSize.width, 4);
        std::vector<PenolithPackageLayerEntry> layers = Layers();
        ASSERT_EQ(layers.size(), c.layers) << c.channels;
        EXPECT_EQ(layers.back().file, "Layer~" + std::to_string(c.layers - 1) + ".png");
        EXPECT_FALSE(layers.back().hidden);
        EXPECT_DOUBLE_EQ(layers.back().opacity, 100.0);
    }
}

TEST_F(PSDImport, APSDWithoutLayersOrAMergedImageToTakeFailsWithMinus2AndWritesNoPackage)
{
    // Unlike the truncated file, this one can be parsed but yields nothing to import, hence -2
    // instead of -1.
    TestPsd psd;
    psd.channels = 1; // an RGB file whose merged image has no colour to take
    PSDImportParserResult result = Import(psd);
    EXPECT_EQ(result.outcome, -2);
    EXPECT_FALSE(std::filesystem::exists(Package()));
}

// Straight colour from the PSD to the package's layer file: the import
// holds it premultiplied in 8 bits on the way, which bounds the error by
// half a premultiplied level (127.5 / alpha straight levels, rounded: 1
// level from alpha 128 on); truncating lost up to twice that.
TEST_F(PSDImport, StraightColourReachesTheLayerFileWithinHalfAPremultipliedLevel)
{
    const uint32_t alphas[] = {16, 40, 64, 128, 200, 254};
    // One row of 256 pixels per alpha: red rises with the column, green falls and blue jumps in
    // steps of 7. For word i the row is i / 256 and the column i % 256, which the check below
    // relies on.
    std::vector<uint32_t> words;
    for (uint32_t a : alphas)
        for (uint32_t c = 0; c < 256; ++c)
            words.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7) % 256);
    TestPsd psd;
    psd.width = 256;
    psd.height = uint32_t(std::size(alphas));
    psd.layers = {TestLayer_Pixels("precise", 0, 0, psd.width, psd.height, words, TestRle)};
    ASSERT_EQ(Import(psd).outcome, 0);
    std::vector<PenolithPackageLayerEntry> layers = Layers();
    ASSERT_EQ(layers.size(), 2u); // a paper under the semi-transparent layer
    QImage file(QString::fromStdString(Package() + "/" + layers[1].file));
    ASSERT_FALSE(file.isNull());
    // This format fixes the byte order as red, green, blue, alpha with straight colour, whatever
    // format the file was loaded in.
    file = file.convertToFormat(QImage::Format_RGBA8888);
    int worst[256] = {};
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t a = words[i] >> 24;
        const uint8_t* pixel = file.constScanLine(int(i / 256)) + (i % 256) * 4;
        // Alpha is not changed by premultiplying, so it must match exactly.
        ASSERT_EQ(pixel[3], a);
        for (int channel = 0; channel < 3; ++channel) {
            // Channels 0, 1 and 2 shift by 16, 8 and 0 bits to pick red, green and blue.
            int original = int((words[i] >> (16 - 8 * channel)) & 0xFF);
            worst[a] = std::max(worst[a], std::abs(pixel[channel] - original));
        }
    }
    // The allowed error shrinks as alpha grows: 8 levels at alpha 16, 3 at 40, 2 at 64, and 1 from
    // 128 up.
    for (uint32_t a : alphas)
        EXPECT_LE(worst[a], int(std::floor(0.5 + 127.5 / a))) << "alpha " << a;
}

TEST_F(PSDImport, LayerListNamesThatAreEmptyOrLeaveTheFolderAreSkipped)
{
    std::string scratch = folder_ / "scratch";
    std::filesystem::create_directories(scratch);
    // A lone layer file outside the folder that a hostile name would reach.
    TestPsd one;
    one.layers = {Solid("x", 0xFF000000)};
    ASSERT_TRUE(TestFile_Write(folder_ / "one.psd", TestPsd_Bytes(one)));
    ASSERT_TRUE(PSDFileParser::synchronouslyParseFile(folder_ / "one.psd", scratch));
    // With a real image and property file there, "../outside" would resolve to a usable layer.
    // Otherwise it could drop out merely because nothing was found.
    std::filesystem::copy_file(scratch + "/Layer 0.png", folder_ / "outside.png");
    std::filesystem::copy_file(scratch + "/Layer 0.png.plist", folder_ / "outside.png.plist");

    // Names carry no extension. Of the four, just "Layer 0" is usable.
    foundation::Ref<foundation::Array> names = foundation::Array::Make();
    for (const char* name : {"", "../outside", "Layer 0", ""})
        names->AddObject(foundation::String::Make(name).Get());
    std::string error;
    ASSERT_TRUE(foundation::PropertyList_WriteXMLFile(names.Get(), (scratch + "/layers.plist").c_str(), &error));

    std::vector<const kit::Error*> seen;
    bool completed = false;
    ASSERT_TRUE(PSDImportParser::makePenolithDocument(PSDParseResult{kit::Size{4, 4}}, scratch, Package(),
                                                      [&](const kit::Error* e) {
                                                          completed = true;
                                                          EXPECT_EQ(e, nullptr);
                                                      }));
    // Checked straight after the call, so the completion must have run before it returned.
    EXPECT_TRUE(completed);
    // "Layer 0" is opaque and covers the canvas, so no paper adds to the count.
    EXPECT_EQ(Layers().size(), 1u);
}

// Names match exactly, including case: "multiply" falls back to 0 like an unknown or empty name.
// Dissolve shares 0 with Normal, and no name here gives 5 or 6.
TEST(PSDImportParser, BlendModeNames)
{
    struct Case {
        const char* name;
        int mode;
    } cases[] = {
        {"Normal", 0},      {"Multiply", 1},    {"Screen", 2},       {"Lighten", 3},    {"Darken", 4},
        {"Dissolve", 0},    {"ColorBurn", 7},   {"LinearBurn", 8},   {"ColorDodge", 9}, {"LinearDodge", 10},
        {"Overlay", 11},    {"SoftLight", 12},  {"HardLight", 13},   {"VividLight", 14}, {"LinearLight", 15},
        {"PinLight", 16},   {"Hardmix", 17},    {"Difference", 18},  {"Exclusion", 19}, {"Hue", 20},
        {"Saturation", 21}, {"Color", 22},      {"Luminosity", 23},  {"unknown", 0},    {"", 0},
        {"multiply", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PSDImportParser::compositingModeForBlendName(c.name), c.mode) << c.name;
}
