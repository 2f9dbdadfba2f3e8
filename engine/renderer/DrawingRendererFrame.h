// DrawingRendererFrame: one frame of the engine, `PEOnDrawFrame`.
//
// Under the engine lock for the whole call, a frame first reads a bounded
// slice of the pending undo snapshots back (SnapshotReadback.h), then runs
// its passes (FramePasses.h); a pass advances a pending sticker drag, stroke or tap
// (FrameInput.h), or, when none is pending, drains the event queue and picks
// the layer strokes go to. It then composites the layer stack bottom first
// at document resolution into two ping-pong layers (the paper's checker
// where the paper is hidden, the fill animation in the main layer's place),
// only where the composite kept from earlier frames is out of date
// (KeptComposite.h: nothing, the rectangle a stroke drew, or all of it), and
// draws onto the view's framebuffer (the one bound when the frame starts)
// the background colour, the background texture and its veil, and last the
// kept composite through the drawing frame, the only place pan and zoom
// apply.
//
// A frame before the first surface change has no layers: it does nothing
// and queued events wait.
#pragma once

#include "runtime/Geometry.h"

struct Layer;

// `PEFlushAllEvents` sets it; every frame clears it at its end.
extern bool flushAllEvents;
// Dirty areas in layer points, empty as {0, 0, -1, -1}.
extern Rect curveArea;
extern Rect lineCurveArea;
extern bool flushed;

// Composites the main layer's slot: `layer` (or the fill animation in its
// place, or the live stroke over it) over `underneath` into `target`.
void DrawingRenderer_RenderCurrentLayer(Layer* layer, bool keepSuperlayer, Layer* target, Layer* underneath,
                                        const float projection[4], const float quad[4]);
// Draws the checker texture over the quad; nothing without one.
void DrawingRenderer_RenderChecker(const float projection[4], const float quad[4]);
// Renders the layer onto the bound framebuffer with its opacity, superlayer,
// the superlayer's opacity and its mode replaced for the draw, blending one
// and zero; restores all but the blend factors.
void DrawingRenderer_RenderLayerOverride(Layer* layer, float opacity, Layer* superlayer, float superlayerOpacity,
                                         int32_t compositingMode, bool linearFiltering, const float projection[4],
                                         const float quad[4]);
