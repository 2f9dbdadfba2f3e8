/*
 * Runs the import from PSD bytes to exported files. A test describes its layers in a TestPsd,
 * Parse writes that to a temporary file and reads it into a Document, and Export writes the PNGs
 * while a recorder keeps the property lists in memory. PSD records come bottom first, but the tree
 * and the layer numbers go top first, so the layer tables here read backwards from the expected
 * results. Later tests pass hand-built images to parse_image, or use the default XML output and
 * read the files back.
 */
#include "psdparser/PsdTestFile.h"
#include "psdparser/RecordingPropertyListOutput.h"
#include "psdparser/parser/Layer.h"
#include "psdparser/parser/LayerList.h"
#include "psdparser/parser/PngFile.h"
#include "psdparser/parser/PsdParser.h"
#include "psdparser/parser/XMLPropertyListOutput.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

using namespace psdparser;
namespace fs = std::filesystem;

namespace {

// RecordProgress is a free function and has no object to store into, so the fractions go to this
// variable. SetUp clears it, or values from one test would leak into the next.
std::vector<float> progress_seen;
void RecordProgress(float fraction) { progress_seen.push_back(fraction); }

class PsdParserTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = TestFolder_Make("psd-parser-");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // empty folder path.
        ASSERT_FALSE(folder_.empty());
        progress_seen.clear();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the same input.psd each time, so a second call in one test replaces the first file.
    // The parser is gone when this returns, and the Document must be usable without it.
    std::unique_ptr<Document> Parse(const TestPsd& psd, int* status)
    {
        std::string path = folder_ + "/input.psd";
        EXPECT_TRUE(TestFile_Write(path, TestPsd_Bytes(psd)));
        PsdParser parser(path.c_str());
        return parser.parse(status);
    }

    // Makes the output folder first, then sets the recorder and the progress callback before
    // exporting. The recorder takes the place of the XML output, so no .plist files appear on disk
    // and FilesBelow lists just PNGs and folders.
    std::string Export(Document* document)
    {
        std::string out = folder_ + "/psd_parse_results";
        fs::create_directory(out);
        document->set_property_list_output(&plists_);
        document->set_progress_callback(RecordProgress);
        document->export_layers(out);
        return out;
    }

    // Names of the tree as text: "A, Sky[B, C], D".
    static std::string Shape(LayerGroup* group)
    {
        // The recursion walks the child group, which has its own position, so the outer loop can
        // go on with next_child afterwards.
        std::string text;
        for (Record* child = group->first_child(); child; child = group->next_child()) {
            if (!text.empty())
                text += ", ";
            text += child->name();
            if (child->is_group())
                text += "[" + Shape(static_cast<LayerGroup*>(child)) + "]";
        }
        return text;
    }

    // Paths are relative to root and folders end in a slash, so an empty folder shows up too. The
    // set makes the order in which the file system lists them irrelevant.
    std::set<std::string> FilesBelow(const std::string& root)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files.insert(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
        return files;
    }

    std::string folder_;
    // Export hands the address of this recorder to the document, and tests look up the results by
    // full path after the export.
    RecordingPropertyListOutput plists_;
};

// word is one 0xAARRGGBB pixel repeated over the whole layer. The width is widened to size_t
// before multiplying, so the product is not cut to 32 bits.
TestLayer Solid(const std::string& name, uint32_t word, int32_t left = 0, int32_t top = 0, uint32_t w = 2,
                uint32_t h = 2)
{
    return TestLayer_Pixels(name, left, top, w, h, std::vector<uint32_t>(size_t(w) * h, word), TestRle);
}

TestPsd SkyExample()
{
    TestPsd psd;  // bottom first: D, end marker, C, B, folder Sky, A
    psd.layers = {Solid("D", 0xFF000040), TestLayer_End(), Solid("C", 0xFF003000), Solid("B", 0xFF200000),
                  TestLayer_Folder("Sky"), Solid("A", 0x80FF6400)};
    return psd;
}

} // namespace

TEST_F(PsdParserTest, SkyExampleTreeFilesNamesListAndProgress)
{
    int status = -1;
    std::unique_ptr<Document> document = Parse(SkyExample(), &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(document);
    // Read from the top: A, folder Sky, B, C, end marker, D. The marker closes Sky before D, so D
    // lands beside the group and not in it.
    EXPECT_EQ(Shape(document.get()), "A, Sky[B, C], D");
    EXPECT_EQ(document->width(), 4);
    EXPECT_STREQ(document->name(), (folder_ + "/input.psd").c_str());

    std::string out = Export(document.get());
    // The numbers run on through the tree and do not start again inside Sky, so a layer's number
    // is unique across folders.
    EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"Layer 0.png", "Sky/", "Sky/Layer 1.png", "Sky/Layer 2.png",
                                                       "Layer 3.png"}));
    EXPECT_EQ(document->layer_names(),
              (std::vector<std::string>{"Layer 0", "Sky/Layer 1", "Sky/Layer 2", "Layer 3"}));
    // Four layers make steps of a quarter, and the folder adds no step. Quarters are exact in
    // binary, so comparing floats for equality works here.
    EXPECT_EQ(progress_seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(plists_.order_, (std::vector<std::string>{out + "/Layer 0.png.plist", out + "/Sky/Layer 1.png.plist",
                                                        out + "/Sky/Layer 2.png.plist", out + "/Layer 3.png.plist"}));

    // The written list is bottom first, the reverse of layer_names.
    ASSERT_TRUE(LayerList_Write(&plists_, out, document->layer_names()));
    EXPECT_EQ(plists_.arrays_[out + "/layers.plist"],
              (std::vector<std::string>{"Layer 3", "Sky/Layer 2", "Sky/Layer 1", "Layer 0"}));

    // A's pixel on a 4 x 4 canvas with the rest transparent. The bitmap holds
    // it premultiplied (128, 50, 0, 128); PNG stores straight alpha, so the
    // file gives back A's own colour, as the engine premultiplies on loading.
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(PngFile_ReadRGBA(out + "/Layer 0.png", &w, &h, &pixels));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 4u);
    // The way back from the premultiplied 50 is 50 x 255 / 128 = 99.6, which rounds to the
    // original 100.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{255, 100, 0, 128}));
    // Bytes 8 to 11 are the pixel at x 2 in the top row, the first one to the right of the 2-wide
    // layer.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 8, pixels.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    const LayerProperties& a = plists_.properties_[out + "/Layer 0.png.plist"];
    EXPECT_FALSE(a.plain);
    EXPECT_EQ(a.blend_mode, "Normal");
    EXPECT_EQ(a.opacity, 255);
    EXPECT_EQ(a.visible, 1);
    // Layer 3 is D, whose alpha is 0xFF throughout.
    EXPECT_TRUE(plists_.properties_[out + "/Layer 3.png.plist"].plain);
}

TEST_F(PsdParserTest, EndMarkerAtTopLevelIsSkipped)
{
    TestPsd psd;  // bottom first: below, a stray marker (any name), above
    // No folder is open when either marker is met, so there is nothing to close, and the layers
    // around them stay at the top level in order.
    psd.layers = {Solid("below", 0xFF000001), TestLayer_End(), Solid("middle", 0xFF000002),
                  TestLayer_End("stray"), Solid("above", 0xFF000003)};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Shape(document.get()), "above, middle, below");
}

TEST_F(PsdParserTest, AnyEndMarkerClosesAGroupAndAFolderWithoutEndTakesTheRest)
{
    TestPsd closed;
    // The marker's name plays no part in closing G; its type does.
    closed.layers = {Solid("after", 1), TestLayer_End("some other name"), Solid("inside", 2),
                     TestLayer_Folder("G")};
    int status = -1;
    EXPECT_EQ(Shape(Parse(closed, &status).get()), "G[inside], after");

    TestPsd open;
    // With no marker, G stays open to the end of the file and takes in "last" as well as "inside".
    open.layers = {Solid("last", 1), Solid("inside", 2), TestLayer_Folder("G"), Solid("top", 3)};
    EXPECT_EQ(Shape(Parse(open, &status).get()), "top, G[inside, last]");
    EXPECT_EQ(status, 0);
}

TEST_F(PsdParserTest, NestedGroupsExportIntoNestedFolders)
{
    TestPsd psd;  // [top, Outer[Inner[deep], mid, Empty[]], bottom]
    // From the top: top, Outer, Inner, deep, end, mid, Empty, end, end, bottom. A marker closes
    // the innermost open group, so the two in a row close Empty and then Outer.
    psd.layers = {Solid("bottom", 1), TestLayer_End(), TestLayer_End(), TestLayer_Folder("Empty"),
                  Solid("mid", 2), TestLayer_End(), Solid("deep", 3), TestLayer_Folder("Inner"),
                  TestLayer_Folder("Outer"), Solid("top", 4)};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Shape(document.get()), "top, Outer[Inner[deep], mid, Empty[]], bottom");
    std::string out = Export(document.get());
    EXPECT_EQ(document->layer_names(),
              (std::vector<std::string>{"Layer 0", "Outer/Inner/Layer 1", "Outer/Layer 2", "Layer 3"}));
    // Empty is in the tree but leaves no folder on disk, as it has no layer to write.
    EXPECT_EQ(FilesBelow(out),
              (std::set<std::string>{"Layer 0.png", "Outer/", "Outer/Inner/", "Outer/Inner/Layer 1.png",
                                     "Outer/Layer 2.png", "Layer 3.png"}));
}

TEST_F(PsdParserTest, HostileGroupNamesStayInsideTheOutputFolder)
{
    TestPsd psd;
    // From the top the groups are "..", "a/b" and the empty name, with one layer in each. They
    // become __, a_b and Group.
    psd.layers = {TestLayer_End(), Solid("c", 3), TestLayer_Folder(""),  TestLayer_End(), Solid("b", 2),
                  TestLayer_Folder("a/b"), TestLayer_End(), Solid("a", 1), TestLayer_Folder("..")};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    ASSERT_EQ(status, 0);
    std::string out = Export(document.get());
    EXPECT_EQ(document->layer_names(), (std::vector<std::string>{"__/Layer 0", "a_b/Layer 1", "Group/Layer 2"}));
    // Nothing was written beside the output folder.
    EXPECT_EQ(FilesBelow(folder_), (std::set<std::string>{"input.psd", "psd_parse_results/",
                                                          "psd_parse_results/__/", "psd_parse_results/__/Layer 0.png",
                                                          "psd_parse_results/a_b/", "psd_parse_results/a_b/Layer 1.png",
                                                          "psd_parse_results/Group/",
                                                          "psd_parse_results/Group/Layer 2.png"}));
}

TEST_F(PsdParserTest, LayerClippedAtNegativeOffset)
{
    TestPsd psd;
    psd.width = psd.height = 100;
    // Ten columns starting at -5 cover -5 to 4, so columns 0 to 4 remain on the canvas. The rows 2
    // to 11 fit completely.
    psd.layers = {Solid("block", 0xFF10E020, -5, 2, 10, 10)};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    std::string out = Export(document.get());
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(PngFile_ReadRGBA(out + "/Layer 0.png", &w, &h, &pixels));
    ASSERT_EQ(w * h * 4, pixels.size());
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            bool inside = x <= 4 && y >= 2 && y <= 11;
            // Byte 3 of a pixel is alpha and byte 1 is green. Checking alpha over the whole canvas
            // also catches a block that is shifted or wraps into the next row.
            EXPECT_EQ(pixels[(y * w + x) * 4 + 3], inside ? 255 : 0) << x << "," << y;
            if (inside) {
                EXPECT_EQ(pixels[(y * w + x) * 4 + 1], 0xE0);
            }
        }
    }
    // The property list keeps the layer's own position and size, not the clipped part: x stays -5
    // and the width 10.
    const LayerProperties& p = plists_.properties_[out + "/Layer 0.png.plist"];
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.width, 10);
    EXPECT_EQ(p.height, 10);
}

TEST_F(PsdParserTest, LayersWhollyOffTheCanvasOrEmpty)
{
    TestPsd psd;
    TestLayer empty;
    empty.name = "empty";
    // In the PSD format channel -1 is transparency and 0 to 2 are red, green and blue. The
    // channels carry two bytes and no pixels.
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)})
        empty.channels.push_back(TestChannel{id, {0, 0}});
    // "left" covers columns -3 to -1 and so ends right beside the canvas, the tightest case for
    // the clipping. "far" is outside in both directions. From the top they are Layer 0 and Layer
    // 2, with the empty one between.
    psd.layers = {Solid("far", 0xFFFFFFFF, 1000, -1000, 3, 3), empty, Solid("left", 0xFFFFFFFF, -3, 0, 3, 3)};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    std::string out = Export(document.get());
    // The empty layer keeps its number and its name entry but has no PNG.
    EXPECT_EQ(document->layer_names(), (std::vector<std::string>{"Layer 0", "Layer 1", "Layer 2"}));
    // A layer that has pixels gets a PNG even when none of them reach the canvas; the file is then
    // fully transparent.
    EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"Layer 0.png", "Layer 2.png"}));
    EXPECT_TRUE(plists_.properties_.count(out + "/Layer 1.png.plist"));
    // With no pixels there is none below full alpha, so an empty layer counts as plain.
    EXPECT_TRUE(plists_.properties_[out + "/Layer 1.png.plist"].plain);
    for (const char* name : {"/Layer 0.png", "/Layer 2.png"}) {
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(PngFile_ReadRGBA(out + name, &w, &h, &pixels));
        EXPECT_EQ(pixels, std::vector<uint8_t>(4 * 4 * 4, 0)) << name;
    }
}

TEST_F(PsdParserTest, PropertyListValues)
{
    TestPsd psd;
    TestLayer named = Solid("named", 0xFFFFFFFF);
    named.unicode = {'S', 'k', 'y', 0x00E9};
    // The key is four bytes without a terminator, hence memcpy. "pass" is the pass-through key and
    // comes out as "Normal" in the property list.
    std::memcpy(named.key, "pass", 4);
    named.opacity = 77;
    named.flags = 3;  // locked and hidden
    TestLayer broken = Solid("broken", 0xFEFFFFFF);
    broken.unicode = {0xD800};  // an unpaired surrogate does not decode
    // The space at the end belongs to the four-byte key.
    std::memcpy(broken.key, "mul ", 4);
    // The last entry is the top one, so plain is Layer 0, named is Layer 1 and broken is Layer 2.
    psd.layers = {broken, named, Solid("plain", 0xFF000000)};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    std::string out = Export(document.get());
    const LayerProperties& plain = plists_.properties_[out + "/Layer 0.png.plist"];
    const LayerProperties& n = plists_.properties_[out + "/Layer 1.png.plist"];
    const LayerProperties& b = plists_.properties_[out + "/Layer 2.png.plist"];
    // A layer without a Unicode name still has the entry, as an empty string. has_unicode_name is
    // false just for the name that cannot be decoded, so the two cases can be told apart.
    EXPECT_TRUE(plain.has_unicode_name);
    EXPECT_EQ(plain.unicode_name, "");
    EXPECT_EQ(n.unicode_name, "Sky\xc3\xa9");
    EXPECT_EQ(n.blend_mode, "Normal");
    EXPECT_EQ(n.opacity, 77);
    // Flags 3 sets the two lowest bits: 1 protects transparency and 2 hides the layer, so visible
    // is 0.
    EXPECT_EQ(n.transparency_protected, 1);
    EXPECT_EQ(n.visible, 0);
    // Being hidden does not matter for the flag: the pixels are opaque.
    EXPECT_TRUE(n.plain);
    EXPECT_FALSE(b.has_unicode_name);
    EXPECT_EQ(b.blend_mode, "Multiply");
    EXPECT_FALSE(b.plain);  // one alpha of 254 is enough
}

TEST_F(PsdParserTest, UnreadableFileGivesNullAndItsStatus)
{
    std::string path = folder_ + "/garbage.psd";
    ASSERT_TRUE(TestFile_Write(path, {'n', 'o', 'p', 'e', 0, 0, 0, 0}));
    PsdParser parser(path.c_str());
    // Starting from 0, the success value, shows that a failed parse overwrites the status. The
    // second parse must then replace the first one's code.
    int status = 0;
    EXPECT_EQ(parser.parse(&status), nullptr);
    EXPECT_EQ(status, PsdStatusBadSignature);
    PsdParser missing((folder_ + "/missing.psd").c_str());
    EXPECT_EQ(missing.parse(&status), nullptr);
    EXPECT_EQ(status, PsdStatusFileUnreadable);
}

TEST_F(PsdParserTest, ImagesTheReaderWouldRefuseAreCheckedAgain)
{
    // parse_image takes images built by other code: the parser holds them to the same caps.
    PsdImage image;
    image.width = 4;
    image.height = 4;
    // Each pass puts an end marker at the bottom and a folder on top. The result is nine folders
    // opened one inside the other and closed in turn, well formed but deeper than the cap allows.
    for (int i = 0; i < 9; ++i) {
        PsdLayerRecord end;
        end.type = PsdLayerTypeSectionEnd;
        image.layers.insert(image.layers.begin(), end);
        PsdLayerRecord folder;
        folder.type = PsdLayerTypeFolder;
        folder.name = "g";
        image.layers.push_back(folder);
    }
    // The name opens no file here, because parse_image takes its layers from the image it is
    // given. The same parser serves the four images, so a refused one must not spoil the next.
    PsdParser parser("memory");
    int status = 0;
    EXPECT_EQ(parser.parse_image(image, &status), nullptr);
    EXPECT_EQ(status, PsdStatusTooDeeplyNested);

    PsdImage wide;
    // One past 30000, the longest side the PSD format allows. The height of 1 keeps the area tiny,
    // so it is the side length that gets the image refused.
    wide.width = 30001;
    wide.height = 1;
    EXPECT_EQ(parser.parse_image(wide, &status), nullptr);
    EXPECT_EQ(status, PsdStatusTooLarge);

    PsdImage negative;
    negative.width = negative.height = 4;
    PsdLayerRecord backwards;
    // A negative size could turn into a huge count once converted to unsigned, so it has to be
    // refused before any pixel arithmetic.
    backwards.width = -3;
    backwards.height = 2;
    negative.layers.push_back(backwards);
    EXPECT_EQ(parser.parse_image(negative, &status), nullptr);
    EXPECT_EQ(status, PsdStatusMalformed);

    // A record whose pixels do not match its size keeps no pixels.
    PsdImage short_pixels;
    short_pixels.width = short_pixels.height = 4;
    PsdLayerRecord layer;
    layer.width = 3;
    layer.height = 3;
    // 3 x 3 needs nine words and there are four. Copying by the stated size would read past the
    // end of the vector.
    layer.image_data.assign(4, 0xFFFFFFFF);
    short_pixels.layers.push_back(layer);
    std::unique_ptr<Document> document = parser.parse_image(short_pixels, &status);
    // Unlike the images above, this one is accepted: the layer stays in the tree and just its
    // pixels are dropped.
    ASSERT_TRUE(document);
    Layer* leaf = static_cast<Layer*>(document->first_child());
    EXPECT_EQ(leaf->pixel_count(), 0u);
    EXPECT_EQ(leaf->image_data(), nullptr);
}

TEST_F(PsdParserTest, PropertyListFilesReadBackWithTheirTypes)
{
    TestPsd psd = SkyExample();
    psd.layers[5].unicode = {'A', 0x00E9};  // the top layer, A
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    ASSERT_EQ(status, 0);
    std::string out = folder_ + "/psd_parse_results";
    fs::create_directory(out);
    document->export_layers(out);  // the default output: XML property list files
    ASSERT_TRUE(LayerList_Write(XMLPropertyListOutput_Shared(), out, document->layer_names()));

    std::string error;
    // root holds the parsed tree, and dictionary points into it. The checks on dictionary
    // therefore come before root is assigned the next file.
    foundation::Ref<foundation::Object> root =
        foundation::PropertyList_ReadFile((out + "/Layer 0.png.plist").c_str(), &error);
    auto* dictionary = foundation::As<foundation::Dictionary>(root.Get());
    ASSERT_NE(dictionary, nullptr) << error;
    // Reports a missing key or a wrong type by name and returns -1, which matches none of the
    // expected values. EXPECT is used because gtest's ASSERT macros return without a value and
    // would not compile in a lambda that returns a number.
    auto integer = [&](const char* key) -> long long {
        auto* number = foundation::As<foundation::Number>(dictionary->ObjectForKey(key));
        EXPECT_TRUE(number && number->IsInteger()) << key;
        return number ? number->LongLongValue() : -1;
    };
    EXPECT_EQ(integer("x"), 0);
    EXPECT_EQ(integer("y"), 0);
    EXPECT_EQ(integer("width"), 2);
    EXPECT_EQ(integer("height"), 2);
    EXPECT_EQ(integer("opacity"), 255);
    EXPECT_EQ(integer("transparency protected"), 0);
    EXPECT_EQ(integer("visible"), 1);
    // The flag must come back as a boolean, not as an integer 0 or 1 like "visible".
    auto* plain = foundation::As<foundation::Number>(dictionary->ObjectForKey("plain"));
    ASSERT_TRUE(plain && plain->IsBool());
    EXPECT_FALSE(plain->BoolValue());
    auto* blend = foundation::As<foundation::String>(dictionary->ObjectForKey("blend mode"));
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->View(), "Normal");
    auto* name = foundation::As<foundation::String>(dictionary->ObjectForKey("unicode name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->View(), "A\xc3\xa9");
    // Seven integers, "plain", "blend mode" and "unicode name" make ten. The count catches an
    // extra key that the lookups above would not notice.
    EXPECT_EQ(dictionary->Count(), 10u);

    root = foundation::PropertyList_ReadFile((out + "/layers.plist").c_str(), &error);
    // The list file has an array at its root where the layer files have a dictionary.
    auto* list = foundation::As<foundation::Array>(root.Get());
    ASSERT_NE(list, nullptr) << error;
    std::vector<std::string> names;
    for (size_t i = 0; i < list->Count(); ++i)
        names.emplace_back(foundation::As<foundation::String>(list->ObjectAtIndex(i))->View());
    EXPECT_EQ(names, (std::vector<std::string>{"Layer 3", "Sky/Layer 2", "Sky/Layer 1", "Layer 0"}));
}

TEST(LayerList, NamesThatAreNotUtf8BecomeEmpty)
{
    // The bad name turns into an empty string and is not removed, so the entries around it keep
    // their positions. The order is reversed here as in the written list.
    EXPECT_EQ(LayerList_FromLayerNames({"Layer 0", "bad\xff/Layer 1", "Layer 2"}),
              (std::vector<std::string>{"Layer 2", "", "Layer 0"}));
}

// Names with control characters are valid UTF-8 but XML cannot carry them: one
// such name must cost neither the layer's property list nor layers.plist.
TEST_F(PsdParserTest, ControlCharactersInNamesKeepEveryFileWritable)
{
    TestPsd psd;  // bottom first: end marker, B, folder "Sk\x01y", A
    psd.layers = {TestLayer_End(), Solid("B", 0xFF200000), TestLayer_Folder("Sk\x01y"), Solid("A", 0xFF00FF00)};
    // Index 3 is A, the top layer. U+0001 and U+FFFE can both be encoded in UTF-8, but XML 1.0
    // allows neither.
    psd.layers[3].unicode = {'A', 0x0001, 0xFFFE};
    int status = -1;
    std::unique_ptr<Document> document = Parse(psd, &status);
    ASSERT_EQ(status, 0);
    std::string out = folder_ + "/psd_parse_results";
    fs::create_directory(out);
    // No recorder is set, so this writes real XML files, which is where such characters would make
    // trouble.
    document->export_layers(out);
    // The control character in the group name is already an underscore in the folder name, so the
    // entry can go into layers.plist as it is.
    EXPECT_EQ(document->layer_names(), (std::vector<std::string>{"Layer 0", "Sk_y/Layer 1"}));
    ASSERT_TRUE(LayerList_Write(XMLPropertyListOutput_Shared(), out, document->layer_names()));

    std::string error;
    foundation::Ref<foundation::Object> root =
        foundation::PropertyList_ReadFile((out + "/Layer 0.png.plist").c_str(), &error);
    auto* dictionary = foundation::As<foundation::Dictionary>(root.Get());
    ASSERT_NE(dictionary, nullptr) << error;
    // Finding another key shows that the file was written and parses, and that just the one name
    // was dropped.
    EXPECT_NE(dictionary->ObjectForKey("blend mode"), nullptr);
    EXPECT_EQ(dictionary->ObjectForKey("unicode name"), nullptr);  // left out, as an undecodable name
    root = foundation::PropertyList_ReadFile((out + "/layers.plist").c_str(), &error);
    auto* list = foundation::As<foundation::Array>(root.Get());
    ASSERT_NE(list, nullptr) << error;
    // Both layers must still be listed, the one inside the renamed folder too.
    EXPECT_EQ(list->Count(), 2u);
}
