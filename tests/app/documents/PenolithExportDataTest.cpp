// The bytes of the flat image, TIFF, layered PSD and layer-folder exports.
#include "documents/PenolithFlatImageData.h"
#include "documents/PenolithLayerFolder.h"
#include "documents/PenolithPSDData.h"
#include "documents/PenolithTIFFData.h"

#include "PackageTestFolder.h"

#include "psdparser/reader/PsdImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// A w x h image, premultiplied: opaque red left half, half-transparent
// green (premultiplied 0, 128, 0, 128) right half.
foundation::Ref<kit::Image> TestImage(int w, int h)
{
    // The bytes of this format lie in memory as red, green, blue, alpha, so they can be written
    // through a plain pointer.
    QImage pixels(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = pixels.scanLine(y) + 4 * x;
            if (x < w / 2) {
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            } else {
                // Straight, this is full green: 128 * 255 / 128 = 255. The TIFF and PSD checks
                // expect that value after the alpha is divided out.
                p[0] = 0, p[1] = 128, p[2] = 0, p[3] = 128;
            }
        }
    return kit::Image::Make(pixels);
}

// The explicit length keeps zero bytes inside the data. Null gives an empty string, so a failed
// encoding shows up as a mismatch.
std::string Bytes(const foundation::Data* data)
{
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

// Little-endian, low byte first. The casts to uint8_t matter because a signed char of 0xFF would
// otherwise widen to 0xFFFFFFFF and spoil the upper bits.
uint32_t Get16(const std::string& b, size_t at)
{
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}

uint32_t Get32(const std::string& b, size_t at)
{
    return Get16(b, at) | Get16(b, at + 2) << 16;
}

// A reader of the few tags our TIFF writer uses, for checking its output
// (the toolkit here has no TIFF reader).
struct TIFFTags {
    std::map<uint16_t, std::pair<uint32_t, uint32_t>> tags; // tag -> count, value
};

// Follows the header's offset at byte 4 to the first directory and collects its entries. The
// literal needs its length of 4, or it would end before the zero byte.
TIFFTags ReadTIFF(const std::string& b)
{
    TIFFTags result;
    EXPECT_EQ(b.substr(0, 4), std::string("II*\0", 4));
    uint32_t directory = Get32(b, 4);
    EXPECT_LT(directory + 2, b.size());
    uint32_t count = Get16(b, directory);
    for (uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the two-byte count, so entry 1 starts at directory
        // + 14. Each holds tag, type, count and value.
        size_t at = directory + 2 + 12 * i;
        uint16_t tag = static_cast<uint16_t>(Get16(b, at));
        uint16_t type = static_cast<uint16_t>(Get16(b, at + 2));
        uint32_t n = Get32(b, at + 4);
        // A single 16-bit value (type 3) fills just the first two bytes of the field. Other
        // entries are read as 32 bits, which is an offset when the data does not fit in four
        // bytes.
        uint32_t value = (type == 3 && n == 1) ? Get16(b, at + 8) : Get32(b, at + 8);
        result.tags[tag] = {n, value};
    }
    return result;
}

} // namespace

TEST(PenolithTIFFData, BaselineRGBAWithStraightAlpha)
{
    foundation::Ref<kit::Image> image = TestImage(4, 3);
    std::string b = Bytes(PenolithTIFFData_Make(image.Get()).Get());
    ASSERT_FALSE(b.empty());
    TIFFTags tiff = ReadTIFF(b);
    // Indexing the map yields 0 for a tag the file lacks, so an absent tag fails its check here.
    EXPECT_EQ(tiff.tags[256].second, 4u);  // width
    EXPECT_EQ(tiff.tags[257].second, 3u);  // height
    EXPECT_EQ(tiff.tags[259].second, 1u);  // no compression
    EXPECT_EQ(tiff.tags[262].second, 2u);  // RGB
    EXPECT_EQ(tiff.tags[277].second, 4u);  // samples per pixel
    EXPECT_EQ(tiff.tags[338].second, 2u);  // unassociated alpha
    EXPECT_EQ(tiff.tags[279].second, 4u * 3 * 4);
    // Four 16-bit values take 8 bytes, too many for the entry, so the tag holds the offset where
    // they start.
    uint32_t bits = tiff.tags[258].second;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Get16(b, bits + 2 * i), 8u);
    // A row is 4 pixels of 4 bytes, so row 1 begins 16 bytes into the strip and its first green
    // pixel is at byte 8 of the row.
    uint32_t strip = tiff.tags[273].second;
    ASSERT_LE(strip + 48, b.size());
    // Row 1: red, red, then the green at straight full intensity.
    const std::string row = b.substr(strip + 16, 16);
    EXPECT_EQ(row.substr(0, 4), std::string("\xff\0\0\xff", 4));
    EXPECT_EQ(uint8_t(row[8]), 0);
    // One level of slack for rounding when the alpha is divided out.
    EXPECT_GE(uint8_t(row[9]), 254);
    EXPECT_EQ(uint8_t(row[11]), 128);
    EXPECT_FALSE(PenolithTIFFData_Make(nullptr));
}

TEST(PenolithFlatImageData, TheTypeChoosesTheEncoding)
{
    foundation::Ref<kit::Image> image = TestImage(8, 6);
    // JPEG and PNG are chosen by their exact type, and the other types listed fall back to TIFF.
    struct Case {
        const char* type;
        std::string signature;
    } cases[] = {
        {"public.jpeg", std::string("\xff\xd8\xff", 3)},
        {"public.png", std::string("\x89PNG", 4)},
        {"public.tiff", std::string("II*\0", 4)},
        {"com.compuserve.gif", std::string("II*\0", 4)},
        {"public.JPEG", std::string("II*\0", 4)}, // exact comparison
    };
    for (const Case& c : cases) {
        std::string bytes = Bytes(PenolithFlatImageData_Encode(image.Get(), c.type).Get());
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature) << c.type;
    }
    EXPECT_FALSE(PenolithFlatImageData_Encode(nullptr, "public.png"));
    // The PNG decodes to the same size.
    std::string png = Bytes(PenolithFlatImageData_Encode(image.Get(), "public.png").Get());
    foundation::Ref<kit::Image> decoded =
        kit::Image::MakeFromData(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Pixels().width(), 8);
    EXPECT_EQ(decoded->Pixels().height(), 6);
}

TEST(PenolithFlatImageData, LoadedFormatLimits)
{
    // Format 2 survives a write of one layer and format 1 of up to two. Beyond that they drop to
    // 0, while 0 and 3 stay as they are even with five layers.
    struct Case {
        int32_t format;
        uint64_t layers;
        int32_t after;
    } cases[] = {
        {2, 1, 2}, {2, 2, 0}, {1, 2, 1}, {1, 3, 0}, {0, 5, 0}, {3, 5, 3}, {1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithFlatImageData_LoadedFormatAfterWrite(c.format, c.layers), c.after)
            << c.format << " with " << c.layers << " layers";
}

TEST(PenolithPSDData, OneLayerPerEngineLayerWithItsSettings)
{
    foundation::Ref<kit::Image> image = TestImage(6, 4);
    // The layer without pixels is dropped but keeps its number, so the names read back are Layer
    // 0, 1 and 3.
    std::vector<PenolithPSDDataLayer> layers = {
        {image.Get(), 5, 100.0, false},  // automatic: "mul "
        {image.Get(), 19, 47.6, true},   // exclusion: "smud", hidden
        {nullptr, 0, 100.0, false},      // no pixels: left out
        {image.Get(), 0, 35.4, false},
    };
    std::optional<std::vector<uint8_t>> file = PenolithPSDData_Make(6, 4, layers);
    ASSERT_TRUE(file);
    psdparser::PsdImage read;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file->data(), file->size(), &read), psdparser::PsdStatusOK);
    EXPECT_EQ(read.width, 6);
    EXPECT_EQ(read.height, 4);
    ASSERT_EQ(read.layers.size(), 3u);
    const char* names[] = {"Layer 0", "Layer 1", "Layer 3"};
    // The percentage is rounded before scaling: 47.6 becomes 48, then 0.48 * 255 = 122.4 gives
    // 122. Likewise 35.4 becomes 35, then 89.25 gives 89.
    const uint8_t opacities[] = {255, 122, 89}; // 1.0, 0.48, 0.35 of 255
    const bool visible[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        const psdparser::PsdLayerRecord& layer = read.layers[i];
        // Compares just the start of the name, for the length of the expected one.
        EXPECT_EQ(layer.name.substr(0, std::strlen(names[i])), names[i]);
        EXPECT_EQ(layer.opacity, opacities[i]) << i;
        EXPECT_EQ(layer.visible, visible[i]) << i;
        EXPECT_EQ(layer.left, 0);
        EXPECT_EQ(layer.top, 0);
        EXPECT_EQ(layer.width, 6);
        EXPECT_EQ(layer.height, 4);
    }
    // Straight colour in the file: the half-transparent green is full green.
    EXPECT_EQ(read.layers[0].image_data[0], 0xFFFF0000u);
    // Index 5 is the last pixel of the first row, in the green half. The mask leaves blue out and
    // compares alpha 0x80, red 0 and green 0xFF.
    EXPECT_EQ(read.layers[0].image_data[5] & 0xFFFFFF00u, 0x8000FF00u);
    // The blend keys are looked for in the raw bytes, where each follows the 8BIM signature of its
    // layer record.
    std::string bytes(file->begin(), file->end());
    EXPECT_NE(bytes.find("8BIMmul "), std::string::npos);
    EXPECT_NE(bytes.find("8BIMsmud"), std::string::npos);
}

TEST(PenolithPSDData, OpacityIsRoundedToAWholePercentFirst)
{
    EXPECT_FLOAT_EQ(PenolithPSDData_Opacity(47.6), 0.48f);
    EXPECT_FLOAT_EQ(PenolithPSDData_Opacity(100.0), 1.0f);
    EXPECT_FLOAT_EQ(PenolithPSDData_Opacity(0.4), 0.0f);
}

TEST(PenolithPSDData, NoLayerWithPixelsOrABadSizeGivesNoData)
{
    foundation::Ref<kit::Image> image = TestImage(2, 2);
    // The first two calls have a valid size but no pixels, the last two a usable layer but a bad
    // size, so each refusal has one cause. PSD sides may not exceed 30000 pixels.
    EXPECT_FALSE(PenolithPSDData_Make(4, 4, {{nullptr, 0, 100, false}}));
    EXPECT_FALSE(PenolithPSDData_Make(4, 4, {}));
    EXPECT_FALSE(PenolithPSDData_Make(0, 4, {{image.Get(), 0, 100, false}}));
    EXPECT_FALSE(PenolithPSDData_Make(40000, 4, {{image.Get(), 0, 100, false}}));
}

TEST(PenolithLayerFolder, FileNames)
{
    // A name is made of index, mode, whole percentage and visibility. Halves round up, so 35.5
    // gives 36 and 99.5 gives 100. Modes 5 and 11 are written as Normal, so the mode cannot always
    // be recovered from the name.
    struct Case {
        int64_t index;
        int32_t mode;
        double opacity;
        bool hidden;
        const char* name;
    } cases[] = {
        {0, 0, 100.0, false, "Layer~0.Normal.100.Visible.png"},
        {3, 1, 35.5, true, "Layer~3.Multiply.36.Hidden.png"},
        {1, 2, 0.4, false, "Layer~1.Screen.0.Visible.png"},
        {2, 11, 50.0, false, "Layer~2.Normal.50.Visible.png"},
        {12, 5, 99.5, true, "Layer~12.Normal.100.Hidden.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithLayerFolder_FileName(c.index, c.mode, c.opacity, c.hidden), c.name);
}

TEST(PenolithLayerFolder, OneFilePerLayerAndATransparentOneForAnEmptyLayer)
{
    PackageTestFolder folder;
    foundation::Ref<kit::Image> image = TestImage(6, 4);
    std::string path = folder / "Layers";
    // A folder chosen that holds other files keeps them; only a layer file of
    // the same name is replaced.
    std::filesystem::create_directories(path);
    // These temporary streams close at the end of their statements, so both files are complete on
    // disk before the export starts.
    std::ofstream(path + "/old.png") << "old";
    std::ofstream(path + "/Layer~0.Normal.100.Visible.png") << "an earlier export";
    std::string error;
    ASSERT_TRUE(PenolithLayerFolder_Write(path, 6, 4,
                                          {{image.Get(), 0, 100, false},
                                           {nullptr, 1, 35.5, true},
                                           {image.Get(), 2, 50, false}},
                                          &error))
        << error;
    // The list is sorted by byte value, which puts "old.png" after the capital L names.
    EXPECT_EQ(PackageTestFolder_Entries(path),
              (std::vector<std::string>{"Layer~0.Normal.100.Visible.png", "Layer~1.Multiply.36.Hidden.png",
                                        "Layer~2.Screen.50.Visible.png", "old.png"}));
    std::ifstream kept(path + "/old.png");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
    EXPECT_EQ(PackageTestFolder_Entries(folder.Path()).front(), "Layers") << "nothing is left beside the folder";
    // Counts direct children only. The sorted check above would miss a leftover whose name sorts
    // after "Layers", and this one catches it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
    foundation::Ref<kit::Image> empty = kit::Image::MakeFromFile(path + "/Layer~1.Multiply.36.Hidden.png");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Pixels().width(), 6);
    EXPECT_EQ(empty->Pixels().height(), 4);
    // The layer without pixels becomes a full-size image, clear at this sampled point.
    EXPECT_EQ(empty->Pixels().pixelColor(3, 2).alpha(), 0);
    foundation::Ref<kit::Image> layer = kit::Image::MakeFromFile(path + "/Layer~0.Normal.100.Visible.png");
    ASSERT_TRUE(layer);
    // Red pixels show that the earlier text under this name was replaced by a real image.
    EXPECT_EQ(layer->Pixels().pixelColor(0, 0).red(), 255);
}

TEST(PenolithLayerFolder, AnUnwritablePlaceIsReported)
{
    PackageTestFolder folder;
    foundation::Ref<kit::Image> image = TestImage(2, 2);
    std::string error;
    // The parent folders do not exist and the export does not create them, so it must return false
    // and explain why in the error text.
    EXPECT_FALSE(PenolithLayerFolder_Write(folder / "missing/parent/Layers", 2, 2, {{image.Get(), 0, 100, false}},
                                           &error));
    EXPECT_FALSE(error.empty());
}
