// LayersExporter: a synchronous read of every engine layer's pixels, each
// as an image of width x height pixels (PenolithEngineImage.h).
//
// The class method queues one PEGetLayerCurrentRawData per layer of the
// engine wrapper (its `numberOfLayers`, read again after each request), each
// with the exporter as handler, then forces one frame of the canvas that
// answers them all. `resultImages` holds one entry per layer index: the
// layer's image, or the null marker (foundation::Null) when the engine gave
// no pixels (an empty layer other than layer 0, a request held back by a
// pending stroke, tap or sticker touch) or bytes that are not width x height
// x 4. An answer whose index names no entry is passed over (logged).
//
// Ownership as PreviewExporter.h says; the wrapper is borrowed for the call
// (null: the shared one). Main thread only.
#pragma once

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>

class PenolithEngineWrapper;
class PenolithEngineWrapperCanvas;
class PenolithView;

class LayersExporter final : public foundation::Object {
    FOUNDATION_CLASS(LayersExporter)

    static foundation::Ref<LayersExporter> exporterWithPenolithView(PenolithView* view, int64_t width,
                                                                    int64_t height);
    static foundation::Ref<LayersExporter> exporterWithCanvas(PenolithEngineWrapperCanvas* canvas, int64_t width,
                                                              int64_t height, PenolithEngineWrapper* wrapper = nullptr);

    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    // Entries are kit::Image or foundation::Null. Borrowed.
    foundation::Array* resultImages() const { return resultImages_.Get(); }

    // The engine's answer: [layer index, data or null marker].
    void onLayerRawDataReady(foundation::Object* arguments);

private:
    LayersExporter(int64_t width, int64_t height);

    int64_t width_;
    int64_t height_;
    foundation::Ref<foundation::Array> resultImages_;
};
