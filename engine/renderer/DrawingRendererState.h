// DrawingRendererState: the sizes, scale and colours of the one engine state,
// and the rules for the main layer index.
//
// `documentSize` is fixed by the first surface change; `screenSize` and
// `contentScaleFactor` follow the view (PESetScreenSize, no lock: the host
// calls it on the frame's thread); `backgroundColor` is what the frame
// clears the view to around the document; `backgroundTextureFrame` is where
// the background texture is drawn, in backing pixels. `layerIndex` is the
// main layer's index, stored as given and clamped when read.
//
// Entry points that take a layer index check it against the layer count
// first (DrawingRendererState_CheckLayerIndex): a bad index is logged and
// the call refused, instead of reaching a layer that is not there.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

extern Point documentSize;          // [1, 1] pixels
extern Point screenSize;            // [1, 1] backing pixels
extern Point contentScaleFactor;    // [1, 1] backing pixels per point
extern float backgroundColor[3];    // [20/255, 23/255, 26/255]
extern Rect backgroundTextureFrame; // [0, 0, 1, 1]
extern int32_t layerIndex;          // [0]

// The main index for `count` layers: 0 without layers; an index not below
// the count, compared as unsigned (so any negative index), selects the top
// layer, count - 1.
int32_t DrawingRendererState_ClampLayerIndex(int32_t index, uint32_t count);

// True when index names one of `count` layers; otherwise logs
// "<entryPoint>: refused layer index %d (%u layers)\n" and answers false.
bool DrawingRendererState_CheckLayerIndex(const char* entryPoint, int32_t index, uint32_t count);

// True when both content scale factors are positive numbers; otherwise logs
// "<entryPoint>: refused content scale %g x %g\n" and answers false (every
// conversion between pixels and points divides by them).
bool DrawingRendererState_CheckScale(const char* entryPoint, float scaleX, float scaleY);
