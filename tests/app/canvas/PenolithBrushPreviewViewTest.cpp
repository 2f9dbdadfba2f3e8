// The pastel brush preview: the grain thresholds and opacity scale, the data
// provider's bytes, and the drawn stroke read back from a bitmap.
#include "canvas/PenolithBrushPreviewPixelBuffer.h"
#include "canvas/PenolithBrushPreviewView.h"

#include "kit/BitmapContext.h"
#include "kit/Image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

namespace {

// A grey picture whose every pixel has the grey value `v`.
QImage Uniform(int width, int height, int v)
{
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(QColor(v, v, v));
    return picture;
}

TEST(BrushPreviewPixelBuffer, ThresholdsFollowTextureAndContrast)
{
    struct Case {
        float texture, contrast;
        int low, high;
    } cases[] = {
        {0, 0, 16, 145}, {0, 1, 80, 81}, {1, 0, 76, 205}, {0.5f, 0.5f, 78, 143},
        // Outside 0..1: the nearest end, never an inverted ramp.
        {3, -1, 76, 205}, {-2, 7, 80, 81}, {NAN, NAN, 16, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "texture " << c.texture << " contrast " << c.contrast);
        PenolithBrushPreviewThresholds t = PenolithBrushPreviewPixelBuffer_Thresholds(c.texture, c.contrast);
        EXPECT_EQ(t.low, c.low);
        EXPECT_EQ(t.high, c.high);
    }
}

TEST(BrushPreviewPixelBuffer, ContrastOneIsAHardThresholdAndOpacityZeroKeepsAFaintGrain)
{
    QImage picture(4, 1, QImage::Format_Grayscale8);
    const int values[] = {80, 81, 0, 255};
    for (int x = 0; x < 4; ++x)
        picture.setPixelColor(x, 0, QColor(values[x], values[x], values[x]));
    PenolithBrushPreviewPixelBuffer buffer = PenolithBrushPreviewPixelBuffer_MakeFromImage(picture);
    ASSERT_EQ(buffer.width, 4);
    ASSERT_EQ(buffer.byteCount, 16u);
    EXPECT_EQ(buffer.pixels[4], 81); // the red byte of pixel 1

    PenolithBrushPreviewPixelBuffer_SetParameters(&buffer, 0, 1, 1);
    EXPECT_DOUBLE_EQ(PenolithBrushPreviewPixelBuffer_OpacityScale(&buffer), 1.0);
    std::vector<uint8_t> bytes(16, 7);
    ASSERT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 0, 16), 16u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255}));

    PenolithBrushPreviewPixelBuffer_SetParameters(&buffer, 0, 0, 0);
    EXPECT_NEAR(PenolithBrushPreviewPixelBuffer_OpacityScale(&buffer), 1.0 - std::pow(0.99, 5.0), 1e-6);
    ASSERT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 0, 16), 16u);
    // 255 scaled by 0.049 is 12, below the low threshold 16.
    EXPECT_EQ(bytes[15], 0);

    // A ramp value: 80 at full opacity, thresholds 16..145.
    PenolithBrushPreviewPixelBuffer_SetParameters(&buffer, 0, 0, 1);
    ASSERT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 0, 4), 4u);
    EXPECT_EQ(bytes[3], static_cast<uint8_t>((80.0 - 16.0) / (145.0 - 16.0) * 255.0));
}

TEST(BrushPreviewPixelBuffer, TheProviderAnswersAnyRangeAndStopsAtTheEnd)
{
    PenolithBrushPreviewPixelBuffer buffer = PenolithBrushPreviewPixelBuffer_MakeFromImage(Uniform(3, 2, 200));
    PenolithBrushPreviewPixelBuffer_SetParameters(&buffer, 0, 0, 1);
    std::vector<uint8_t> bytes(8, 9);
    // From the middle of pixel 1: its green, blue and alpha, then pixel 2.
    ASSERT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 5, 5), 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{0, 0, 255, 0, 0}));
    EXPECT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 20, 8), 4u);
    EXPECT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(&buffer, bytes.data(), 24, 8), 0u);
    EXPECT_EQ(PenolithBrushPreviewPixelBuffer_GetBytes(nullptr, bytes.data(), 0, 8), 0u);

    PenolithBrushPreviewPixelBuffer empty = PenolithBrushPreviewPixelBuffer_MakeFromImage(QImage());
    EXPECT_EQ(empty.byteCount, 0u);
    EXPECT_FALSE(PenolithBrushPreviewPixelBuffer_GrainImage(&empty));
    EXPECT_EQ(PenolithBrushPreviewPixelBuffer_MakeFromImage(Uniform(5000, 1, 0)).byteCount, 0u);
}

TEST(BrushPreviewPixelBuffer, TheProcesssBufferHoldsTheGeneratedPicture)
{
    PenolithBrushPreviewPixelBuffer* shared = PenolithBrushPreviewView::previewPixelBuffer();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, PenolithBrushPreviewView::previewPixelBuffer());
    EXPECT_EQ(shared->width, 256);
    EXPECT_EQ(shared->height, 256);
    EXPECT_EQ(shared->bytesPerRow, 256u * 4);
    // A grey grain: red equals green, not all one value.
    int lowest = 255, highest = 0;
    for (size_t i = 0; i < shared->byteCount; i += 4) {
        ASSERT_EQ(shared->pixels[i], shared->pixels[i + 1]);
        lowest = std::min<int>(lowest, shared->pixels[i]);
        highest = std::max<int>(highest, shared->pixels[i]);
    }
    EXPECT_LT(lowest + 40, highest);
}

// The preview drawn into a 220 x 65 bitmap with a uniform grain.
std::unique_ptr<kit::BitmapContext> DrawPreview(int grainValue, float size)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(220, 65);
    PenolithBrushPreviewPixelBuffer buffer = PenolithBrushPreviewPixelBuffer_MakeFromImage(Uniform(44, 13, grainValue));
    foundation::Ref<PenolithBrushPreviewView> view =
        foundation::MakeRef<PenolithBrushPreviewView>(kit::RectMake(0, 0, 220, 65));
    view->size = size;
    view->opacity = 1;
    view->texture = 0;
    view->contrast = 0;
    kit::GraphicsContext_Push(bitmap->Context());
    view->drawWithBuffer(&buffer);
    kit::GraphicsContext_Pop();
    return bitmap;
}

TEST(BrushPreviewView, TheStrokeShowsOnlyTheGrainAndTheRestStaysTransparent)
{
    std::unique_ptr<kit::BitmapContext> opaque = DrawPreview(200, 20);
    ASSERT_TRUE(opaque);
    // Along the wave: its ends, its middle and the dip at the left.
    for (kit::Point p : {kit::PointMake(12, 32), kit::PointMake(110, 32), kit::PointMake(207, 32),
                         kit::PointMake(57, 21), kit::PointMake(162, 43)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        kit::Color c = opaque->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(c.alpha, 1.0, 1.0 / 255);
        EXPECT_NEAR(c.red + c.green + c.blue, 0.0, 1e-9);
    }
    // Away from it.
    for (kit::Point p : {kit::PointMake(0, 0), kit::PointMake(219, 64), kit::PointMake(55, 60),
                         kit::PointMake(165, 4)})
        EXPECT_EQ(opaque->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)).alpha, 0.0) << p.x << "," << p.y;

    // A grain value inside the ramp gives the stroke that alpha.
    std::unique_ptr<kit::BitmapContext> ramp = DrawPreview(80, 20);
    EXPECT_NEAR(ramp->PixelAt(110, 32).alpha, std::floor((80.0 - 16.0) / 129.0 * 255.0) / 255.0, 1.5 / 255);
    // Below the low threshold nothing shows, not even the stroke.
    std::unique_ptr<kit::BitmapContext> bare = DrawPreview(10, 20);
    EXPECT_EQ(bare->PixelAt(110, 32).alpha, 0.0);
}

TEST(BrushPreviewView, TheStrokeIsSizeWide)
{
    std::unique_ptr<kit::BitmapContext> thin = DrawPreview(200, 4);
    std::unique_ptr<kit::BitmapContext> wide = DrawPreview(200, 30);
    // At the middle the wave runs diagonally; 10 points straight up is
    // outside the thin stroke and inside the wide one.
    EXPECT_EQ(thin->PixelAt(110, 42).alpha, 0.0);
    EXPECT_NEAR(wide->PixelAt(110, 42).alpha, 1.0, 1.0 / 255);
}

} // namespace
