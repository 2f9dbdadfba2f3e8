/*
 * Makes preview images for fill patterns: a colour stepped in opacity, gradients and a dot screen,
 * a pattern's brightness turned into a coloured mask, and an existing image tinted. For gradients,
 * the image function opens a bitmap and hands its context to the drawing function, which picks
 * ends and colours by kind, has the renderer fill a pixel buffer and draws that buffer into the
 * context. The pattern and tint functions work on pixels directly, in premultiplied RGBA. The
 * functions share no state, so they can be called in any order.
 */
#include "panels/tools/PenolithFillPatternPreview.h"

#include "canvas/PenolithGradientRenderer.h"

#include "kit/BitmapContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

using foundation::Ref;

namespace {

constexpr int MaximumSide = 16384;

// Whole pixels for a size in points; 0 when it is not drawable.
int Pixels(double points)
{
    // The range is checked before the cast because converting a double too large for int is
    // undefined. Fractions are dropped: 60.9 gives 60, 0.9 gives 0, and 16384 itself still passes.
    if (!std::isfinite(points) || points < 1.0 || points > MaximumSide)
        return 0;
    return static_cast<int>(points);
}

// Clamping does not remove NaN, so callers must pass finite values.
uint8_t Byte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// The drawing for a preview kind, or none when it draws nothing.
std::optional<PenolithGradientDrawing> Drawing(int64_t index, kit::Size size, const PenolithFillPatternMixerColors& mixer)
{
    const double w = size.width;
    const double h = size.height;
    const double W = std::trunc(w);
    PenolithGradientDrawing drawing;
    // Kinds 0, 1 and 4 are masks the picker tints; 2 and 3 show the mixer.
    if (index == 0 || index == 1 || index == 4) {
        // Both ends are white and differ only in alpha, so a tint painted atop changes the colour
        // and keeps the fade.
        drawing.c0 = kit::Color_MakeSRGB(1, 1, 1, 1);
        drawing.c1 = kit::Color_MakeSRGB(1, 1, 1, 0);
    } else if (index == 2 || index == 3) {
        // Both end colours are needed; with only one, these kinds draw nothing.
        if (!mixer.color0 || !mixer.color1)
            return std::nullopt;
        drawing.c0 = *mixer.color0;
        drawing.c1 = *mixer.color1;
    } else {
        return std::nullopt;
    }
    switch (index) {
    case 0:
    case 2:
        drawing.kind = PenolithGradientKind::Linear;
        drawing.from = kit::PointMake(w, h / 2);
        drawing.to = kit::PointMake(0, h / 2);
        break;
    case 1:
    case 3:
        drawing.kind = PenolithGradientKind::Radial;
        drawing.from = kit::PointMake(w / 2, h / 2);
        // The end point lies half the whole-pixel width right of the centre, whatever the height:
        // for w = 61.5 it is 30.75 + 30.5 = 61.25.
        drawing.to = kit::PointMake(w / 2 + W / 2, h / 2);
        break;
    default:
        drawing.kind = PenolithGradientKind::DotScreen;
        drawing.from = kit::PointMake(0, h / 2);
        drawing.to = kit::PointMake(w, h / 2);
        drawing.dotWidth = 6.0;
        drawing.dotAngle = 0.0;
        drawing.dotCenter = kit::PointMake(w / 2, h / 2);
        drawing.dotSharpness = 0.95;
        break;
    }
    return drawing;
}

} // namespace

kit::Color PenolithFillPatternPreview_PlainColor(kit::Color color, uint64_t row)
{
    // Row 0 gives 0.2, row 1 gives 0.36 and row 4 gives 0.84; row 5 would reach 1.0. The colour's
    // incoming alpha is replaced, not scaled.
    color.alpha = static_cast<double>(row) * 4.0 / 25.0 + 0.2;
    return color;
}

void PenolithFillPatternPreview_DrawGradient(kit::GraphicsContext* context, int64_t index, kit::Size size,
                                             const PenolithFillPatternMixerColors& mixer)
{
    if (!context)
        return;
    const int width = Pixels(size.width);
    const int height = Pixels(size.height);
    if (width == 0 || height == 0)
        return;
    const kit::Rect rect = kit::RectMake(0, 0, width, height);
    // Clearing comes before the kind is resolved, so an unknown kind or missing mixer colours
    // leave the area empty instead of showing old content.
    context->ClearRect(rect);
    std::optional<PenolithGradientDrawing> drawing = Drawing(index, size, mixer);
    if (!drawing)
        return;
    // The renderer's buffer lays out rows as an image does: top row first.
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return;
    // Rows of a 4-byte format have no padding.
    PenolithGradient_Render(pixels.bits(), width, height, *drawing);
    Ref<kit::Image> image = kit::Image::Make(pixels, kit::Size{static_cast<double>(width), static_cast<double>(height)});
    context->DrawImage(image.Get(), rect);
}

Ref<kit::Image> PenolithFillPatternPreview_GradientImage(int64_t index, kit::Size size,
                                                         const PenolithFillPatternMixerColors& mixer)
{
    const int width = Pixels(size.width);
    const int height = Pixels(size.height);
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    if (!bitmap)
        return nullptr;
    PenolithFillPatternPreview_DrawGradient(bitmap->Context(), index, size, mixer);
    // The image keeps the requested size in points even when the bitmap was cut to whole pixels.
    return bitmap->MakeImage(size);
}

Ref<kit::Image> PenolithFillPatternPreview_ImageFromPattern(const kit::Image* pattern, kit::Size size, kit::Color color)
{
    const int width = Pixels(size.width);
    const int height = Pixels(size.height);
    if (!pattern || width == 0 || height == 0)
        return nullptr;
    QImage result(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return nullptr;
    result.fill(Qt::transparent);
    const QImage& source = pattern->Pixels();
    // A pattern without pixels still yields a fully transparent image of the requested size,
    // whereas a null pattern yields null.
    if (!source.isNull()) {
        // The pattern's grey levels over black, without alpha: premultiplied
        // components are the pattern composited over black already.
        QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QImage grey(rgba.width(), rgba.height(), QImage::Format_Grayscale8);
        if (rgba.isNull() || grey.isNull())
            return nullptr;
        // The weights add up to 1, so a level never exceeds 255. Opaque pure red gives 54; white
        // at half alpha is stored as 128 and gives 128. Rows are fetched one by one because 8-bit
        // rows may be padded.
        for (int y = 0; y < rgba.height(); ++y) {
            const uchar* in = rgba.constScanLine(y);
            uchar* out = grey.scanLine(y);
            for (int x = 0; x < rgba.width(); ++x, in += 4)
                out[x] = static_cast<uchar>(std::lround(0.2126 * in[0] + 0.7152 * in[1] + 0.0722 * in[2]));
        }
        // The mask stretched over the whole result.
        QImage mask = grey.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mask.isNull())
            return nullptr;
        // A non-finite alpha counts as 0 and makes the result transparent; a non-finite colour
        // component counts as 0 too.
        const double alpha = std::clamp(std::isfinite(color.alpha) ? color.alpha : 0.0, 0.0, 1.0);
        const double red = std::isfinite(color.red) ? std::clamp(color.red, 0.0, 1.0) : 0.0;
        const double green = std::isfinite(color.green) ? std::clamp(color.green, 0.0, 1.0) : 0.0;
        const double blue = std::isfinite(color.blue) ? std::clamp(color.blue, 0.0, 1.0) : 0.0;
        for (int y = 0; y < height; ++y) {
            const uchar* level = mask.constScanLine(y);
            uchar* out = result.scanLine(y);
            for (int x = 0; x < width; ++x, out += 4) {
                // Colours are multiplied by coverage to keep them premultiplied, never above
                // alpha. With alpha 0.5, level 128 and red 1, coverage is about 0.251, so red and
                // alpha are both stored as 64.
                const double coverage = alpha * level[x] / 255.0;
                out[0] = Byte(red * coverage);
                out[1] = Byte(green * coverage);
                out[2] = Byte(blue * coverage);
                out[3] = Byte(coverage);
            }
        }
    }
    return kit::Image::Make(result, size);
}

Ref<kit::Image> PenolithFillPatternPreview_TintedImage(const kit::Image* image, kit::Color color)
{
    if (!image)
        return nullptr;
    QImage tinted = image->Pixels().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (tinted.isNull())
        return nullptr;
    {
        QPainter painter(&tinted);
        // SourceAtop keeps the image's own alpha, so the tint shows only where the image does. An
        // opaque colour replaces the image's colours; a half-transparent one mixes evenly with
        // them. The enclosing block ends the painter before the pixels are handed on.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(tinted.rect(), kit::Color_ToQColor(color));
    }
    return kit::Image::Make(tinted, image->GetSize());
}
