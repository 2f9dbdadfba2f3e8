// Tips: the brush tip images, grey coverage on a square.
//
// Each painter fills a square grey raster (any side; the catalogue uses
// powers of two) with the tip's coverage: 255 fully covered, 0 bare, and 0
// all along the border, since the engine stretches the whole image over a
// stamp and clamps at its edges.
#pragma once

#include "imagegen/Raster.h"

// A worn graphite point: a slightly irregular disc whose coverage is broken
// by fine specks, denser towards the middle.
void Tips_PaintPencilGraphite(Raster* raster);
// A round ink pen: a solid disc with an antialiased rim.
void Tips_PaintInkRound(Raster* raster);
// A chisel felt tip: a flat, even, rounded rectangle twice as wide as high,
// with faint felt streaks.
void Tips_PaintMarkerChisel(Raster* raster);
// An airbrush spray: a Gaussian falloff that reaches 0 at the rim.
void Tips_PaintAirbrushSoft(Raster* raster);
// A wax crayon point: a disc with a ragged, chipped rim and waxy streaks
// across it; mostly covered.
void Tips_PaintCrayonWax(Raster* raster);
// A soft pastel stick's side: a rounded oblong with an eroded rim, its
// chalk broken into fine speckles that thin out towards the edge.
void Tips_PaintPastelChalk(Raster* raster);
// A round watercolor brush: a soft-shouldered disc of pigment with a faint
// granulation, falling off to nothing over the outer third.
void Tips_PaintWatercolorRound(Raster* raster);
