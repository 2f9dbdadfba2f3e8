// LayerMove: moving a layer in the stack, as the undo record
// "move#<from>#<to>".
//
// Stacking (and redoing) the record takes the layer out at `from` and
// inserts it at `to` (counted after the removal); undoing moves it from
// `to` back to `from`. Called inside the frame with the engine lock held;
// nothing while `disableUndoStack` is set. Without an undo stack the move is
// made at once. `PEMove` queues the move; the frame's drain stacks the
// record and then starts the wet colour map afresh.
#pragma once

#include <cstdint>

// Answers false (logged) when either index names no layer.
bool DrawingRenderer_StackMoveLayer(int32_t from, int32_t to);
