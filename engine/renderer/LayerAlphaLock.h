// LayerAlphaLock: locking a layer's alpha, at once and without a record.
//
// `PESetAlphaLocked` sets the layer's alpha-locked-on-render flag (strokes
// on it then keep its alpha). While a dual-brush preset is loaded, locking
// the main layer also makes it paint plain (DrawingRenderer_SetDualBrushPlain
// in BrushSettings.h); choosing the main layer (`PESetLayerIndex`) applies
// the same rule with that layer's flag. Under the engine lock.
#pragma once
