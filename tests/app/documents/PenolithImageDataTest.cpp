// The encoded images of a document's files.
#include "documents/PenolithImageData.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

// JPEG keeps no alpha: transparent pixels (no paper under them) come out
// white, opaque ones as they are, half-covered ones halfway to white.
TEST(PenolithImageData, AJPEGLaysTransparentPixelsOverWhite)
{
    QImage pixels(16, 8, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            pixels.setPixelColor(x, y, QColor(200, 0, 0, 255));
    foundation::Ref<kit::Image> image = kit::Image::Make(pixels);
    foundation::Ref<foundation::Data> jpeg = PenolithImageData_JPEG(image.Get(), 1.0);
    ASSERT_TRUE(jpeg);
    QImage read = QImage::fromData(jpeg->Bytes(), static_cast<int>(jpeg->Length()));
    ASSERT_EQ(read.width(), 16);
    QColor clear = read.pixelColor(2, 4);
    EXPECT_GT(clear.red(), 245);
    EXPECT_GT(clear.green(), 245);
    EXPECT_GT(clear.blue(), 245);
    QColor red = read.pixelColor(13, 4);
    EXPECT_NEAR(red.red(), 200, 12);
    EXPECT_LT(red.green(), 16);
    EXPECT_EQ(PenolithImageData_JPEG(nullptr, 0.6), nullptr);
}

} // namespace
