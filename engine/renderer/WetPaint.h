// WetPaint: the queries about wet paint that preset loading and the render
// layer set-up ask, and drying before a preset that does not continue the
// wet paint.
//
// Wet paint lives in the render layer while its wet flag is set, and in the
// super layer under it for the renderers that merge strokes there (none of
// Brush, Smudge, Pixelator). Engine thread, under the engine lock.
#pragma once

// False without a render layer, else the render layer's wet flag.
bool DrawingRenderer_IsMainLayerWet();
// True when a renderer is installed and it is neither a Brush, a Smudge nor
// a Pixelator (kinds this engine does not build count as able to).
bool DrawingRenderer_CanUseSuperLayer();
// When wet paint waits (DrawingRenderer_IsWetAndNotEmpty): empties the wet
// colour map and dries the paint into the main layer. Committing into the
// main layer is not built yet: the paint is then left in the render layer
// and the refusal logged.
void DrawingRenderer_DryIfWet();
