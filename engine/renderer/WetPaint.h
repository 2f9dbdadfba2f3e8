// WetPaint: the questions about wet paint, and its drying.
//
// Wet paint lives in the render layer while its wet flag is set, and in the
// super layer under it for the renderers that merge strokes there (none of
// Brush, Smudge, Pixelator). Drying moves it onto the main layer, with edge
// darkening when the renderer uses the super layer and both darkening
// opacities are above 0, else by a plain apply. Engine thread, under the
// engine lock, except the queries the public API answers without it.
#pragma once

// False without a render layer, else the render layer's wet flag.
bool DrawingRenderer_IsMainLayerWet();
// The render layer's wet flag (false without one); the dual brush asks it.
bool DrawingRenderer_IsWet();
// True when a renderer is installed and it is neither a Brush, a Smudge nor
// a Pixelator: a DualBrush, an Eraser or an AlphaBrush.
bool DrawingRenderer_CanUseSuperLayer();
// When wet paint waits (DrawingRenderer_IsWetAndNotEmpty): empties the wet
// colour map and dries the paint into the main layer at once.
void DrawingRenderer_DryIfWet();
