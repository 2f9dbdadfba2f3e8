/*
 * Reads all layers in one forced frame by queuing a request for each with the same exporter as
 * handler. Every request first gets a null marker in resultImages_, and onLayerRawDataReady swaps
 * the marker for an image at the index the answer names. The order in which answers arrive
 * therefore does not matter. A marker that remains does not tell an empty layer from a failed
 * read.
 */
#include "canvas/LayersExporter.h"

#include "canvas/PenolithEngineImage.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"

#include <new>

const foundation::Class* LayersExporter::StaticClass()
{
    static const foundation::Class type("LayersExporter", foundation::Object::StaticClass(), {
        foundation::Method("onLayerRawDataReady:", &LayersExporter::onLayerRawDataReady),
    });
    return &type;
}

LayersExporter::LayersExporter(int64_t width, int64_t height)
    : width_(width), height_(height), resultImages_(foundation::Array::Make())
{
}

foundation::Ref<LayersExporter> LayersExporter::exporterWithPenolithView(PenolithView* view, int64_t width,
                                                                         int64_t height)
{
    if (!view)
        return exporterWithCanvas(nullptr, width, height);
    PenolithViewWrapperCanvas canvas(view);
    return exporterWithCanvas(&canvas, width, height);
}

foundation::Ref<LayersExporter> LayersExporter::exporterWithCanvas(PenolithEngineWrapperCanvas* canvas, int64_t width,
                                                                   int64_t height, PenolithEngineWrapper* wrapper)
{
    foundation::Ref<LayersExporter> exporter =
        foundation::Ref<LayersExporter>::Adopt(new (std::nothrow) LayersExporter(width, height));
    // The array is made in the constructor and can fail on its own, so it is checked along with
    // the exporter.
    if (!exporter || !exporter->resultImages_)
        return nullptr;
    if (!PenolithEngineImage_IsValidSize(width, height)) {
        foundation::ConsoleLog("LayersExporter: no read of the layers at %lld x %lld pixels",
                               static_cast<long long>(width), static_cast<long long>(height));
        // The array is still empty here, without even null markers, so callers should go by its
        // count and not by the number of layers.
        return exporter;
    }
    if (!wrapper)
        wrapper = PenolithEngineWrapper::sharedInstance();
    for (uint64_t i = 0; i < wrapper->numberOfLayers(); ++i) {
        // Added before the request so that the entry exists however soon the answer comes; the
        // handler turns away indices at or beyond the count.
        exporter->resultImages_->AddObject(foundation::Null::Get());
        PEGetLayerCurrentRawData(static_cast<long>(i), exporter.Get(), static_cast<long>(width),
                                 static_cast<long>(height), false);
    }
    if (canvas)
        canvas->displayNow();
    return exporter;
}

void LayersExporter::onLayerRawDataReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    auto* index = list ? foundation::As<foundation::Number>(list->ObjectAtIndex(0)) : nullptr;
    foundation::Object* pixels = list ? list->ObjectAtIndex(1) : nullptr;
    // With three layers queued, 0 to 2 are accepted and 3 is passed over. An answer without a
    // usable number is logged as -1.
    if (!index || index->IsReal() || index->LongLongValue() < 0 ||
        static_cast<uint64_t>(index->LongLongValue()) >= resultImages_->Count()) {
        foundation::ConsoleLog("LayersExporter: an answer for layer %lld, which was not asked for, is passed over",
                               index ? index->LongLongValue() : -1LL);
        return;
    }
    // The entry keeps what it has, which is the null marker unless an earlier answer brought an
    // image.
    if (!foundation::Is<foundation::Data>(pixels))
        return;
    foundation::Ref<kit::Image> image = PenolithEngineImage_Make(pixels, width_, height_, "LayersExporter");
    // Replacing keeps the count and the other positions unchanged, so entry i still belongs to
    // layer i. Bytes that make no image leave the entry alone.
    if (image)
        resultImages_->ReplaceObjectAtIndex(static_cast<size_t>(index->LongLongValue()), image.Get());
}
