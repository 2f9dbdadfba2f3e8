/*
 * Reads one layer by queuing a request with the engine and then forcing a frame, during which the
 * answer comes back to onLayerRawDataReady. That method fills resultImage_ and answered_, which
 * the caller inspects once the factory method returns. The request has to be queued before
 * displayNow, or the forced frame would have nothing to answer.
 */
#include "canvas/LayerExporter.h"

#include "canvas/PenolithEngineImage.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/Data.h"

#include <new>

const foundation::Class* LayerExporter::StaticClass()
{
    static const foundation::Class type("LayerExporter", foundation::Object::StaticClass(), {
        foundation::Method("onLayerRawDataReady:", &LayerExporter::onLayerRawDataReady),
    });
    return &type;
}

foundation::Ref<LayerExporter> LayerExporter::exporterWithPenolithView(PenolithView* view, int64_t index,
                                                                       int64_t width, int64_t height)
{
    if (!view)
        return exporterWithCanvas(nullptr, index, width, height);
    // The wrapper canvas lives only for this call, which is enough because the frame is forced
    // before exporterWithCanvas returns.
    PenolithViewWrapperCanvas canvas(view);
    return exporterWithCanvas(&canvas, index, width, height);
}

foundation::Ref<LayerExporter> LayerExporter::exporterWithCanvas(PenolithEngineWrapperCanvas* canvas, int64_t index,
                                                                 int64_t width, int64_t height)
{
    foundation::Ref<LayerExporter> exporter =
        foundation::Ref<LayerExporter>::Adopt(new (std::nothrow) LayerExporter(index, width, height));
    // Null means only that memory ran out; a refused request still returns an exporter, with
    // answered() false.
    if (!exporter)
        return nullptr;
    // The upper bound keeps the index intact in the cast to long, which has 32 bits on some
    // platforms.
    if (index < 0 || index > INT32_MAX || !PenolithEngineImage_IsValidSize(width, height)) {
        foundation::ConsoleLog("LayerExporter: no read of layer %lld at %lld x %lld pixels",
                               static_cast<long long>(index), static_cast<long long>(width),
                               static_cast<long long>(height));
        return exporter;
    }
    PEGetLayerCurrentRawData(static_cast<long>(index), exporter.Get(), static_cast<long>(width),
                             static_cast<long>(height), false);
    // Without a canvas the request stays queued and no frame is forced here, so the exporter may
    // come back unanswered.
    if (canvas)
        canvas->displayNow();
    return exporter;
}

void LayerExporter::onLayerRawDataReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    auto* index = list ? foundation::As<foundation::Number>(list->ObjectAtIndex(0)) : nullptr;
    // Only a number that is real or differs from index_ turns an answer away: with layer 3 asked
    // for, an answer for 5 leaves the exporter as it was.
    if (index && (index->IsReal() || index->LongLongValue() != index_)) {
        foundation::ConsoleLog("LayerExporter: an answer for layer %lld, where layer %lld was asked for, is passed "
                               "over",
                               index->LongLongValue(), static_cast<long long>(index_));
        return;
    }
    foundation::Object* pixels = list ? list->ObjectAtIndex(1) : nullptr;
    // No data (an empty layer) is an answer, not a fault: nothing to log.
    bool hasData = foundation::Is<foundation::Data>(pixels);
    resultImage_ = hasData ? PenolithEngineImage_Make(pixels, width_, height_, "LayerExporter") : nullptr;
    // Bytes that make no image are no answer: the layer is not empty.
    answered_ = !hasData || resultImage_;
}
