/*
 * Loads an image file, converts it to one of two fixed sample layouts and packs its rows into one
 * array that SampleAt indexes.
 */
#include "kit/BitmapImageRep.h"

#include <QImage>

#include <algorithm>
#include <new>

namespace kit {

std::unique_ptr<BitmapImageRep> BitmapImageRep::MakeFromFile(const std::string& path)
{
    QImage decoded;
    if (path.empty() || !decoded.load(QString::fromStdString(path)) || decoded.width() <= 0 ||
        decoded.height() <= 0)
        return nullptr;
    bool grey = decoded.format() == QImage::Format_Grayscale8 || decoded.format() == QImage::Format_Grayscale16 ||
                (decoded.format() == QImage::Format_Indexed8 && decoded.isGrayscale() && !decoded.hasAlphaChannel());
    QImage pixels = decoded.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    if (pixels.isNull())
        return nullptr;
    std::unique_ptr<BitmapImageRep> rep(new (std::nothrow) BitmapImageRep());
    if (!rep)
        return nullptr;
    rep->width = pixels.width();
    rep->height = pixels.height();
    rep->samples = grey ? 1 : 4;
    size_t rowBytes = static_cast<size_t>(rep->width) * rep->samples;
    rep->bytes.resize(rowBytes * rep->height);
    // QImage pads scan lines to a multiple of 4 bytes, so rows are copied one by one: a grey row 5
    // pixels wide takes 8 bytes there but 5 here.
    for (int y = 0; y < rep->height; ++y) {
        const uchar* row = pixels.constScanLine(y);
        std::copy(row, row + rowBytes, rep->bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
    }
    return rep;
}

uint8_t BitmapImageRep::SampleAt(int x, int y, int index) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || index < 0 || index >= samples)
        return 0;
    // In an RGBA image 10 wide, sample 2 of pixel (3, 1) is byte (1 * 10 + 3) * 4 + 2 = 54.
    return bytes[(static_cast<size_t>(y) * width + x) * samples + index];
}

} // namespace kit
