// LayerErase: emptying a layer.
//
// `PEEraseLayer`(index, stack) queues the erase; the frame's drain commits
// a floating sticker, then, with the stack flag, first stacks a redoable whole-layer snapshot ("layer#%u#%u"),
// then erases the layer (transparent and empty) and starts the wet colour
// map afresh. Without the flag, and while the undo stack is disabled, the
// layer is erased with no record. An index naming no layer is logged and
// the erase dropped. Inside the frame, engine lock held.
#pragma once

#include <cstdint>

void DrawingRenderer_EraseLayerAt(int32_t index, bool stack);
