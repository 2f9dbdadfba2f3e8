/*
 * Draws the picker's fill previews off screen and checks them by reading single pixels back. Plain
 * colours, gradients and tinted patterns each go through their own free function, and the mask
 * gradients are also fed on to the tinting step, so that pair is checked as a chain. Images are
 * read through At, while the clearing test reads a bitmap context directly. The tests share only
 * constants and helpers, so their order does not matter.
 */
#include "panels/tools/PenolithFillPatternPreview.h"

#include "kit/BitmapContext.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

using foundation::Ref;

namespace {

const kit::Size PreviewSize{60, 60};
const kit::Color Red = kit::Color_MakeSRGB(1, 0, 0);
const kit::Color Blue = kit::Color_MakeSRGB(0, 0, 1);
const kit::Color Green = kit::Color_MakeSRGB(0, 1, 0);

// Unpremultiplied pixel at (x, row from the top).
QColor At(const kit::Image* image, int x, int row)
{
    // Unless the pixels already have this format, the whole image is converted for each read,
    // which is affordable only because the test pictures are small.
    return image->Pixels().convertToFormat(QImage::Format_RGBA8888).pixelColor(x, row);
}

// How many pixels of the column band [x0, x1) are more than half covered.
int CoveredIn(const kit::Image* image, int x0, int x1)
{
    // Counts over the full height; alpha 128 counts and 127 does not, so faint antialiased edges
    // are left out.
    int covered = 0;
    for (int row = 0; row < image->Pixels().height(); ++row)
        for (int x = x0; x < x1; ++x)
            covered += At(image, x, row).alpha() > 127 ? 1 : 0;
    return covered;
}

Ref<kit::Image> Solid(int width, int height, QColor color)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage starts with uninitialised pixels, so the fill has to come before the image is
    // made.
    pixels.fill(color);
    return kit::Image::Make(pixels);
}

} // namespace

TEST(FillPatternPreviewTest, PlainSwatchesKeepTheColourAtFiveCoverages)
{
    // The steps are 0.16 apart from 0.2 up: row 3 gives 0.2 + 3 * 0.16 = 0.68.
    const double alphas[] = {0.2, 0.36, 0.52, 0.68, 0.84};
    for (uint64_t row = 0; row < 5; ++row) {
        kit::Color color = PenolithFillPatternPreview_PlainColor(kit::Color_MakeSRGB(0.25, 0.5, 0.75, 1.0), row);
        // Only alpha needs a tolerance, for rounding in its arithmetic; 0.25, 0.5 and 0.75 are
        // exact in binary and must come through untouched.
        EXPECT_NEAR(color.alpha, alphas[row], 1e-12) << row;
        EXPECT_EQ(color.red, 0.25);
        EXPECT_EQ(color.green, 0.5);
        EXPECT_EQ(color.blue, 0.75);
    }
}

TEST(FillPatternPreviewTest, MixerGradientsRunFromColor0ToColor1)
{
    PenolithFillPatternMixerColors mixer{Red, Blue};
    // Index 2 has the mixer's first colour at the right edge and the second at the left. The
    // limits leave room for sampling at pixel centres: an even ramp at 59.5 of 60 gives about 253
    // red and 2 blue.
    Ref<kit::Image> linear = PenolithFillPatternPreview_GradientImage(2, PreviewSize, mixer);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->Pixels().width(), 60);
    EXPECT_GT(At(linear.Get(), 59, 30).red(), 245);
    EXPECT_LT(At(linear.Get(), 59, 30).blue(), 10);
    EXPECT_GT(At(linear.Get(), 0, 30).blue(), 245);
    EXPECT_LT(At(linear.Get(), 0, 30).red(), 10);
    EXPECT_EQ(At(linear.Get(), 0, 30).alpha(), 255);

    // Index 3 has the first colour in the middle. The corners are compared exactly, so the ramp
    // must have all but ended by their distance from the middle, about 29.5 * 1.414 = 41.7.
    Ref<kit::Image> radial = PenolithFillPatternPreview_GradientImage(3, PreviewSize, mixer);
    ASSERT_TRUE(radial);
    EXPECT_GT(At(radial.Get(), 30, 30).red(), 240);
    for (auto [x, row] : {std::pair{0, 0}, {59, 0}, {0, 59}, {59, 59}}) {
        EXPECT_EQ(At(radial.Get(), x, row).blue(), 255) << x << "," << row;
        EXPECT_EQ(At(radial.Get(), x, row).red(), 0) << x << "," << row;
    }
}

TEST(FillPatternPreviewTest, MaskGradientsIgnoreTheMixerAndTintToTheBrushColour)
{
    for (int64_t index : {0, 1}) {
        SCOPED_TRACE(index);
        Ref<kit::Image> a = PenolithFillPatternPreview_GradientImage(index, PreviewSize, {Red, Blue});
        // An empty mixer must still give a picture here, unlike for indices 2 and 3, which need
        // both colours.
        Ref<kit::Image> b = PenolithFillPatternPreview_GradientImage(index, PreviewSize, {});
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Pixels(), b->Pixels());
        // The mask is used as a pattern, so its brightness becomes the coverage of the green.
        // Index 0 is strongest at the right edge, index 1 in the middle.
        Ref<kit::Image> tinted = PenolithFillPatternPreview_ImageFromPattern(a.Get(), PreviewSize, Green);
        ASSERT_TRUE(tinted);
        // The brush colour where the mask is white, nothing where it fades out.
        QColor strong = index == 0 ? At(tinted.Get(), 59, 30) : At(tinted.Get(), 30, 30);
        QColor faded = index == 0 ? At(tinted.Get(), 0, 30) : At(tinted.Get(), 0, 0);
        EXPECT_GT(strong.alpha(), 240);
        EXPECT_GT(strong.green(), 240);
        EXPECT_LT(strong.red(), 10);
        EXPECT_LT(faded.alpha(), 10);
    }
}

TEST(FillPatternPreviewTest, HalftoneHasDotsOnTheDarkSideOnly)
{
    Ref<kit::Image> halftone = PenolithFillPatternPreview_GradientImage(4, PreviewSize, {Red, Blue});
    ASSERT_TRUE(halftone);
    const int band = 60 * 12;
    int left = CoveredIn(halftone.Get(), 0, 12);
    int right = CoveredIn(halftone.Get(), 48, 60);
    // The band has 720 pixels: more than 432 must be covered on the left and fewer than 72 on the
    // right.
    EXPECT_GT(left, band * 6 / 10);
    EXPECT_LT(right, band / 10);
    // The dots are opaque white, the mixer's colours play no part.
    EXPECT_EQ(At(halftone.Get(), 0, 0).alpha(), 255);
    EXPECT_EQ(At(halftone.Get(), 0, 0).red(), 255);
    EXPECT_EQ(At(halftone.Get(), 0, 0).blue(), 255);
}

TEST(FillPatternPreviewTest, UnknownKindsAndMissingColoursLeaveTheRectangleClear)
{
    // Two indices outside the known kinds, then each mixer gradient with one of its two colours
    // missing.
    struct Case {
        int64_t index;
        PenolithFillPatternMixerColors mixer;
    } cases[] = {{5, {Red, Blue}}, {-1, {Red, Blue}}, {2, {Red, std::nullopt}}, {3, {std::nullopt, Blue}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(60, 60);
        ASSERT_TRUE(bitmap);
        // The red goes in first so that a draw which merely returned early would leave alpha 1 and
        // fail; the rectangle has to be cleared actively.
        bitmap->Context()->SetFillColor(Red);
        bitmap->Context()->FillRect(kit::RectMake(0, 0, 60, 60));
        PenolithFillPatternPreview_DrawGradient(bitmap->Context(), c.index, PreviewSize, c.mixer);
        EXPECT_EQ(bitmap->PixelAt(0, 0).alpha, 0.0);
        EXPECT_EQ(bitmap->PixelAt(59, 59).alpha, 0.0);
        EXPECT_EQ(bitmap->PixelAt(30, 30).alpha, 0.0);
    }
    // There is nothing to compare here: the call only has to return without touching the null
    // context.
    PenolithFillPatternPreview_DrawGradient(nullptr, 2, PreviewSize, {Red, Blue});
    EXPECT_FALSE(PenolithFillPatternPreview_GradientImage(2, kit::Size{0, 60}, {Red, Blue}));
}

TEST(FillPatternPreviewTest, PatternsPaintTheColourThroughTheirLightParts)
{
    // A fully white pattern: a solid square of the colour, at any size.
    Ref<kit::Image> white = Solid(3, 3, Qt::white);
    Ref<kit::Image> solid = PenolithFillPatternPreview_ImageFromPattern(white.Get(), PreviewSize, Red);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->GetSize().width, 60);
    for (auto [x, row] : {std::pair{0, 0}, {59, 59}, {30, 10}})
        EXPECT_EQ(At(solid.Get(), x, row), QColor(255, 0, 0, 255));

    // Left half white, right half transparent: the right half stays empty;
    // a black half paints nothing either.
    for (QColor other : {QColor(Qt::transparent), QColor(Qt::black)}) {
        // Scaled from 40 to 60, the seam at column 20 lands at 30, so columns 5 and 55 are well
        // clear of any blending there.
        QImage half(40, 40, QImage::Format_RGBA8888_Premultiplied);
        half.fill(other);
        for (int row = 0; row < 40; ++row)
            for (int x = 0; x < 20; ++x)
                half.setPixelColor(x, row, Qt::white);
        Ref<kit::Image> pattern = kit::Image::Make(half);
        Ref<kit::Image> tinted = PenolithFillPatternPreview_ImageFromPattern(pattern.Get(), PreviewSize, Blue);
        ASSERT_TRUE(tinted);
        EXPECT_EQ(At(tinted.Get(), 5, 30), QColor(0, 0, 255, 255));
        EXPECT_EQ(At(tinted.Get(), 55, 30).alpha(), 0);
    }

    // A colour with its own alpha paints at that alpha.
    Ref<kit::Image> half = PenolithFillPatternPreview_ImageFromPattern(white.Get(), PreviewSize,
                                                                       kit::Color_MakeSRGB(0, 1, 0, 0.5));
    // Half of 255 is 127.5, so either way of rounding has to pass.
    EXPECT_NEAR(At(half.Get(), 30, 30).alpha(), 128, 1);

    EXPECT_FALSE(PenolithFillPatternPreview_ImageFromPattern(nullptr, PreviewSize, Red));
    EXPECT_FALSE(PenolithFillPatternPreview_ImageFromPattern(white.Get(), kit::Size{-1, 60}, Red));
    // A width of 1e9 has to be refused before any pixels are allocated: at four bytes each they
    // would take 240 GB.
    EXPECT_FALSE(PenolithFillPatternPreview_ImageFromPattern(white.Get(), kit::Size{1e9, 60}, Red));
}

TEST(FillPatternPreviewTest, TintKeepsTheShapeAndChangesTheColour)
{
    EXPECT_FALSE(PenolithFillPatternPreview_TintedImage(nullptr, Red));

    QImage shape(4, 1, QImage::Format_RGBA8888_Premultiplied);
    shape.fill(Qt::transparent);
    shape.setPixelColor(0, 0, QColor(0, 0, 0, 255));
    shape.setPixelColor(1, 0, QColor(10, 200, 30, 128));
    // Four pixels across two points: the tinted copy must keep the size in points, not fall back
    // to the pixel size.
    Ref<kit::Image> source = kit::Image::Make(shape, kit::Size{2, 0.5});
    Ref<kit::Image> tinted = PenolithFillPatternPreview_TintedImage(source.Get(), kit::Color_MakeWhite(1.0));
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->GetSize().width, 2);
    EXPECT_EQ(tinted->GetSize().height, 0.5);
    // Opaque black turns fully white, since tinting goes by alpha alone; as a pattern the same
    // black would paint nothing.
    EXPECT_EQ(At(tinted.Get(), 0, 0), QColor(255, 255, 255, 255));
    QColor translucent = At(tinted.Get(), 1, 0);
    EXPECT_NEAR(translucent.alpha(), 128, 1);
    // Premultiplied storage loses a little at half alpha: a stored 127 at alpha 128 reads back as
    // 253, hence the limit instead of 255.
    EXPECT_GT(translucent.red(), 250);
    EXPECT_GT(translucent.green(), 250);
    EXPECT_EQ(At(tinted.Get(), 2, 0).alpha(), 0);
}
