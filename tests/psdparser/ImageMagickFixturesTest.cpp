// Layered PSD files made by ImageMagick (see tests/fixtures/psd/README.md):
// the reader and the whole import must take files we did not write.
#include "psdparser/PsdTestFile.h"
#include "psdparser/RecordingPropertyListOutput.h"
#include "psdparser/parser/PngFile.h"
#include "psdparser/parser/PsdParser.h"
#include "psdparser/reader/PsdImage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace psdparser;

namespace {

std::string Fixture(const char* name) { return std::string(PENOLITH_TEST_FIXTURES_DIR) + "/psd/" + name; }

} // namespace

TEST(ImageMagickFixtures, RgbFilesReadWithTheirLayers)
{
    // One table serves four files because they hold the same two layers and differ just in bit
    // depth, compression and blend mode. The 16-bit file must give the same 8-bit-per-channel
    // words as the others.
    const struct {
        const char* file;
        int depth;
        int blend;
    } cases[] = {{"im_rgb8_rle.psd", 8, 0}, {"im_rgb16_rle.psd", 16, 0}, {"im_rgb8_zip.psd", 8, 0},
                 {"im_rgb8_screen.psd", 8, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PsdImage image;
        ASSERT_EQ(PsdImage_LoadFile(Fixture(c.file).c_str(), &image), PsdStatusOK);
        EXPECT_EQ(image.width, 6);
        EXPECT_EQ(image.height, 4);
        EXPECT_EQ(image.depth, c.depth);
        EXPECT_EQ(image.color_mode, PsdColorModeRGB);
        // An ASSERT, since the lines below index layers[0] and layers[1]. A failure here ends the
        // whole test, so the files after it in the table are not tried.
        ASSERT_EQ(image.layers.size(), 2u);
        const PsdLayerRecord& red = image.layers[0];
        EXPECT_EQ(red.name, "Red");
        EXPECT_EQ(red.left, 1);
        EXPECT_EQ(red.top, 1);
        EXPECT_EQ(red.width, 3);
        EXPECT_EQ(red.height, 2);
        EXPECT_EQ(red.blend_mode, c.blend);
        EXPECT_EQ(red.opacity, 255);
        EXPECT_TRUE(red.visible);
        // 3 x 2 gives six words laid out as 0xAARRGGBB, here opaque red.
        EXPECT_EQ(red.image_data, std::vector<uint32_t>(6, 0xFFFF0000));
        const PsdLayerRecord& blue = image.layers[1];
        EXPECT_EQ(blue.name, "Half blue");
        EXPECT_EQ(blue.left, 4);
        EXPECT_EQ(blue.top, 2);
        EXPECT_EQ(blue.width, 2);
        EXPECT_EQ(blue.height, 2);
        // Alpha 0x80 stands beside a full 0xFF blue: the reader hands out straight colour, and
        // premultiplying comes later.
        EXPECT_EQ(blue.image_data, std::vector<uint32_t>(4, 0x800000FF));
    }
}

TEST(ImageMagickFixtures, GrayFileReadsAsGrayPixels)
{
    PsdImage image;
    ASSERT_EQ(PsdImage_LoadFile(Fixture("im_gray8_rle.psd").c_str(), &image), PsdStatusOK);
    EXPECT_EQ(image.color_mode, PsdColorModeGrayscale);
    ASSERT_EQ(image.layers.size(), 2u);
    EXPECT_EQ(image.layers[0].name, "Dark");
    // The single gray value is repeated in red, green and blue, so later steps need no gray case
    // of their own.
    EXPECT_EQ(image.layers[0].image_data, std::vector<uint32_t>(6, 0xFF666666));
    EXPECT_EQ(image.layers[1].name, "Light");
    EXPECT_EQ(image.layers[1].image_data, std::vector<uint32_t>(4, 0x80CCCCCC));
}

TEST(ImageMagickFixtures, ImportWritesCanvasSizedLayers)
{
    std::string folder = TestFolder_Make("psd-im-");
    ASSERT_FALSE(folder.empty());
    PsdParser parser(Fixture("im_rgb8_rle.psd").c_str());
    // Starting from -1 makes the check for 0 show that parse really wrote the status.
    int status = -1;
    std::unique_ptr<Document> document = parser.parse(&status);
    ASSERT_EQ(status, 0);
    RecordingPropertyListOutput plists;
    // The recorder has to be set before export_layers, which is what fills properties_, keyed by
    // the full plist path.
    document->set_property_list_output(&plists);
    document->export_layers(folder);
    // Top layer first: the half-transparent blue is Layer 0.
    EXPECT_EQ(document->layer_names(), (std::vector<std::string>{"Layer 0", "Layer 1"}));
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The blue layer is 2 x 2, yet its PNG is expected at the canvas size of 6 x 4.
    ASSERT_TRUE(PngFile_ReadRGBA(folder + "/Layer 0.png", &w, &h, &pixels));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 4u);
    // Byte offset of x 4, y 2 in a canvas 6 pixels wide: 16 pixels of 4 bytes, so 64. That is the
    // top left corner of the blue layer.
    const size_t at = (2 * 6 + 4) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + std::ptrdiff_t(at), pixels.begin() + std::ptrdiff_t(at + 4)),
              (std::vector<uint8_t>{0, 0, 255, 128}));  // straight alpha, as PNG stores it
    // Alpha 128 makes the blue layer not plain. The opaque red one is plain although it covers
    // just part of the canvas: the flag looks at the layer's own pixels, not at the padding.
    EXPECT_FALSE(plists.properties_[folder + "/Layer 0.png.plist"].plain);
    EXPECT_TRUE(plists.properties_[folder + "/Layer 1.png.plist"].plain);
    std::filesystem::remove_all(folder);
}
