/*
 * Turns a block of engine pixels into a kit image that shares the block's memory. The checks run
 * first and the data is retained only once they pass, so their early returns have nothing to
 * release. From then on the QImage holds that retain and gives it back through ReleaseData.
 */
#include "canvas/PenolithEngineImage.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"

#include <QImage>

namespace {

void ReleaseData(void* data) { static_cast<foundation::Data*>(data)->Release(); }

} // namespace

bool PenolithEngineImage_IsValidSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= PenolithEngineImageMaximumSide &&
           height <= PenolithEngineImageMaximumSide;
}

foundation::Ref<kit::Image> PenolithEngineImage_Make(foundation::Object* object, int64_t width, int64_t height,
                                                     const char* what)
{
    auto* data = foundation::As<foundation::Data>(object);
    if (!data) {
        foundation::ConsoleLog("%s: the engine gave no pixels", what);
        return nullptr;
    }
    if (!PenolithEngineImage_IsValidSize(width, height)) {
        foundation::ConsoleLog("%s: no image of %lld x %lld pixels", what, static_cast<long long>(width),
                               static_cast<long long>(height));
        return nullptr;
    }
    // The largest accepted size needs 16384 × 16384 × 4 = 1073741824 bytes. The length must match
    // exactly, so rows with padding are refused.
    uint64_t expected = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (data->Length() != expected || !data->Bytes()) {
        foundation::ConsoleLog("%s: %zu bytes are no %lld x %lld image", what, data->Length(),
                               static_cast<long long>(width), static_cast<long long>(height));
        return nullptr;
    }
    data->Retain();
    QImage pixels(data->Bytes(), static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(width) * 4,
                  QImage::Format_RGBA8888_Premultiplied, ReleaseData, data);
    // A null QImage has not taken over the data and will not call ReleaseData, so the retain is
    // given back by hand.
    if (pixels.isNull()) {
        data->Release();
        return nullptr;
    }
    return kit::Image::Make(pixels);
}
