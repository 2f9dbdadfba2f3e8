// PenolithPresetPath: the asset paths a tool selection and a paper name turn
// into, and whether a preset load has to run behind the activity indicator.
//
// Brush preset files live in the folder "xmls":
//   "fill" with pattern mode 1 (drawing with a pattern)  xmls/marker.pattern.xml
//   "fill" with any other pattern mode                   xmls/fill.01.xml
//   "text"                                               xmls/text.01.xml
//   any other tool                                       "xmls/%@.%02ld.xml" (tool, size index)
// "fill" and "text" ignore the size index.
//
// Papers: the name goes through the alias table ("Paper 07" is drawn by
// "smallgrain"; every other name is its own), then gives the paper image
// "papers/%@.paper.png", the alpha grain "grains/%@.grain.png" and the colour
// grain "grains/%@.grey.png".
//
// Plain functions over values; nothing is kept.
#pragma once

#include "foundation/Array.h"

#include <cstdint>
#include <string>
#include <string_view>

extern const char* const PenolithPresetPathPatternPreset; // "xmls/marker.pattern.xml"

struct PenolithPaperFiles {
    std::string paperImage;
    std::string alphaGrain;
    std::string colorGrain;
};

std::string PenolithPresetPath_ForTool(std::string_view tool, uint64_t sizeIndex, long patternMode);
// True for "fill" and "text", the tools that keep the fill tool's gradient mode.
bool PenolithPresetPath_KeepsGradientMode(std::string_view tool);

// The image name a paper name is drawn with.
std::string PenolithPresetPath_PaperAlias(std::string_view paperName);
PenolithPaperFiles PenolithPresetPath_PaperFiles(std::string_view paperName);

// The pattern textures of the fill tool's pattern drawing mode: each name
// (a string; other entries are skipped) as "patterns/<name>.png", joined by
// ":". Empty when there are none (`names` may be null).
std::string PenolithPresetPath_PatternTextures(const foundation::Array* names);

// Whether loading `presetPath` runs behind the activity indicator: only when
// the main layer is wet and dries with darkened edges, and then for every
// preset but the watercolor ones other than watercolor.03 and watercolor.06
// (which the engine does not make dry first).
bool PenolithPresetPath_LoadShowsIndicator(std::string_view presetPath, bool wetWithEdgeDarkening);
