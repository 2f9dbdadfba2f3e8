#include "documents/PenolithImageData.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

foundation::Ref<foundation::Data> PenolithImageData_PNG(const kit::Image* image)
{
    return image ? image->EncodedData("png") : nullptr;
}

foundation::Ref<foundation::Data> PenolithImageData_JPEG(const kit::Image* image, double compressionFactor)
{
    if (!image || image->Pixels().isNull())
        return nullptr;
    double factor = std::isfinite(compressionFactor) ? std::clamp(compressionFactor, 0.0, 1.0) : 1.0;
    // JPEG has no alpha: what is transparent (no paper under it) is laid
    // over white, not dropped to black.
    QImage opaque(image->Pixels().size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return nullptr;
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image->Pixels());
    }
    foundation::Ref<kit::Image> flattened = kit::Image::Make(opaque, image->GetSize());
    return flattened ? flattened->EncodedData("jpeg", static_cast<int>(std::lround(factor * 100.0))) : nullptr;
}
