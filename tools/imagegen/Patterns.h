// Patterns: the fill tool's pattern images, their descriptors, and the
// fill pattern picker's own pictures.
//
//   patterns/<texture>.png   a 128 x 128 grey tile (white: the fill's full
//                            coverage, black: none) for every texture the
//                            fill pattern catalogue names: the plain fills
//                            (all white), the watercolour, grit, pastel and
//                            halftone grains, the three hatch weights (one
//                            cross-hatched, one ruled), the Japanese flower,
//                            wave-ring and square families and the dot (RA),
//                            triangle (T), stripe (S) and wave (V) families.
//                            Every tile repeats without a seam.
//   patterns/<texture>.xml   its image descriptor (the engine's fill grains
//                            name the descriptor): the tile's asset path and
//                            its size.
//   images/<pattern>.png     the picker's 60 x 60 grey button picture of a
//                            texture family pattern: its texture at half
//                            size, turned by the pattern's angle.
//   images/icon.pattern.red / icon.pattern.off, icon.text.red / icon.text.off
//                            the picker's tab buttons (40 x 40 RGBA): a grid
//                            of squares and a letter T, red when the tab is
//                            shown, grey otherwise.
//   images/pattern.mode.fill / pattern.mode.draw / pattern.mode.area
//                            the mode buttons (40 x 40 RGBA, black on
//                            transparent; the picker tints them): a drop, a
//                            wavy stroke, a dashed outline.
// Deterministic, like the rest of the catalogue.
#pragma once

#include "imagegen/ImageCatalogue.h"

#include <string>
#include <vector>

// The textures' names, in a fixed order.
const std::vector<std::string>& Patterns_TextureNames();
// The button pictures' pattern names (the texture families' patterns).
const std::vector<std::string>& Patterns_ButtonNames();
// Appends the images above to the catalogue's entries.
void Patterns_AppendEntries(std::vector<ImageCatalogueEntry>* entries);

struct GeneratedText {
    std::string path;
    std::string text;
};
// The descriptors, one per texture.
std::vector<GeneratedText> Patterns_Descriptors();
// Writes the descriptors under folder (its "patterns" folder must exist, as
// the images are written first); false, told on standard error, when one
// can't be written.
bool Patterns_WriteDescriptors(const std::string& folder);
