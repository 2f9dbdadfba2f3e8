// LayerFlip: mirroring a layer, as the undo records "flipLayerH#<index>"
// (left to right) and "flipLayerV#<index>" (top to bottom).
//
// `PEFlip` queues the mirror; the frame's drain stacks the record, whose
// stacking, undo and redo each mirror the layer again (mirroring twice is
// the identity), then starts the wet colour map afresh. A mirror replaces
// the Layer object at the index by a new one (so its identifier changes)
// that keeps every setting of the old one (LayerProperties.h); a fill
// animation over the old layer stops. Inside the frame, engine lock held;
// nothing while `disableUndoStack` is set; without an undo stack the mirror
// is made at once.
#pragma once

#include <cstdint>

// Replace layer `index` by its mirror image, without a record.
void DrawingRenderer_UndoStackFlipLayerH(int32_t index);
void DrawingRenderer_UndoStackFlipLayerV(int32_t index);
// Stack the records. Answer false (logged) for an index naming no layer.
bool DrawingRenderer_StackFlipLayerH(int32_t index);
bool DrawingRenderer_StackFlipLayerV(int32_t index);
