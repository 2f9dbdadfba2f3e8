// Surfaces: papers and grains, tileable square images of a paper's relief.
//
// A paper is a relief (heights 0..1: tooth peaks high, pits low) made of
// tileable fractal noise plus fibres pressed into it. One relief serves all
// images of a paper:
//   - the paper itself (RGB): the paper's tint, darker in the pits;
//   - its grey grain (RGB grey): the relief stretched to full contrast, for
//     brushes whose grain follows the paper;
//   - its alpha grain (grey): the same relief as coverage;
//   - its colour grain (RGB grey): the relief around mid grey, neutral for
//     the overlay and light grain modes.
// Other grains (the fallback grain, the graphite grain) have their own
// patterns. Every painter tiles: the last column meets the first.
#pragma once

#include "imagegen/Raster.h"

enum SurfacePaper { SurfacePaperSmallGrain, SurfacePaperFineGrain, SurfacePaperPlain };

// RGB paper image.
void Surfaces_PaintPaper(Raster* raster, SurfacePaper paper);
// RGB grey relief at full contrast.
void Surfaces_PaintPaperGreyGrain(Raster* raster, SurfacePaper paper);
// Grey (alpha) relief at full contrast.
void Surfaces_PaintPaperAlphaGrain(Raster* raster, SurfacePaper paper);
// RGB grey relief around mid grey.
void Surfaces_PaintPaperColorGrain(Raster* raster, SurfacePaper paper);
// Grey: soft blotches, the grain brushes fall back on.
void Surfaces_PaintBlurredGrain(Raster* raster);
// Grey: fine tooth with faint horizontal streaks, what graphite catches on.
void Surfaces_PaintGraphiteGrain(Raster* raster);
