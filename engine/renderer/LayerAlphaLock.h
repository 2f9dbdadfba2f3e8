// LayerAlphaLock: locking a layer's alpha, at once and without a record.
//
// `PESetAlphaLocked` sets the layer's alpha-locked-on-render flag (strokes
// on it then keep its alpha). While a dual-brush preset is loaded, locking
// the main layer also paints dry (the render layer's wet flag off) and
// unlocking gives back the preset's wet setting (`currentWet`); choosing
// the main layer (`PESetLayerIndex`) applies the same rule with that
// layer's flag. Under the engine lock.
#pragma once

// The dual-brush rule for the main layer's alpha lock (nothing unless a
// dual brush is the current renderer).
void DrawingRenderer_ApplyAlphaLockToDualBrush(bool locked);
