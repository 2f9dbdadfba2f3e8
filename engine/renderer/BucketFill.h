// BucketFill: the fill tool's tap: the region of a layer connected to a
// point, painted with the brush colour and up to three grains, and the
// erase of such a region.
//
// Both entry points (PEFillLayerWithColorAtPosition, PEEraseLayerAtPosition)
// report the call to a running recording (StrokeRecorder.h), copy their
// arguments and queue an event; the frame's drain commits a floating
// sticker, stacks a layer snapshot ("layer#<index>#1" over the whole
// document) and does the work.
// The region is the flood fill (FloodFill.h) of the reference layer: the
// render layer's mask layer when one is set, else the target layer. A tap
// on a transparent area fills behind the existing paint (one pixel under
// the outlines all around); a tap on paint takes that paint's coverage.
// With the brush in Multiply or automatic mode a tap on paint multiplies
// the region's colours by the brush colour (or screens them with a
// near-white colour) and keeps their alpha.
//
// Refusals (logged, nothing queued): grain names whose factors or modes the
// host data does not hold. An index that names no layer is logged and
// dropped by the handler.
//
// Ownership: the argument records own copies of the grain names; handlers
// free them. Entry points under the engine lock; handlers in the frame.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct Layer;

// The seed of a tap: the tap point (backing pixels from the top left) in
// layer points of the main layer, and in pixels of the reference layer.
struct BucketFillSeed {
    Layer* target;
    Layer* reference;
    Point layerPoint;
    Point referencePoint;
};

// Resolves the target and reference layers and converts the tap point;
// false (logged) when the index names no layer.
bool BucketFill_Seed(int32_t layerIndex, Point tap, BucketFillSeed* seed);
