// UndoRecords: the layer pixel-snapshot record "layer#%u#%u" and the undo
// entry points (PEUndo, PERedo, groups, PEStackLayer, PEInitUndoManager ...).
//
// Stacking "layer#<index>#<redoable>" reads the layer's region over
// `curveArea` (one pixel of margin, clipped; {0, 0, -1, -1} = whole layer)
// into a StackLayerElement that the snapshot writer compresses to a
// temporary file; a large region is read back over the next frames
// (SnapshotReadback.h), and an undo or redo of it finishes that first. Undo puts the region back; a redoable record first keeps
// the layer's current region, so redo swaps it back. Index -1 (printed
// 4294967295) is the alpha layer, -2 (4294967294) the super layer; an index
// past the layers that is not -2 means the alpha layer.
//
// A record is never refused because the writer is still busy (with any
// renderer, the smudge included): the snapshot waits in memory until the
// writer gets to it. `PEStackLayer` always snapshots the whole layer.
// `PEUndo` and `PERedo` first tell a recording ("undoRecord", "redoRecord"
// on `recordHandler`, "()V") when one is on at the time of the call.
//
// Callers (the stroke commit, layer operations) call these inside the frame
// with the engine lock held; each does nothing while `disableUndoStack` is
// set. Records land in the innermost open group of `undoStack`.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct Layer;

extern bool disableUndoStack;

// Region of a layer snapshot for `area` (points) on a layer of `width` x
// `height` pixels at `scale` pixels per point; rows counted from the bottom.
struct UndoRegion {
    int32_t x, y, width, height;
};
UndoRegion DrawingRenderer_LayerSnapshotRegion(Rect area, int32_t width, int32_t height, Point scale);

// Stacks one "layer#%u#%u" record over the current `curveArea`.
void DrawingRenderer_StackLayer(int32_t layerIndex, bool redoable);

// The layer a record's index names (see above).
Layer* DrawingRenderer_ResolveRecordLayer(uint32_t index);

// Queued handlers behind the undo entry points (the frame runs them). Each
// lands a floating sticker first (StickerCommit.h); when that landing was a
// cancel, which undid the sticker's own cut, an undo or redo stops there:
// the undo has been done, and a redo would re-apply the cut without its
// sticker.
void DrawingRenderer_CallUndoManager(void (*operation)(struct UndoStack* stack));
