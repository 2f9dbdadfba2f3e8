// PenolithViewDelegate: how the canvas (PenolithView) reports to, and asks,
// the document window's controller.
//
// Every method is required. The canvas sends them only while it has a
// delegate; it does not own it (the controller clears itself from the canvas
// before it goes away). Main thread only.
//
//   isDocumentSetup        at every draw while the canvas is not ready: YES
//                          for a new document at once, for an opened one once
//                          its layers are in the engine
//   engineReady            once per reset, in the draw at which
//                          isDocumentSetup first answers YES, before that
//                          draw's engine frame
//   dryWasEnabled/Disabled after a frame in which the main layer became wet /
//                          dry
//   layerWasEdited         at the end of markLayerDirty
//   documentWasEdited      at the end of markDocumentDirty
//   currentFrameWasEdited  after every accepted setCurrentFrame
//   brush editor and colour picker requests: by setMode
//   cursorRect             the area (canvas coordinates) where the arrow
//                          replaces the handler's cursor; zero for none
//   shiftRuler             when Shift goes down (YES) or up (NO)
//   togglePalette          on the Tab key
#pragma once

#include "kit/Geometry.h"

class PenolithViewDelegate {
public:
    virtual ~PenolithViewDelegate() = default;

    virtual bool isDocumentSetup() = 0;
    virtual void engineReady() = 0;
    virtual void dryWasEnabled() = 0;
    virtual void dryWasDisabled() = 0;
    virtual void layerWasEdited() = 0;
    virtual void documentWasEdited() = 0;
    virtual void currentFrameWasEdited() = 0;

    virtual bool isBrushEditorHidden() = 0;
    // kind 0: size and opacity; kind 1: pastel texture.
    virtual void showBrushEditor(int kind) = 0;
    virtual void hideBrushEditor() = 0;
    virtual bool isColorPickerHidden() = 0;
    virtual void showColorPicker() = 0;
    virtual void hideColorPicker() = 0;

    virtual kit::Rect cursorRect() = 0;
    virtual void shiftRuler(bool shiftDown) = 0;
    virtual void togglePalette() = 0;
};
