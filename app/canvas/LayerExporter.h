// LayerExporter: a synchronous read of one engine layer's pixels as an
// image of width x height pixels (PenolithEngineImage.h).
//
// The class method makes the exporter, queues PEGetLayerCurrentRawData for
// the layer (not wet) with the exporter as handler and forces one frame of
// the canvas, in which the engine answers `onLayerRawDataReady:`.
// `resultImage` stays null when the engine held the request back (a pending
// stroke, tap or sticker touch; a late answer still fills the exporter), for
// an empty layer other than layer 0 (the engine sends no pixels), for a size
// no image can have and for bytes that are not width x height x 4. Callers
// pass layer indices below the engine wrapper's `numberOfLayers`.
//
// Ownership as PreviewExporter.h says. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstdint>

class PenolithEngineWrapperCanvas;
class PenolithView;

class LayerExporter final : public foundation::Object {
    FOUNDATION_CLASS(LayerExporter)

    static foundation::Ref<LayerExporter> exporterWithPenolithView(PenolithView* view, int64_t index, int64_t width,
                                                                   int64_t height);
    static foundation::Ref<LayerExporter> exporterWithCanvas(PenolithEngineWrapperCanvas* canvas, int64_t index,
                                                             int64_t width, int64_t height);

    int64_t index() const { return index_; }
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    kit::Image* resultImage() const { return resultImage_.Get(); }
    // The engine has answered with an image, or with none for an empty
    // layer; a held-back or failed read, or bytes that make no image, leave
    // this false.
    bool answered() const { return answered_; }

    // The engine's answer: [layer index, data or null marker]; the index is
    // not consulted (there is one request per exporter).
    void onLayerRawDataReady(foundation::Object* arguments);

private:
    LayerExporter(int64_t index, int64_t width, int64_t height) : index_(index), width_(width), height_(height) {}

    int64_t index_;
    int64_t width_;
    int64_t height_;
    foundation::Ref<kit::Image> resultImage_;
    bool answered_ = false;
};
