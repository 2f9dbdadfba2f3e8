// PenolithViewWrapperCanvas: the shared canvas (PenolithView) as the engine
// wrapper and the undo manager see it (PenolithEngineWrapperCanvas).
//
// Each request goes to the canvas: a redraw request marks it, a synchronous
// draw is its performDrawRect, the layer and document edits are its
// markLayerDirty and markDocumentDirty, the mode and colour are its own, and
// the cursor rectangles of its window are discarded and rebuilt. Lifting the
// current layer into a sticker belongs to the canvas's image import and the
// draw handler's cutter; whoever builds them installs it with
// `setLiftCurrentLayer` (until then the request is logged and refused).
//
// Ownership: the canvas is borrowed; the adapter lives no longer than it
// (the controller that makes both drops the adapter first). Main thread only.
#pragma once

#include "canvas/PenolithEngineWrapperCanvas.h"

#include <functional>

class PenolithView;

class PenolithViewWrapperCanvas final : public PenolithEngineWrapperCanvas {
public:
    explicit PenolithViewWrapperCanvas(PenolithView* view) : view(view) {}

    PenolithView* canvas() const { return view; }
    void setLiftCurrentLayer(std::function<void()> lift) { liftCurrentLayer = std::move(lift); }

    void setNeedsDisplay() override;
    void displayNow() override;
    void markLayerDirty() override;
    void markDocumentDirty() override;
    void rebuildCursorRects() override;
    void setMode(int mode) override;
    void createStickerFromCurrentLayer() override;
    kit::Color currentColor() const override;
    kit::Window* window() const override;
    void performWithContext(const std::function<void()>& work) override;

private:
    PenolithView* view;
    std::function<void()> liftCurrentLayer;
};
