/*
 * Checks the tree that an import builds, and the helpers that turn its nodes into files. Layers
 * and groups are handed to a parent, which then owns them, and a group is walked with first_child
 * followed by next_child. The remaining tests cover plain functions: blend mode names, output
 * paths, folder names made from group names, and premultiplying pixels. Most use tables of input
 * and expected result, so a new rule usually means a new row.
 */
#include "psdparser/parser/Document.h"
#include "psdparser/parser/FilePath.h"
#include "psdparser/parser/Layer.h"
#include "psdparser/parser/LayerGroup.h"

#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace psdparser;

TEST(LayerTree, BlendModeNames)
{
    // 0 and 23 share the name Normal. 24 and -1 lie just outside the known range and must give
    // "unknown" instead of reading past a table.
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Normal"}, {23, "Normal"}, {16, "Hardmix"}, {3, "Multiply"}, {7, "Screen"},
                 {22, "Luminosity"}, {24, "unknown"}, {-1, "unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(BlendMode_Name(c.index), c.name) << c.index;
}

TEST(LayerTree, NodesKeepTheirOwnNameCopies)
{
    char name[] = "original";
    Layer layer(name, 0, 0, 0, 0);
    // Both words have 8 letters, so the new text and its terminator fit the array exactly.
    // Overwriting the caller's buffer shows whether the layer kept a pointer to it.
    std::strcpy(name, "changed!");
    EXPECT_STREQ(layer.name(), "original");
    layer.set_name("renamed");
    EXPECT_STREQ(layer.name(), "renamed");
    LayerGroup unnamed;
    EXPECT_EQ(unnamed.name(), nullptr);
    EXPECT_FALSE(layer.is_group());
    EXPECT_TRUE(unnamed.is_group());

    uint16_t units[2] = {0x4100, 0x4200};
    layer.set_unicode_name(units, 2);
    units[0] = 0;
    ASSERT_EQ(layer.unicode_name_length(), 2);
    EXPECT_EQ(layer.unicode_name()[0], 0x4100);
    // Null with length 0 takes the name away again, and the getter then returns null.
    layer.set_unicode_name(nullptr, 0);
    EXPECT_EQ(layer.unicode_name(), nullptr);
}

TEST(LayerTree, ChildWalk)
{
    LayerGroup empty("empty");
    // The group itself remembers where the walk stands, as next_child takes no argument.
    // first_child starts the walk over, so two walks of the same group at once would disturb each
    // other.
    EXPECT_EQ(empty.first_child(), nullptr);
    EXPECT_FALSE(empty.has_next_child());

    LayerGroup one("one");
    one.add_child(std::make_unique<Layer>("a", 0, 0, 1, 1));
    ASSERT_NE(one.first_child(), nullptr);
    EXPECT_FALSE(one.has_next_child());
    EXPECT_EQ(one.next_child(), nullptr);

    LayerGroup three("three");
    for (const char* name : {"x", "y", "z"})
        three.add_child(std::make_unique<Layer>(name, 0, 0, 0, 0));
    std::string order;
    for (Record* child = three.first_child(); child; child = three.next_child())
        order += child->name();
    EXPECT_EQ(order, "xyz");
    EXPECT_EQ(three.child_count(), 3u);
}

TEST(LayerTree, DocumentOwnsTheWholeTree)
{
    // Under the sanitizers a leak or double free here fails the run.
    ConsoleLogCapture log;
    auto document = std::make_unique<Document>("file.psd", 10, 20);
    EXPECT_EQ(log.Count("width 10 height 20\n"), 1);
    auto group = std::make_unique<LayerGroup>("group");
    for (int i = 0; i < 2; ++i) {
        auto layer = std::make_unique<Layer>("pixels", 0, 0, 2, 2);
        uint32_t pixels[4] = {1, 2, 3, 4};
        // The size is in bytes, not pixels: 16 bytes make the pixel_count of 4 below.
        layer->set_image_data(pixels, sizeof pixels);
        EXPECT_EQ(layer->pixel_count(), 4u);
        group->add_child(std::move(layer));
    }
    document->add_child(std::move(group));
    // The tree holds a group and two layers, and the count is 2: groups are passed through but not
    // counted.
    EXPECT_EQ(Document::count_layers(document.get()), 2);
    EXPECT_EQ(document->width(), 10);
    EXPECT_EQ(document->height(), 20);
    document.reset();
}

TEST(LayerTree, FilePathInFolder)
{
    // A trailing slash on the folder is not doubled, and just the last extension is replaced:
    // name.x.y becomes name.x.png. Directories in the name are dropped at the last slash. A
    // backslash cuts too, but not when the name has a slash, so a/b\c keeps b\c.
    const struct {
        const char* folder;
        const char* name;
        const char* extension;
        const char* path;
    } cases[] = {
        {"/out", "Layer 3", "png", "/out/Layer 3.png"},
        {"/out/", "Layer 3", "png", "/out/Layer 3.png"},
        {"/out", "a/b/name.tiff", "png", "/out/name.png"},
        {"/out", "dir\\name.x.y", "png", "/out/name.x.png"},
        {"/out", "a/b\\c", "plist", "/out/b\\c.plist"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_path_in_folder(c.folder, c.name, c.extension), c.path);
}

TEST(LayerTree, GroupFolderNamesStayInsideTheirParent)
{
    // Bad bytes are replaced one for one: U+FFFE takes three bytes and gives three underscores. A
    // name ending in .png or .plist gets an underscore added, so a group folder cannot take the
    // path of an exported file such as Layer 3.png.
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Sky", "Sky"},
        {"Ciel étoilé", "Ciel étoilé"},
        {"..", "__"},
        {".", "_"},
        {"", "Group"},
        {nullptr, "Group"},
        {"a/b", "a_b"},
        {"../../etc", ".._.._etc"},
        {"bad\xff\xfe", "bad__"},
        {"\xc3", "_"},
        {"layers.plist", "layers.plist_"},
        {"Layer 3.png", "Layer 3.png_"},
        {"Layer 3.png.plist", "Layer 3.png.plist_"},
        {"notes.pngx", "notes.pngx"},
        {"tab\there\x01\x7f", "tab\there_\x7f"},
        {"a\xef\xbf\xbe", "a___"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderName_FromGroupName(c.name), c.folder) << (c.name ? c.name : "(null)");
    std::string long_name(300, 'x');
    long_name += "é";
    EXPECT_EQ(FolderName_FromGroupName(long_name.c_str()).size(), 255u);
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "é";  // 2 bytes each: the cut must not split one
    // 200 accents are 400 bytes. A cut at 255 would leave half of the 128th, so the name stops
    // after 127 whole ones, at 254 bytes.
    std::string cut = FolderName_FromGroupName(accents.c_str());
    EXPECT_EQ(cut.size(), 254u);
}

TEST(LayerTree, PremultiplyRoundsToTheNearestLevel)
{
    // 100 x 128 / 255 = 50.2, 1 x 128 / 255 = 0.502, 127 x 2 / 255 = 0.996,
    // 191 x 4 / 255 = 2.996.
    uint32_t pixels[5] = {0x80FF6400, 0xFF112233, 0x00FFFFFF, 0x80010101, 0x027F7F7F};
    // The result tells whether all the pixels were opaque. One opaque pixel among these four is
    // not enough.
    EXPECT_FALSE(Pixels_Premultiply(pixels, 4));
    EXPECT_FALSE(Pixels_Premultiply(pixels + 4, 1));
    // The words go in as 0xAARRGGBB and come out as bytes in the order R, G, B, A, so the call
    // reorders as well as scales. 0x80FF6400 becomes 128, 50, 0, 128.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 20),
              (std::vector<uint8_t>{128, 50, 0, 128, 0x11, 0x22, 0x33, 255, 0, 0, 0, 0, 1, 1, 1, 128, 1, 1, 1, 2}));
    // Against the exact formula, for every colour and alpha.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c < 256; ++c) {
            uint32_t pixel = a << 24 | c << 16 | c << 8 | c;
            Pixels_Premultiply(&pixel, 1);
            uint32_t expected = a == 255 ? c : uint32_t(std::lround(double(c) * a / 255.0));
            // ASSERT stops at the first wrong pair; EXPECT could report up to 65536 of them.
            ASSERT_EQ(reinterpret_cast<const uint8_t*>(&pixel)[0], expected) << "c " << c << " a " << a;
        }
    }
    uint32_t opaque[2] = {0xFF000000, 0xFFFFFFFF};
    EXPECT_TRUE(Pixels_Premultiply(opaque, 2));
    // With no pixels there is none that is not opaque, so the answer is true, and the null pointer
    // must not be read.
    EXPECT_TRUE(Pixels_Premultiply(nullptr, 0));
}
