// LayerCompositingMode: a layer's blend mode, as the undo record
// "setLayerCompositingMode#<index>#<old>#<new>" (CompositingMode numbers).
//
// `PESetCompositingMode` queues the change; the frame's drain stacks the
// record, whose stacking and redo apply the new mode and whose undo the old
// one, read from the layer when stacked. Applying a mode sets the blend
// factors plain blending can show (Normal one / one-minus-source-alpha,
// Multiply destination-colour / one-minus-source-alpha, Screen one /
// one-minus-source-colour; other modes keep the factors), the layer's
// compositing mode (its program) and the render layer's mode
// (DrawingRenderer_SetRenderLayerCompositingMode). Inside the frame, engine
// lock held; nothing while `disableUndoStack` is set; without an undo stack
// the mode is applied at once.
#pragma once

#include <cstdint>

// Applies the mode to layer `index`, without a record.
void DrawingRenderer_UndoStackSetCompositingMode(int32_t index, int32_t mode);
// Answers false (logged) for an index naming no layer.
bool DrawingRenderer_StackSetCompositingMode(int32_t index, int32_t mode);
