/*
 * Checks a borrowed block of RGBA pixels, finds the box around its visible ones and copies such a
 * box out as an image. Both operations validate the record first, since they index the bytes by
 * width and height without further checks.
 */
#include "canvas/PenolithLayerPixels.h"

#include <QColorSpace>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>

bool PenolithLayerPixels_IsValid(const PenolithLayerPixels& pixels)
{
    if (!pixels.bytes || pixels.width <= 0 || pixels.height <= 0)
        return false;
    size_t width = static_cast<size_t>(pixels.width);
    size_t height = static_cast<size_t>(pixels.height);
    // Dividing instead of multiplying keeps the test itself from overflowing; height is already
    // known to be positive.
    if (width > SIZE_MAX / 4 / height)
        return false;
    return pixels.length >= width * height * 4;
}

bool PenolithLayerPixels_VisibleBox(const PenolithLayerPixels& pixels, kit::Rect* box)
{
    if (!PenolithLayerPixels_IsValid(pixels))
        return false;
    // The minimums start past the last index and the maximums at -1, so the first visible pixel
    // sets all four, and a maxColumn still at -1 means none was found.
    long minColumn = pixels.width, maxColumn = -1, minRow = pixels.height, maxRow = -1;
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    for (long row = 0; row < pixels.height; ++row) {
        const uint8_t* line = pixels.bytes + static_cast<size_t>(row) * rowBytes;
        for (long column = 0; column < pixels.width; ++column) {
            if (line[static_cast<size_t>(column) * 4 + 3] == 0)
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = row;
        }
    }
    // Both limits are inclusive, hence the + 1 in the sizes: a lone pixel at column 3, row 5 gives
    // (3, 5, 1, 1).
    if (maxColumn < 0)
        return false;
    *box = kit::RectMake(minColumn, minRow, maxColumn - minColumn + 1, maxRow - minRow + 1);
    return true;
}

foundation::Ref<kit::Image> PenolithLayerPixels_ImageOfBox(const PenolithLayerPixels& pixels, kit::Rect box)
{
    if (!PenolithLayerPixels_IsValid(pixels))
        return nullptr;
    long x = static_cast<long>(box.origin.x);
    long y = static_cast<long>(box.origin.y);
    long w = static_cast<long>(box.size.width);
    long h = static_cast<long>(box.size.height);
    // Comparing with the room left after the origin avoids the sum x + w, which could overflow.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > pixels.width - x || h > pixels.height - y)
        return nullptr;
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return nullptr;
    // This only labels the pixels as sRGB; their values are not converted.
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    // Rows are copied singly because the source advances by the layer's full width and the image
    // by the box's. The image owns its copy, so the borrowed bytes may go afterwards.
    for (long row = 0; row < h; ++row)
        std::memcpy(image.scanLine(static_cast<int>(row)),
                    pixels.bytes + static_cast<size_t>(y + row) * rowBytes + static_cast<size_t>(x) * 4,
                    static_cast<size_t>(w) * 4);
    return kit::Image::Make(image);
}
