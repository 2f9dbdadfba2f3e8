// EdgeDarkening: drying wet paint with a darker rim, the look of dried
// watercolour.
//
// The edge of the wet paint's coverage is found, widened by the set's size,
// blurred, clipped to the paint, roughened by a noise texture and coloured
// with the super layer's paint; the rim is then composited over all the wet
// paint with the set's compositing mode and opacity, and the result lands on
// the main layer. Two sets of settings (the second only when
// `needsDarkenEdges1`) may darken with different widths. The scratch layers
// are made and freed per drying. Engine thread, under the engine lock.
#pragma once

struct DrawingRendererEvent;

// Dries the wet paint with edge darkening; nothing when no wet paint waits.
// The event (or null when called directly) carries nothing.
void DrawingRenderer_DarkenMainLayerEdges(DrawingRendererEvent* event);
