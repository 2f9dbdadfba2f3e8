// PenolithEngineWrapperCanvas: what the engine wrapper and the undo manager
// ask of the canvas they redraw.
//
// The canvas (PenolithView) implements it; the wrapper's `viewToRefresh` and
// the undo manager's `view` point at it. Every engine call that is queued
// runs in the canvas's next frame, so these requests are how the wrapper gets
// its queued work done:
//   - setNeedsDisplay: the next frame of the run loop draws;
//   - displayNow: a synchronous draw over the canvas's bounds (lock focus,
//     draw, unlock focus); the queued engine work has run when it returns;
//   - markLayerDirty / markDocumentDirty: a synchronous draw, then the
//     document window learns that the current layer / the document changed;
//   - rebuildCursorRects: discards and rebuilds the canvas's cursor
//     rectangles (the cursor follows the tool and the drying state);
//   - setMode: the canvas's input mode (0 is draw; refused while a handler is
//     triggered);
//   - createStickerFromCurrentLayer: lifts the current layer into a floating
//     sticker;
//   - currentColor: the brush colour, sRGB;
//   - window: the window holding the canvas, or null;
//   - performWithContext: runs engine work that draws outside the canvas's
//     own frames (a direct PEOnDrawFrame) with the canvas's GL context
//     current and its framebuffer bound; a canvas without a context runs it
//     as it is.
//
// Ownership: borrowed both ways. Whoever gives the wrapper or the undo
// manager a canvas takes it back (sets null) before the canvas goes away; the
// platform's weak reference is emulated this way. Main thread only.
#pragma once

#include "kit/Color.h"

#include <functional>

namespace kit {
class Window;
}

class PenolithEngineWrapperCanvas {
public:
    virtual void setNeedsDisplay() = 0;
    virtual void displayNow() = 0;
    virtual void markLayerDirty() = 0;
    virtual void markDocumentDirty() = 0;
    virtual void rebuildCursorRects() = 0;
    virtual void setMode(int mode) = 0;
    virtual void createStickerFromCurrentLayer() = 0;
    virtual kit::Color currentColor() const = 0;
    virtual kit::Window* window() const = 0;
    virtual void performWithContext(const std::function<void()>& work) { work(); }

protected:
    ~PenolithEngineWrapperCanvas() = default;
};
