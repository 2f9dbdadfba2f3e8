// LayerCopy: pixel copies between work layers, and rendering a layer onto the
// layer its shader samples (its superlayer) without reading the framebuffer
// being drawn.
//
// GL forbids sampling the texture attached to the bound framebuffer, so a
// layer composited over its superlayer and written back into that superlayer
// is first rendered into a scratch layer, whose pixels are then copied in.
// The caller may lend a work layer as the scratch (making a layer-sized
// texture costs as much as the draw); otherwise one the size of the copied
// box is made and freed per call. Nothing is kept. Engine thread, GL context
// current.
#pragma once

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
// The same through `scratch`, a layer at least the target's size (neither
// the target, nor the layer, nor a layer it samples: its superlayer, alpha,
// auxiliary or mask layer) whose pixels inside the box the call overwrites
// and whose settings it leaves alone; any other scratch (or null) makes one
// of the box's size as above.
void LayerCopy_RenderOntoThrough(Layer* target, Layer* layer, Layer* scratch, bool linear,
                                 bool withoutAlphaLayer = false);
