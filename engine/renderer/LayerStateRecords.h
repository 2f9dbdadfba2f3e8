// LayerStateRecords: the records that bring a re-created layer back.
//
// Deleting and merging free layers; their undo inserts blank layers in the
// old places. So before the operation's own record they stack, for each
// layer that goes, a whole-layer pixel snapshot that is not redoable and
// hidden, compositing-mode and opacity records whose old and new values
// are both the layer's current ones: undoing the group then puts the
// opacity, mode, hidden flag and pixels back onto the new layer, and
// redoing sets the same values again. Inside the frame, engine lock held.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

// The whole document in layer points: {0, 0, width / scale x, height / scale y}.
Rect DrawingRenderer_WholeDocumentArea();
// Stacks the four records for layer `index` (snapshot over `curveArea`,
// which the caller sets to the whole document).
void DrawingRenderer_StackLayerState(int32_t index);
