// ColorQueries: the colour picker and the wet colour-mixing switches.
//
// PEGetColorAtPoint (queued) answers "onColorReady" "([F)V" with four
// premultiplied floats: the visible, non-empty layers at a view position
// (backing pixels, origin top left), each 3 x 3 mean blended bottom first
// with its own GL blend factors (normal over, multiply, screen); layer
// opacity and the compositing programs are not applied. A position outside
// the document reads the nearest edge pixel.
//
// PESetColorMixEnabled sets the module-wide mixing switch of brushes;
// PEHasColorMixDefinition tells whether the current brush mixes at all;
// PEIsColorMixEnabled (no lock) answers the switch for a brush renderer and
// false for any other renderer or none.
//
// Ownership: a colour request retains its handler until its event ends.
// Engine thread; all but PEIsColorMixEnabled under the engine lock.
#pragma once

#include <cstdint>

struct Layer;

// Accumulates one layer's colour `c` (premultiplied RGBA) onto `acc` with
// the layer's blend factors: acc = c * source + acc * destination, where
// source is acc for a GL_DST_COLOR source factor and 1 otherwise, and
// destination is 1 - c for a GL_ONE_MINUS_SRC_COLOR destination factor and
// 1 - c.alpha otherwise.
void ColorQueries_Blend(float acc[4], const float c[4], uint32_t sourceFactor, uint32_t destinationFactor);
