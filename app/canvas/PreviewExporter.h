// PreviewExporter: a synchronous read of the flattened drawing (the visible
// layers, bottom first, with their opacities and blend modes) as an image.
//
// The engine hands pixels out only inside a frame. The class method makes
// the exporter, queues PEGetPreviewRawData with the exporter as handler and
// at once forces one frame of the canvas (lock focus, draw the bounds,
// unlock focus), in which the engine answers `onPreviewRawDataReady:`; so
// `resultImage` is normally set when the class method returns. It stays null
// when the engine held the request back (a stroke, tap or sticker touch was
// pending: a late answer still fills the exporter), when the size is not one
// an image can have, or when the delivered bytes are not width x height x 4.
//
// The image is width x height pixels (PenolithEngineImage.h), or with
// `halfSize` (width div 2) x (height div 2), each side at least 1, scaled
// down smoothly once.
//
// Ownership: the engine retains the exporter until it has answered; the
// caller owns the answered exporter and reads `resultImage` from it. The
// canvas is borrowed for the call. Main thread only; the callback only
// builds and stores the image (it runs inside the engine's frame).
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstdint>

class PenolithEngineWrapperCanvas;
class PenolithView;

class PreviewExporter final : public foundation::Object {
    FOUNDATION_CLASS(PreviewExporter)

    static foundation::Ref<PreviewExporter> exporterWithPenolithView(PenolithView* view, int64_t width,
                                                                     int64_t height, bool halfSize = false);
    // The same over the canvas as the engine wrapper sees it (its
    // `displayNow` is the forced frame).
    static foundation::Ref<PreviewExporter> exporterWithCanvas(PenolithEngineWrapperCanvas* canvas, int64_t width,
                                                               int64_t height, bool halfSize = false);

    bool isHalfSize() const { return halfSize_; }
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    kit::Image* resultImage() const { return resultImage_.Get(); }
    // The engine has answered with an image; a held-back read or bytes that
    // make no image leave this false.
    bool answered() const { return answered_; }

    // The engine's answer: [data].
    void onPreviewRawDataReady(foundation::Object* arguments);

private:
    PreviewExporter(int64_t width, int64_t height, bool halfSize)
        : width_(width), height_(height), halfSize_(halfSize)
    {
    }

    int64_t width_;
    int64_t height_;
    bool halfSize_;
    foundation::Ref<kit::Image> resultImage_;
    bool answered_ = false;
};
