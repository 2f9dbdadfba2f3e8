/*
 * Makes a black grain image whose alpha comes from the red samples of a picture and three brush
 * settings. The picture is unpacked once into a tightly packed RGBA buffer, and SetParameters
 * stores the clamped settings beside the pixels. GetBytes then computes output on demand: it
 * derives thresholds and an opacity scale, scales each red sample and maps it to alpha. GrainImage
 * calls it row by row, so settings must be in place first, and a later change needs a new image.
 */
#include "canvas/PenolithBrushPreviewPixelBuffer.h"

#include "canvas/PenolithAssetLookup.h"

#include "foundation/ConsoleLog.h"
#include "kit/Image.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

const char* const PenolithBrushPreviewImageName = "PastelPreview";

namespace {

constexpr int MaximumSide = 4096;

float Clamped01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// The grain byte at `index` of the output (R, G, B black; A the grain).
uint8_t GrainByte(const PenolithBrushPreviewPixelBuffer* buffer, size_t index, PenolithBrushPreviewThresholds t,
                  double scale)
{
    size_t component = index % 4;
    if (component != 3)
        return 0;
    // An alpha byte has index 3, 7, 11 and so on, so stepping back 3 reaches the red byte of the
    // same pixel and never goes below 0.
    uint8_t red = buffer->pixels[index - 3];
    int value = static_cast<int>(red * scale);
    return PenolithBrushPreviewPixelBuffer_GrainAlpha(value, t);
}

} // namespace

PenolithBrushPreviewPixelBuffer PenolithBrushPreviewPixelBuffer_MakeFromImage(const QImage& picture)
{
    PenolithBrushPreviewPixelBuffer buffer;
    if (picture.isNull() || picture.width() > MaximumSide || picture.height() > MaximumSide)
        return buffer;
    QImage drawn(picture.width(), picture.height(), QImage::Format_RGBA8888_Premultiplied);
    if (drawn.isNull())
        return buffer;
    // A new QImage holds undefined pixels, and drawing blends over them, so transparent parts of
    // the picture would show garbage without this fill.
    drawn.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&drawn);
        painter.drawImage(0, 0, picture);
    }
    buffer.width = drawn.width();
    buffer.height = drawn.height();
    buffer.bytesPerRow = static_cast<size_t>(buffer.width) * 4;
    buffer.byteCount = buffer.bytesPerRow * static_cast<size_t>(buffer.height);
    buffer.pixels.resize(buffer.byteCount);
    for (int y = 0; y < buffer.height; ++y)
        std::memcpy(buffer.pixels.data() + y * buffer.bytesPerRow, drawn.constScanLine(y), buffer.bytesPerRow);
    return buffer;
}

PenolithBrushPreviewPixelBuffer* PenolithBrushPreviewPixelBuffer_Shared()
{
    // The initialiser runs on the first call only. A failed load is kept as an empty buffer and
    // not retried, and every caller gets the same mutable object, so settings made by one are seen
    // by all.
    static PenolithBrushPreviewPixelBuffer* shared = [] {
        std::string asset = std::string("images/") + PenolithBrushPreviewImageName + ".png";
        std::string path = PenolithAssetLookup_Locate(asset);
        QImage picture = path.empty() ? QImage() : QImage(QString::fromStdString(path));
        auto* made = new PenolithBrushPreviewPixelBuffer(PenolithBrushPreviewPixelBuffer_MakeFromImage(picture));
        if (made->byteCount == 0)
            foundation::ConsoleLog("PenolithBrushPreviewView: no grain picture at %s, the preview shows the plain stroke",
                                   path.empty() ? asset.c_str() : path.c_str());
        return made;
    }();
    return shared;
}

void PenolithBrushPreviewPixelBuffer_SetParameters(PenolithBrushPreviewPixelBuffer* buffer, float texture,
                                                   float contrast, float opacity)
{
    if (!buffer)
        return;
    buffer->texture = Clamped01(texture);
    buffer->contrast = Clamped01(contrast);
    buffer->exponentParameter = 0.2f;
    // Maps 0..1 onto 0.01..1, so zero opacity still leaves a faint grain.
    buffer->adjustedOpacity = Clamped01(opacity) * 0.99f + 0.01f;
}

PenolithBrushPreviewThresholds PenolithBrushPreviewPixelBuffer_Thresholds(float texture, float contrast)
{
    // Texture moves the centre of the ramp from 80 to 140, and contrast narrows its half width
    // from 64 to 0. At 0.5 each, e = 110 and f = 32 give low 78 and high 143. The extra 1 keeps
    // high above low even at full contrast.
    int e = static_cast<int>(Clamped01(texture) * 60.0f + 80.0f);
    int f = static_cast<int>((1.0f - Clamped01(contrast)) * 64.0f);
    PenolithBrushPreviewThresholds t;
    t.low = std::max(0, e - f);
    t.high = e + f < 255 ? e + f + 1 : 255;
    return t;
}

double PenolithBrushPreviewPixelBuffer_OpacityScale(const PenolithBrushPreviewPixelBuffer* buffer)
{
    double exponent = buffer && buffer->exponentParameter > 0.0f ? buffer->exponentParameter : 0.2;
    double adjusted = buffer ? std::clamp(static_cast<double>(buffer->adjustedOpacity), 0.0, 1.0) : 1.0;
    // With the exponent at 0.2 this is about 1 - (1 - a)^5, which rises fast: a = 0.5 already
    // gives 0.97. A null buffer gives 1, leaving samples unscaled.
    return 1.0 - std::pow(1.0 - adjusted, 1.0 / exponent);
}

uint8_t PenolithBrushPreviewPixelBuffer_GrainAlpha(int v, PenolithBrushPreviewThresholds t)
{
    if (v < t.low)
        return 0;
    if (v > t.high)
        return 255;
    // Guards the division below against equal thresholds.
    if (t.high <= t.low)
        return 255;
    // Linear between the thresholds, rounded down: v = 100 with 78 and 143 gives 22 / 65 * 255 =
    // 86.
    return static_cast<uint8_t>(static_cast<double>(v - t.low) / (t.high - t.low) * 255.0);
}

size_t PenolithBrushPreviewPixelBuffer_GetBytes(const PenolithBrushPreviewPixelBuffer* buffer, uint8_t* out,
                                                size_t position, size_t count)
{
    if (!buffer || !out || position >= buffer->byteCount)
        return 0;
    // Subtracting from the byte count, which the check above keeps larger than position, avoids
    // the overflow that position + count could have.
    size_t n = std::min(count, buffer->byteCount - position);
    PenolithBrushPreviewThresholds t = PenolithBrushPreviewPixelBuffer_Thresholds(buffer->texture, buffer->contrast);
    double scale = PenolithBrushPreviewPixelBuffer_OpacityScale(buffer);
    for (size_t i = 0; i < n; ++i)
        out[i] = GrainByte(buffer, position + i, t, scale);
    return n;
}

foundation::Ref<kit::Image> PenolithBrushPreviewPixelBuffer_GrainImage(const PenolithBrushPreviewPixelBuffer* buffer)
{
    if (!buffer || buffer->byteCount == 0)
        return nullptr;
    // Black with any alpha is valid premultiplied data, so the generated bytes go in unchanged.
    // Each row is written in full, so no prior fill is needed.
    QImage grain(buffer->width, buffer->height, QImage::Format_RGBA8888_Premultiplied);
    if (grain.isNull())
        return nullptr;
    for (int y = 0; y < buffer->height; ++y)
        PenolithBrushPreviewPixelBuffer_GetBytes(buffer, grain.scanLine(y), y * buffer->bytesPerRow, buffer->bytesPerRow);
    return kit::Image::Make(grain);
}
