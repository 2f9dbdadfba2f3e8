// LayerDelete: removing a layer, as one undo group.
//
// `PEDeleteLayer` queues the removal; the frame's drain opens a group,
// stacks the layer's state records (LayerStateRecords.h) and the record
// "deleteLayer#<index>", whose stacking and redo remove and free the layer,
// and closes the group. Undoing the record inserts a blank document-sized
// layer at the index, and the rest of the group then gives it back its
// opacity, compositing mode, hidden flag and pixels. The main index does
// not move. Inside the frame, engine lock held; nothing while
// `disableUndoStack` is set; without an undo stack the layer is removed at
// once.
#pragma once

#include <cstdint>

// Answers false (logged) for an index naming no layer.
bool DrawingRenderer_StackDeleteLayer(int32_t index);
