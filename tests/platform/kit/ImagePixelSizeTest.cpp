// The pixel size an image announces in its header, read without decoding
// it: a whole image answers its size; cut, empty, foreign or missing bytes
// answer nothing and leave the outputs alone.
#include "kit/Image.h"

#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> EncodedPNG(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGBA8888);
    pixels.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(pixels.save(&buffer, "PNG"));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(ImagePixelSize, AWholeImageAnswersItsHeaderSize)
{
    std::vector<uint8_t> png = EncodedPNG(7, 3);
    int width = 0, height = 0;
    ASSERT_TRUE(kit::Image::PixelSizeOfData(png.data(), png.size(), &width, &height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);

    std::string path = foundation::TemporaryDirectory() + "/image-pixel-size.png";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
    width = height = 0;
    EXPECT_TRUE(kit::Image::PixelSizeOfFile(path, &width, &height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
    std::remove(path.c_str());
}

TEST(ImagePixelSize, BytesWithoutAWholeHeaderAnswerNothing)
{
    std::vector<uint8_t> png = EncodedPNG(7, 3);
    std::vector<uint8_t> garbage(64, 0xAB);
    // The signature alone, and the signature with half the header chunk.
    std::vector<size_t> cuts = {1, 8, 16, 20};
    for (size_t cut : cuts) {
        int width = -5, height = -5;
        EXPECT_FALSE(kit::Image::PixelSizeOfData(png.data(), cut, &width, &height)) << cut << " bytes";
        EXPECT_EQ(width, -5);
        EXPECT_EQ(height, -5);
    }
    int width = -5, height = -5;
    EXPECT_FALSE(kit::Image::PixelSizeOfData(garbage.data(), garbage.size(), &width, &height));
    EXPECT_FALSE(kit::Image::PixelSizeOfData(png.data(), 0, &width, &height));
    EXPECT_FALSE(kit::Image::PixelSizeOfData(nullptr, png.size(), &width, &height));
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -5);
}

TEST(ImagePixelSize, ADamagedHeaderChunkAnswersNothing)
{
    std::vector<uint8_t> png = EncodedPNG(7, 3);
    // The width field of the header chunk (after the 8 byte signature, the
    // chunk length and the chunk type) zeroed, its checksum left stale.
    for (size_t i = 16; i < 20; ++i)
        png[i] = 0;
    int width = -5, height = -5;
    EXPECT_FALSE(kit::Image::PixelSizeOfData(png.data(), png.size(), &width, &height));
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -5);
}

TEST(ImagePixelSize, AMissingFileAnswersNothing)
{
    int width = -5, height = -5;
    EXPECT_FALSE(kit::Image::PixelSizeOfFile(foundation::TemporaryDirectory() + "/no-such-image.png", &width, &height));
    EXPECT_FALSE(kit::Image::PixelSizeOfFile("", &width, &height));
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -5);
}

} // namespace
