/*
 * Draws into an in-memory QImage through a QPainter handed to a GraphicsContext, and reads the
 * pixels back one at a time or copied as an Image. Make builds the three in that order, because
 * each works on the one before; the destructor lets them go in reverse.
 */
#include "kit/BitmapContext.h"

#include <QColorSpace>

namespace kit {

namespace {

constexpr int MaximumSide = 16384;

} // namespace

std::unique_ptr<BitmapContext> BitmapContext::Make(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaximumSide || height > MaximumSide)
        return nullptr;
    std::unique_ptr<BitmapContext> bitmap(new (std::nothrow) BitmapContext());
    if (!bitmap)
        return nullptr;
    bitmap->image = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap->image.isNull())
        return nullptr;
    bitmap->image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    bitmap->image.fill(Qt::transparent);
    bitmap->painter = std::make_unique<QPainter>(&bitmap->image);
    bitmap->context = std::make_unique<GraphicsContext>(bitmap->painter.get(), height);
    return bitmap;
}

BitmapContext::~BitmapContext()
{
    context.reset();
    if (painter)
        painter->end();
}

Color BitmapContext::PixelAt(int x, int yFromBottom)
{
    // Image rows count down from the top, so the given y is turned round: in a 100-row bitmap, 0
    // becomes row 99 and 99 becomes row 0.
    int row = image.height() - 1 - yFromBottom;
    if (x < 0 || x >= image.width() || row < 0 || row >= image.height())
        return Color_Clear();
    // The raster painter draws straight into the image's memory, so the
    // pixels read here are the ones drawn so far (const access: no detach).
    const QImage& pixels = image;
    return Color_FromQColor(pixels.pixelColor(x, row));
}

foundation::Ref<Image> BitmapContext::MakeImage(Size size)
{
    const QImage& pixels = image;
    return Image::Make(pixels.copy(), size);
}

} // namespace kit
