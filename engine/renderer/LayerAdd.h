// LayerAdd: adding a drawing layer on top of the document, with or without
// an undo record.
//
// `PEAddLayerWH` (and `PEAddLayer`, which passes 0 for both sizes, meaning
// the document's) queues the addition; the frame's drain creates the layer
// (transparent, blending one and one-minus-source-alpha, erased, framed like
// layer 0) and appends it. With the stack flag the addition is an undo
// record named "addLayer#<width>#<height>": stacking it adds the layer,
// undoing it removes the top layer, redoing adds one again. The main index
// does not move.
#pragma once

struct Layer;

// Creates and appends a layer of that size (pixels); answers it, or null.
Layer* DrawingRenderer_CreateLayer(float width, float height);
// Stacks the add record (which adds the layer); without an undo stack the
// layer is added without a record; nothing while `disableUndoStack` is set.
void DrawingRenderer_StackAddLayer(int width, int height);
