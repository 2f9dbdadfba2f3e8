// PenolithPackage: the layout of a document package, the folder a drawing is
// stored in (types "com.morvane.penolith" and "com.morvane.glyphanta", the
// same bytes).
//
// A package holds exactly:
//   Properties.plist     the metadata dictionary (PenolithPackageProperties.h)
//   Layer~<i>.png        the image of layer i (decimal, no padding, 0 is the
//                        bottom), straight alpha, document size; a layer
//                        without an image has no file
//   QuickLook/           Preview.jpg (half size) and Thumbnail.png
// Older packages may hold PenolithFileManagerCachePaths.plist in place of
// Properties.plist; it is read the same way and never written.
//
// This module names the entries and keys, makes and parses the layer file
// names, says which names are safe to use as a file of the package, maps
// legacy paper names and computes the preview sizes. It holds no state.
// Reading and writing the metadata: PenolithPackageProperties.h; the folder
// on disk: PenolithPackageFolder.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Entries of the package folder.
extern const char* const PenolithPackagePropertiesFileName;       // "Properties.plist"
extern const char* const PenolithPackageLegacyPropertiesFileName; // "PenolithFileManagerCachePaths.plist"
extern const char* const PenolithPackageQuickLookFolderName;      // "QuickLook"
extern const char* const PenolithPackagePreviewFileName;          // "Preview.jpg"
extern const char* const PenolithPackageThumbnailFileName;        // "Thumbnail.png"

// Document types that are this package, and the zipped single file.
extern const char* const PenolithPackageType;          // "com.morvane.penolith"
extern const char* const PenolithPackageGlyphantaType; // "com.morvane.glyphanta"
extern const char* const PenolithPackageZipType;       // "com.morvane.penolithzip"

// Keys of Properties.plist.
extern const char* const PenolithPackageLayersKey;          // "Layers"
extern const char* const PenolithPackageColorsKey;          // "Colors"
extern const char* const PenolithPackageColor0Key;          // "Color0"
extern const char* const PenolithPackageColor1Key;          // "Color1"
extern const char* const PenolithPackageVersionKey;         // "Version"
extern const char* const PenolithPackageOrientationKey;     // "Orientation"
extern const char* const PenolithPackagePaperKey;           // "Paper"
extern const char* const PenolithPackagePaperColorKey;      // "PaperColor"
extern const char* const PenolithPackageLayerIndexKey;      // "LayerIndex"
extern const char* const PenolithPackageLayerIndexesKey;    // "LayerIndexesKey" (legacy layer table)
extern const char* const PenolithPackagePaperNameKey;       // "PaperNameKey" (legacy paper name)
// Keys of one entry of "Layers".
extern const char* const PenolithPackageLayerOpacityKey;         // "Opacity"
extern const char* const PenolithPackageLayerHiddenKey;          // "Hidden"
extern const char* const PenolithPackageLayerCompositingModeKey; // "CompositingMode"
extern const char* const PenolithPackageLayerAlphaLockedKey;     // "AlphaLocked"
extern const char* const PenolithPackageLayerFileKey;            // "File"

extern const char* const PenolithPackageVersion;   // "1.0"
extern const char* const PenolithPackagePlainPaper; // "Plain"

// The most layers a package may declare. A larger count (a hostile legacy
// index, a runaway array) is refused rather than building that many layers.
constexpr int64_t PenolithPackageMaximumLayers = 1024;
// The largest file a package reader takes in, and the widest side of a
// layer image (the engine's texture limit on common hardware).
constexpr uint64_t PenolithPackageMaximumFileSize = 512ull * 1024 * 1024;
constexpr int64_t PenolithPackageMaximumSide = 16384;

// "Layer~<index>.png"; empty for a negative index.
std::string PenolithPackage_LayerFileName(int64_t index);
// The index of a canonical layer file name ("Layer~3.png" gives 3); none for
// any other name ("Layer~03.png", "Layer~-1.png", "Layer~3.PNG").
std::optional<int64_t> PenolithPackage_LayerIndexFromFileName(std::string_view name);

// Whether `name` can be a file directly inside the package: one non-empty
// path component of at most 255 bytes, not "." or "..", without "/" or NUL.
// Names read from a package (a layer's "File", a legacy table's key) are
// looked up only when this holds.
bool PenolithPackage_IsSafeFileName(std::string_view name);

// The paper given to the engine for a name read from a package: the legacy
// "Paper 11 smooth.png" is "finegrain"; every other name passes unchanged.
std::string PenolithPackage_EnginePaperName(std::string_view name);

// Pixel sizes of the previews for a document of width x height pixels.
struct PenolithPackagePixelSize {
    int64_t width = 0;
    int64_t height = 0;
};
// Preview.jpg: (width div 2) x (height div 2). Every side of a preview or
// thumbnail is at least 1: a very thin document still has both.
PenolithPackagePixelSize PenolithPackage_PreviewSize(int64_t width, int64_t height);
// The thumbnail is rendered at 512 x T, T = round(height * 512 / width), and
// halved to 256 x (T div 2) (T at least 1). Zero sizes for a width or height that is not
// positive.
PenolithPackagePixelSize PenolithPackage_ThumbnailRenderSize(int64_t width, int64_t height);
PenolithPackagePixelSize PenolithPackage_ThumbnailSize(int64_t width, int64_t height);
