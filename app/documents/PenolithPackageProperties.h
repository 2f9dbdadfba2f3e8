// PenolithPackageProperties: the metadata dictionary of a document package,
// `Properties.plist` (key names in PenolithPackage.h).
//
// Reading. `PenolithPackageProperties_Read` parses the bytes (XML or binary,
// through foundation/PropertyList.h with its guards) and answers the root
// dictionary, mutable, every key kept (unknown keys travel with it and are
// written back unchanged). A root that is no dictionary, or bytes that do not
// parse, are refused with a reason. The typed readers then take the values
// out; a value of the wrong type reads as missing, and the "when missing"
// value of the format applies:
//   Layers entries    Opacity 0 (percent, kept within 0 .. 100), Hidden NO,
//                     CompositingMode 0 (also for a number outside 0 .. 23),
//                     AlphaLocked NO, no File (also for a name that is not a
//                     safe file name of the package, which is logged)
//   layer count       the legacy table's largest index + 1, else the number
//                     of Layers entries, else 0; refused (none) above
//                     PenolithPackageMaximumLayers
//   legacy table      entries whose key is a safe file name and whose index
//                     is a whole number in 0 .. maximum - 1
//   paper             PaperNameKey, else Paper (strings), legacy names mapped
//   PaperColor        four whole numbers 0 .. 255; anything else is missing
//   Color0 / Color1   four finite numbers (more are ignored), each kept
//                     within 0 .. 1; fewer read as missing
//   Colors            the entries that are arrays of at least three integers
//                     0 .. 255 (red, green, blue first), as they are
//   LayerIndex        a whole number >= 0, else 0
//
// Writing. `PenolithPackageProperties_SetDocumentValues` stores the keys a
// writer owns (a save, or the package builder of imported documents) into a
// dictionary that may hold keys read from a file, keeps every other key and
// removes the legacy layer table. `PenolithPackageProperties_Serialize` makes
// the XML property list (version 1.0).
//
// Ownership: inputs are borrowed; results are new objects owned by the
// caller, except `Colors`, whose entries are the dictionary's own (retained).
#pragma once

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One entry of "Layers". Its position in the array is the layer's index.
struct PenolithPackageLayerEntry {
    double opacity = 0.0;           // percent, 0 .. 100
    bool hidden = false;
    int compositingMode = 0;        // the engine's blend mode numbers, 0 .. 23
    std::optional<bool> alphaLocked; // none: the key is not written
    std::string file;               // empty: the layer has no image
};

// One entry of the legacy layer table (file name -> layer index).
struct PenolithPackageLegacyLayer {
    std::string file;
    int64_t index = 0;
};

// The keys a writer owns.
struct PenolithPackageDocumentValues {
    std::vector<PenolithPackageLayerEntry> layers;
    // The colour palette; null leaves "Colors" as it is. Borrowed.
    const foundation::Array* colors = nullptr;
    // Red, green, blue, alpha 0 .. 1 (sRGB); none leaves the key as it is.
    std::optional<std::array<double, 4>> color0;
    std::optional<std::array<double, 4>> color1;
    int64_t orientation = 1;
    std::string paper = "Plain";
    std::array<int64_t, 4> paperColor{255, 255, 255, 255};
    int64_t layerIndex = 0;
};

foundation::Ref<foundation::Dictionary> PenolithPackageProperties_Read(const foundation::Data* bytes,
                                                                       std::string* error);
foundation::Ref<foundation::Data> PenolithPackageProperties_Serialize(const foundation::Dictionary* properties,
                                                                      std::string* error);

bool PenolithPackageProperties_HasLayers(const foundation::Dictionary* properties);
std::vector<PenolithPackageLayerEntry> PenolithPackageProperties_Layers(const foundation::Dictionary* properties);
bool PenolithPackageProperties_HasLegacyLayerTable(const foundation::Dictionary* properties);
std::vector<PenolithPackageLegacyLayer>
PenolithPackageProperties_LegacyLayerTable(const foundation::Dictionary* properties);
// 0 when neither table is there (a reader then takes one layer); none when
// the package declares more than PenolithPackageMaximumLayers.
std::optional<int64_t> PenolithPackageProperties_NumberOfLayers(const foundation::Dictionary* properties);
std::optional<std::string> PenolithPackageProperties_PaperName(const foundation::Dictionary* properties);
// PaperColor: four whole numbers 0 .. 255 (red, green, blue, alpha); none
// when missing, short or out of range.
std::optional<std::array<int64_t, 4>> PenolithPackageProperties_PaperColor(const foundation::Dictionary* properties);
std::optional<std::array<double, 4>> PenolithPackageProperties_Color(const foundation::Dictionary* properties,
                                                                     const char* key);
// None when the key is missing or no array.
foundation::Ref<foundation::Array> PenolithPackageProperties_Colors(const foundation::Dictionary* properties);
int64_t PenolithPackageProperties_LayerIndex(const foundation::Dictionary* properties);

// False only when memory runs out (the dictionary may then be half written).
bool PenolithPackageProperties_SetDocumentValues(foundation::Dictionary* properties,
                                                 const PenolithPackageDocumentValues& values);
// One "Layers" entry as the format writes it.
foundation::Ref<foundation::Dictionary> PenolithPackageProperties_MakeLayerEntry(const PenolithPackageLayerEntry& entry);
