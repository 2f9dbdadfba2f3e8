// LayerCopy: pixel copies between work layers, and rendering a layer onto the
// layer its shader samples (its superlayer) without reading the framebuffer
// being drawn.
//
// GL forbids sampling the texture attached to the bound framebuffer, so a
// layer composited over its superlayer and written back into that superlayer
// is first rendered into a scratch layer, whose pixels are then copied in.
// The caller may lend a work layer as the scratch (making a layer-sized
// texture costs as much as the draw); otherwise one the size of the copied
// box is made and freed per call. Nothing is kept. Copies between layers are
// glCopyTexSubImage2D calls, which llvmpipe serves as plain memory copies.
// Engine thread, GL context current.
#pragma once

#include <cstdint>

struct Layer;

// Copies source's pixels into target (same size). With the scissor test
// enabled only the scissor box is copied, else the whole layer. Leaves target
// bound.
void LayerCopy_Pixels(Layer* target, Layer* source);
// Renders layer (nearest or linear filtering, over its own bounds) as if onto
// target with the layer's own blend factors, where layer's shader may read
// target as its superlayer. Honours the scissor box as above. Leaves target
// bound. Logs and does nothing when the scratch layer cannot be made. With
// withoutAlphaLayer the layer renders as if it had no alpha layer.
void LayerCopy_RenderOnto(Layer* target, Layer* layer, bool linear, bool withoutAlphaLayer = false);
// The same through `scratch`, a layer at least the box's size (neither the
// target, nor the layer, nor a layer it samples: its superlayer, alpha,
// auxiliary or mask layer) whose pixels the call overwrites (inside the box
// when the scratch is as large as the target, else from its corner) and
// whose settings it leaves alone; any other scratch (or null) makes one of
// the box's size as above.
void LayerCopy_RenderOntoThrough(Layer* target, Layer* layer, Layer* scratch, bool linear,
                                 bool withoutAlphaLayer = false);
// The size of the box the calls above copy for target now.
void LayerCopy_BoxSize(Layer* target, int32_t* width, int32_t* height);
// Layer_Erase within the box as above, the cleared box copied in from the
// corner of `scratch` (at least the box's size, not the layer): the clear
// then costs the scratch's size, not the layer's. A layer with a background
// image or (withAlphaLayer) an alpha layer, or a null or too small scratch,
// is erased with Layer_Erase. Leaves the layer bound.
void LayerCopy_EraseThrough(Layer* layer, bool withAlphaLayer, Layer* scratch);
