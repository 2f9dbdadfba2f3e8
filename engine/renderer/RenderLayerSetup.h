// RenderLayerSetup: how the render layer is prepared for a stroke or a tap,
// the colour pushed into the renderer, and the host-driven render layer.
//
// The set-up picks what the render layer composites onto (the main layer,
// or the super layer holding wet paint), its alpha mode for dual and alpha
// brushes, its eraser need, compositing mode (24 while the tool erases; the
// automatic mode 5 resolved by the colour), blend factors, alpha lock and
// tint, and points `currentLayer` at it. Its choices hold until the next
// set-up, the commit or a host-driven request.
//
// Host-driven render layer: `PESetRenderLayerWithRawData` queues pixels
// (document-sized RGBA when width and height are 0, else a width x height
// image stretched over the layer) or, without pixels, asks its handler to
// draw ("onRender" "(III)V": render layer texture, render layer framebuffer,
// main layer texture); the request record retains data and handler until
// its event has run. While `usingRenderLayer` is set the frame leaves
// `currentLayer` alone; `PEApplyRenderLayer` commits and clears it.
//
// GL thread, engine lock held by the caller (or the frame).
#pragma once

#include <cstdint>

// Prepares the render layer and `currentLayer` for a stroke or a tap.
void DrawingRenderer_SetupRenderLayer();
// The compositing mode of the render layer; replaced by the main layer's
// blending while wet paint gathers in the super layer over a layer above 0.
void DrawingRenderer_SetRenderLayerCompositingMode(int32_t mode);
// Pushes `color` (white for a lasso stroke) into the current renderer.
void DrawingRenderer_SetColor();
// The compositing mode a stroke draws with: 24 while the tool erases,
// otherwise the preset's mode with the automatic mode 5 resolved (2 over a
// dry render layer with a near-white colour, else 1).
int32_t RenderLayerSetup_StrokeCompositingMode();
