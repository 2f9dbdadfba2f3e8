// LayerHidden: showing and hiding a layer, as an undo record.
//
// `PESetHidden` queues the change; the frame's drain stacks the record
// "hideLayer#<index>#<old>#<new>", whose stacking and redo set the new flag
// and whose undo sets the old one. The index is checked when the change
// runs, against the layers as the earlier queued operations left them: an
// index that names no layer is logged and the change dropped.
#pragma once

#include <cstdint>

// Stacks the hidden record for the layer (or, without an undo stack, sets
// the flag at once). Answers false (logged) for an index naming no layer,
// and false without doing anything while `disableUndoStack` is set.
bool DrawingRenderer_StackSetHidden(int32_t index, bool hidden);
