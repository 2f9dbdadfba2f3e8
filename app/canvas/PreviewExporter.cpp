/*
 * Asks the engine for the drawing's pixels and turns the delivered bytes into an image. Both
 * factories end in exporterWithCanvas, which queues the request and then draws; the callback fills
 * in the same exporter that the caller gets back. The size fixed at construction serves both the
 * request and the reading of the reply.
 */
#include "canvas/PreviewExporter.h"

#include "canvas/PenolithEngineImage.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"

#include <QImage>

#include <algorithm>
#include <new>

const foundation::Class* PreviewExporter::StaticClass()
{
    static const foundation::Class type("PreviewExporter", foundation::Object::StaticClass(), {
        foundation::Method("onPreviewRawDataReady:", &PreviewExporter::onPreviewRawDataReady),
    });
    return &type;
}

foundation::Ref<PreviewExporter> PreviewExporter::exporterWithPenolithView(PenolithView* view, int64_t width,
                                                                           int64_t height, bool halfSize)
{
    if (!view)
        return exporterWithCanvas(nullptr, width, height, halfSize);
    // A wrapper on the stack is enough, because exporterWithCanvas uses it only for displayNow
    // before it returns.
    PenolithViewWrapperCanvas canvas(view);
    return exporterWithCanvas(&canvas, width, height, halfSize);
}

foundation::Ref<PreviewExporter> PreviewExporter::exporterWithCanvas(PenolithEngineWrapperCanvas* canvas,
                                                                     int64_t width, int64_t height, bool halfSize)
{
    foundation::Ref<PreviewExporter> exporter =
        foundation::Ref<PreviewExporter>::Adopt(new (std::nothrow) PreviewExporter(width, height, halfSize));
    if (!exporter)
        return nullptr;
    // A size the answer could not be an image of is not asked for (0 would
    // stand for the document's size, which this exporter does not know).
    if (!PenolithEngineImage_IsValidSize(width, height)) {
        foundation::ConsoleLog("PreviewExporter: no preview of %lld x %lld pixels", static_cast<long long>(width),
                               static_cast<long long>(height));
        return exporter;
    }
    // The request has to be queued before displayNow: the engine answers inside a frame, so a
    // frame drawn first would leave it waiting for a later one. With a null canvas it is queued
    // and no frame is forced.
    PEGetPreviewRawData(exporter.Get(), static_cast<long>(width), static_cast<long>(height), false);
    if (canvas)
        canvas->displayNow();
    return exporter;
}

void PreviewExporter::onPreviewRawDataReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    foundation::Ref<kit::Image> image =
        PenolithEngineImage_Make(list ? list->ObjectAtIndex(0) : nullptr, width_, height_, "PreviewExporter");
    // Set from the full-size image, before any halving.
    answered_ = static_cast<bool>(image);
    if (!image || !halfSize_) {
        resultImage_ = image;
        return;
    }
    // A side of one pixel halves to one, not to nothing.
    int64_t halfWidth = std::max<int64_t>(1, width_ / 2);
    // Division rounds down and each side is rounded on its own, so 101 x 1 becomes 50 x 1; the
    // scaling therefore ignores the aspect ratio to hit exactly this size.
    int64_t halfHeight = std::max<int64_t>(1, height_ / 2);
    QImage halved = image->Pixels().scaled(static_cast<int>(halfWidth), static_cast<int>(halfHeight),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resultImage_ = kit::Image::Make(halved);
}
