#include "documents/PenolithImageData.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

foundation::Ref<foundation::Data> Encode(const kit::Image* image, const char* format, int quality)
{
    if (!image || image->Pixels().isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return nullptr;
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image->Pixels()))
        return nullptr;
    return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

foundation::Ref<foundation::Data> PenolithImageData_PNG(const kit::Image* image) { return Encode(image, "png", -1); }

foundation::Ref<foundation::Data> PenolithImageData_JPEG(const kit::Image* image, double compressionFactor)
{
    double factor = std::isfinite(compressionFactor) ? std::clamp(compressionFactor, 0.0, 1.0) : 1.0;
    return Encode(image, "jpeg", static_cast<int>(std::lround(factor * 100.0)));
}
