#include "documents/PenolithImageData.h"

#include <algorithm>
#include <cmath>

foundation::Ref<foundation::Data> PenolithImageData_PNG(const kit::Image* image)
{
    return image ? image->EncodedData("png") : nullptr;
}

foundation::Ref<foundation::Data> PenolithImageData_JPEG(const kit::Image* image, double compressionFactor)
{
    double factor = std::isfinite(compressionFactor) ? std::clamp(compressionFactor, 0.0, 1.0) : 1.0;
    return image ? image->EncodedData("jpeg", static_cast<int>(std::lround(factor * 100.0))) : nullptr;
}
