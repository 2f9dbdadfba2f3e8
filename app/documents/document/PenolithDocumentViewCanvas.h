// PenolithDocumentViewCanvas: the shared canvas (PenolithView) as a document
// loads into it and saves from it (PenolithDocumentCanvas.h). The forced
// frame is the view's synchronous draw (lock focus, draw the bounds, unlock
// focus) through PenolithViewWrapperCanvas.
//
// Ownership: the view is borrowed; make the adapter for one operation and
// drop it before the view goes. Main thread only.
#pragma once

#include "documents/document/PenolithDocumentCanvas.h"

#include "canvas/PenolithViewWrapperCanvas.h"

class PenolithView;

class PenolithDocumentViewCanvas final : public PenolithDocumentCanvas {
public:
    explicit PenolithDocumentViewCanvas(PenolithView* view) : view(view), frames(view) {}

    kit::Size drawableSize() const override;
    void setConfiguredDrawableSize(kit::Size size) override;
    PenolithEngineWrapperCanvas* engineCanvas() override { return &frames; }

private:
    PenolithView* view;
    PenolithViewWrapperCanvas frames;
};
