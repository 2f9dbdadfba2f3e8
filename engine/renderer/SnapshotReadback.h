// SnapshotReadback: taking a layer region's undo snapshot without stalling
// the frame that takes it.
//
// Reading a large region back at once (tens of milliseconds for a whole
// 4096 x 4096 layer) would stall the frame of the commit. A region larger
// than the per-frame budget is instead copied on the GPU into a copy layer
// of a pending slot, and every frame reads at most the budget's worth of its
// rows into the element's pixels (oldest slot first). While that lasts the
// element is `filling`: the snapshot writer leaves it alone, and it is
// queued for the writer once its last row is in. A region within the budget
// is read at once and queued, as is any region when no copy can be made: a
// snapshot is never lost for want of a copy.
//
// Whoever needs the bytes before the read-back is done finishes it at once
// (SnapshotReadback_Finish: an undo, a redo, the teardown of the surface);
// dropping a record cancels its read-back. The copy is the layer's region
// as it was when taken, whatever happens to the layer afterwards (a new
// stroke, its deletion).
//
// GPU memory: at most SnapshotReadback_SlotCount pending read-backs, each
// holding one copy layer the size of the largest layer it copied from (a
// document layer). A snapshot taken while every slot is busy first
// finishes the oldest at once. A free slot keeps its copy layer for the next
// snapshot, since making a layer-sized texture costs about as much as the
// read-back it saves; SnapshotReadback_TearDown frees them.
//
// Ownership: the slots borrow their elements (the undo record owns them) and
// own their copy layers. Engine thread, under the engine lock, with the GL
// context current.
#pragma once

#include <cstddef>

struct Layer;
struct StackLayerElement;

constexpr int SnapshotReadback_SlotCount = 2;
// Bytes read back per frame unless set otherwise: 96 rows of a 4096-pixel
// layer, about a millisecond on llvmpipe (the pages the rows land in are
// new, and faulting them in is most of the cost).
constexpr size_t SnapshotReadback_DefaultFrameBudget = size_t{3} << 19;

// Takes the element's region (x, y, width, height, rows from the bottom) of
// `source` into the element's allocated `pixels`: at once, or through a
// pending slot (see above). Queues the element for the writer when read.
void SnapshotReadback_Take(Layer* source, StackLayerElement* element);
// Reads up to the budget's worth of pending rows; queues finished elements.
// Once per frame. Leaves the GL bindings it touches as it found them.
void SnapshotReadback_Advance();
// Reads the rest of the element's pending rows at once and queues it;
// nothing when the element has no read-back pending.
void SnapshotReadback_Finish(StackLayerElement* element);
// Forgets the element's pending read-back (its record is being dropped);
// the element stays `filling`, so the writer never writes its partial bytes.
void SnapshotReadback_Cancel(StackLayerElement* element);
// Finishes every pending read-back, then frees the slots' copy layers (the
// surface is going).
void SnapshotReadback_TearDown();
// Pending read-backs.
int SnapshotReadback_PendingCount();
// Whether the element's read-back is pending.
bool SnapshotReadback_IsPending(const StackLayerElement* element);
// The per-frame budget in bytes (at least one row is read per frame); 0
// restores the default.
void SnapshotReadback_SetFrameBudget(size_t bytes);
