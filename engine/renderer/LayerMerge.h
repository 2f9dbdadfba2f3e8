// LayerMerge: merging one layer into another, as one undo group.
//
// `PEMerge`(a, b) queues the merge of layer a into layer b; the frame's
// drain opens a group, stacks the state records of a and then of b
// (LayerStateRecords.h) and the record "mergeLayer#<a>#<b>", whose stacking
// and redo merge, closes the group and starts the wet colour map afresh.
//
// The merge composites b (with its mode and opacity) and a over it (with
// its own) into a new layer that takes b's place, one lower when a was
// below b, with a new layer's opacity 1, visibility and Normal mode; both
// old layers are freed (and a fill animation over either stops). Undoing
// the record puts two blank layers at the old places, which the rest of the
// group fills back. A merge of a layer into itself is refused (logged): it
// would free a neighbour. Inside the frame, engine lock held; nothing while
// `disableUndoStack` is set; without an undo stack the merge is made at
// once.
#pragma once

#include <cstdint>

// Merges layer a into layer b without a record.
void DrawingRenderer_UndoStackMerge(int32_t a, int32_t b);
// Answers false (logged) for an index naming no layer and for a == b.
bool DrawingRenderer_StackMergeLayer(int32_t a, int32_t b);
