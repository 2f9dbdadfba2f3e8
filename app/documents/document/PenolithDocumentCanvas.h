// PenolithDocumentCanvas: what loading and saving a document ask of the
// canvas that shows it.
//
//   drawableSize               the canvas's drawable size in pixels (the
//                              size the previews are rendered at)
//   setConfiguredDrawableSize  the document size the canvas sets the engine
//                              up with at its first frame
//   engineCanvas               the canvas as the engine wrapper and the pixel
//                              exporters see it; its `displayNow` is the
//                              forced frame in which queued engine work runs
//
// PenolithDocumentViewCanvas.h is the one over the shared PenolithView;
// tests give their own. Borrowed by the steps for the length of a call.
// Main thread only.
#pragma once

#include "canvas/PenolithEngineWrapperCanvas.h"

#include "kit/Geometry.h"

class PenolithDocumentCanvas {
public:
    virtual kit::Size drawableSize() const = 0;
    virtual void setConfiguredDrawableSize(kit::Size size) = 0;
    virtual PenolithEngineWrapperCanvas* engineCanvas() = 0;

protected:
    ~PenolithDocumentCanvas() = default;
};
