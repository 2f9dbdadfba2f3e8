// LayerDuplicate: copying a layer, as the undo record
// "duplicateLayer#<index>".
//
// `PEDuplicate` queues the copy; the frame's drain stacks the record, whose
// stacking and redo insert above the layer a new layer holding its pixels
// and every setting (LayerProperties.h), and whose undo removes and frees
// the layer above it; then the wet colour map starts afresh. The main
// index does not move. Inside the frame, engine lock held; nothing while
// `disableUndoStack` is set; without an undo stack the copy is made at once.
#pragma once

#include <cstdint>

// Inserts the copy of layer `index` at index + 1, without a record.
void DrawingRenderer_UndoStackDuplicateLayer(int32_t index);
// Answers false (logged) for an index naming no layer.
bool DrawingRenderer_StackDuplicateLayer(int32_t index);
