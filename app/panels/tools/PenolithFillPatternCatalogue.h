// PenolithFillPatternCatalogue: the fill tool's 65 patterns by name, and the
// rule that turns a pattern name into the engine wrapper's fill settings.
//
// Names. The picker shows 13 columns of 5 variants (row r = variant r + 1):
//   column 0   "plain.01" .. "plain.05"      plain colour at five opacities
//   column 1   "gradient.01" .. "gradient.05" the five gradient kinds
//   column 2+i texture family i: root name i, the two-digit variant, suffix i
//              ("%s%02ld%s"), families in `patternImagesRootNames` order:
//              "grit.", "hatch.g.", "hatch.h.", "hatch.i.", "jap.flower.",
//              "jap.round.", "jap.squre.", "RA", "T", "S", "V" (the three
//              "jap." families have the suffix ".bt", the others none).
//
// Parameters. `fillParametersMap` maps 45 of the names (plain, gradient,
// grit, hatch and jap) to a dictionary whose keys are all optional:
//   "FILL_OPACITY_KEY"           double 0..1        absent: 1.0
//   "FILL_GRADIENT_KEY"          bool               absent: no gradient
//   "FILL_GRADIENT_INDEX_KEY"    integer 0..4       read with the gradient
//   "FILL_IMAGE_NAMES_KEY"       array of strings   absent: [name]
//                                (one entry may join textures with ":")
//   "FILL_IMAGE_FACTORS_KEY"     array of doubles   absent: [1.0]
//   "FILL_EDGE_PRESET_NAME_KEY"  string             absent: no edge preset
//   "FILL_ANGLE_KEY"             double, radians    absent: 0
// A name outside the map (the RA, T, S and V families) fills with itself as
// its one texture, factor 1.0 and the edge preset "fill.pastel"; only such
// names get that default edge.
//
// Resolving (`PenolithFillPattern_Resolve`) reads opacity and angle as
// floats, as they were always stored, and hands them on as doubles. A
// gradient entry has no textures, factors or edge preset. Applying
// (`PenolithFillPattern_Apply`) writes every setting to the wrapper, the
// fill image cleared and the fill scale back to 1.0, so each choice starts
// from the pattern's own scale. `PenolithFillPatternCatalogue_
// ConfigureFillParametersInEngine` does both and, in draw mode (pattern mode
// 1), has the document window's controller reload its tool through the
// shell services ("reloadTool"), since in draw mode the textures travel with
// the tool's preset; nothing is reloaded in the other modes or without a
// controller.
//
// The catalogue is made once by its picker and not changed afterwards; the
// picker owns it. Resolved settings hold arrays of their own (copies of the
// catalogue's), which applying shares with the wrapper; neither changes
// them. Main thread only.
#pragma once

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PenolithEngineWrapper;

extern const char* const PenolithFillOpacityKey;         // "FILL_OPACITY_KEY"
extern const char* const PenolithFillGradientKey;        // "FILL_GRADIENT_KEY"
extern const char* const PenolithFillGradientIndexKey;   // "FILL_GRADIENT_INDEX_KEY"
extern const char* const PenolithFillImageNamesKey;      // "FILL_IMAGE_NAMES_KEY"
extern const char* const PenolithFillImageFactorsKey;    // "FILL_IMAGE_FACTORS_KEY"
extern const char* const PenolithFillEdgePresetNameKey;  // "FILL_EDGE_PRESET_NAME_KEY"
extern const char* const PenolithFillAngleKey;           // "FILL_ANGLE_KEY"

// The edge preset of a texture name the catalogue does not list.
extern const char* const PenolithFillDefaultEdgePreset; // "fill.pastel"

struct PenolithFillPatternCatalogue {
    static constexpr int64_t Columns = 13;
    static constexpr int64_t Variants = 5;

    foundation::Ref<foundation::Dictionary> fillParametersMap;
    foundation::Ref<foundation::Array> patternImagesRootNames;
    foundation::Ref<foundation::Array> patternImagesSuffixNames;
};

// The fixed catalogue.
PenolithFillPatternCatalogue PenolithFillPatternCatalogue_Make();

// "%s%02ld%s" of root, variant and suffix.
std::string PenolithFillPatternCatalogue_VariantName(std::string_view root, int64_t variant, std::string_view suffix);
// The name in a column (0..12) and row (0..4) of the picker's grid; empty
// outside the grid.
std::string PenolithFillPatternCatalogue_NameAt(const PenolithFillPatternCatalogue& catalogue, int64_t column,
                                                int64_t row);

// A pattern's fill settings.
struct PenolithFillPatternSettings {
    double opacity = 1.0;
    double angle = 0.0;
    bool gradientActive = false;
    int64_t gradientIndex = 0;
    foundation::Ref<foundation::Array> imageNames;   // null for a gradient
    foundation::Ref<foundation::Array> imageFactors; // null for a gradient
    std::optional<std::string> edgePreset;           // none: no edge preset
};

PenolithFillPatternSettings PenolithFillPattern_Resolve(const PenolithFillPatternCatalogue& catalogue,
                                                        std::string_view name);
// Writes the settings in the order angle, opacity, gradient on/off, gradient
// index, edge preset, texture names, factors, fill image (none), scale 1.0.
// Nothing without a wrapper.
void PenolithFillPattern_Apply(const PenolithFillPatternSettings& settings, PenolithEngineWrapper* wrapper);
// The first texture entry; none for a gradient.
std::optional<std::string> PenolithFillPattern_FirstTexture(const PenolithFillPatternSettings& settings);

// Resolves `name`, writes it to `wrapper`, reloads the tool in draw mode
// (`patternMode` 1) and answers the first texture entry (none for a
// gradient).
std::optional<std::string> PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(
    const PenolithFillPatternCatalogue& catalogue, std::string_view name, PenolithEngineWrapper* wrapper,
    long patternMode);
