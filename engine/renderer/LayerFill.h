// LayerFill: whole-layer pixel operations of the fill family: recolouring a
// layer with one colour (PEFillLayerWithColor) and the GPU gaussian blur of
// the main layer (PEBlurMainLayer), plus the switch to the low-quality blur
// programs (PEUseLowBlurShader).
//
// The two operations queue an event (the whole-layer fill first reports
// itself to a running recording, StrokeRecorder.h); the frame's drain
// commits a floating sticker, stacks a snapshot of the layer over the whole
// document ("layer#<index>#1") and does the work.
// The blur runs through the render layer as scratch and erases it after.
// An index that names no layer is logged and dropped by the handler.
// Entry points under the engine lock; handlers in the frame.
#pragma once

#include "runtime/Geometry.h"

// The blur's sigma for a radius in points: see GaussianBlur_Sigma.
float LayerFill_BlurSigma(float radius);
