// LayerOpacity: a committed opacity change, as the undo record
// "setLayerOpacity#<index>#<old>#<new>", both opacities written as the bit
// pattern of their 32-bit float (1.0 is 1065353216, 0.5 is 1056964608).
//
// Stacking and redoing set the new opacity, undoing the old one, read from
// the layer when stacked. Called inside the frame with the engine lock held;
// nothing while `disableUndoStack` is set. Without an undo stack the value is
// set at once.
//
// `PESetOpacity` with its commit flag queues the record (the frame's drain
// stacks it); without the flag it is a preview: the opacity, limited to
// `maxOpacity` and then to at least `minOpacity` (the preset's limits), is
// set on the layer at once, with no record and no report. Nothing at all
// happens before the document has layers.
#pragma once

#include <cstdint>

// Answers false (logged) for an index naming no layer.
bool DrawingRenderer_StackSetOpacity(int32_t index, float opacity);

// The preview opacity: at most `maxOpacity`, then at least `minOpacity`.
float DrawingRenderer_PreviewOpacity(float opacity);
