/*
 * Defines the strings that name a package's entries and metadata keys, with small functions over
 * names and sizes. The functions keep no state and need no order of calls. A layer name the parser
 * accepts is one the naming function would write back unchanged, and the final thumbnail size is
 * derived from the render size so that the two stay in step.
 */
#include "documents/PenolithPackage.h"

#include <algorithm>
#include <cmath>

// These strings are part of the stored format, so a changed spelling would no longer match
// packages already saved. The extern declarations in the header give them external linkage, which
// a const at namespace scope does not have by itself.
const char* const PenolithPackagePropertiesFileName = "Properties.plist";
const char* const PenolithPackageLegacyPropertiesFileName = "PenolithFileManagerCachePaths.plist";
const char* const PenolithPackageQuickLookFolderName = "QuickLook";
const char* const PenolithPackagePreviewFileName = "Preview.jpg";
const char* const PenolithPackageThumbnailFileName = "Thumbnail.png";

const char* const PenolithPackageType = "com.morvane.penolith";
const char* const PenolithPackageGlyphantaType = "com.morvane.glyphanta";
const char* const PenolithPackageZipType = "com.morvane.penolithzip";

const char* const PenolithPackageLayersKey = "Layers";
const char* const PenolithPackageColorsKey = "Colors";
const char* const PenolithPackageColor0Key = "Color0";
const char* const PenolithPackageColor1Key = "Color1";
const char* const PenolithPackageVersionKey = "Version";
const char* const PenolithPackageOrientationKey = "Orientation";
const char* const PenolithPackagePaperKey = "Paper";
const char* const PenolithPackagePaperColorKey = "PaperColor";
const char* const PenolithPackageLayerIndexKey = "LayerIndex";
const char* const PenolithPackageLayerIndexesKey = "LayerIndexesKey";
const char* const PenolithPackagePaperNameKey = "PaperNameKey";
const char* const PenolithPackageLayerOpacityKey = "Opacity";
const char* const PenolithPackageLayerHiddenKey = "Hidden";
const char* const PenolithPackageLayerCompositingModeKey = "CompositingMode";
const char* const PenolithPackageLayerAlphaLockedKey = "AlphaLocked";
const char* const PenolithPackageLayerFileKey = "File";

const char* const PenolithPackageVersion = "1.0";
const char* const PenolithPackagePlainPaper = "Plain";

namespace {

constexpr std::string_view LayerFilePrefix = "Layer~";
constexpr std::string_view LayerFileSuffix = ".png";
constexpr size_t MaximumFileNameLength = 255;

} // namespace

std::string PenolithPackage_LayerFileName(int64_t index)
{
    // The empty result is a name that PenolithPackage_IsSafeFileName refuses.
    if (index < 0)
        return std::string();
    return std::string(LayerFilePrefix) + std::to_string(index) + std::string(LayerFileSuffix);
}

std::optional<int64_t> PenolithPackage_LayerIndexFromFileName(std::string_view name)
{
    // The <= demands at least one character for the index, so "Layer~.png" is refused, and it
    // keeps the length computed below from wrapping around.
    if (name.size() <= LayerFilePrefix.size() + LayerFileSuffix.size() || !name.starts_with(LayerFilePrefix) ||
        !name.ends_with(LayerFileSuffix))
        return std::nullopt;
    std::string_view digits = name.substr(LayerFilePrefix.size(),
                                          name.size() - LayerFilePrefix.size() - LayerFileSuffix.size());
    // Canonical only: no sign, no padding, and small enough to be a layer.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the sum below cannot
    // overflow. PenolithPackageMaximumLayers is not applied here.
    if (digits.size() > 18)
        return std::nullopt;
    int64_t index = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        index = index * 10 + (digit - '0');
    }
    return index;
}

bool PenolithPackage_IsSafeFileName(std::string_view name)
{
    if (name.empty() || name.size() > MaximumFileNameLength || name == "." || name == "..")
        return false;
    for (char c : name) {
        // A slash would make the name a path through other folders, and a NUL would cut it short
        // once passed on as a C string.
        if (c == '/' || c == '\0')
            return false;
    }
    return true;
}

std::string PenolithPackage_EnginePaperName(std::string_view name)
{
    if (name == "Paper 11 smooth.png")
        return "finegrain";
    return std::string(name);
}

PenolithPackagePixelSize PenolithPackage_PreviewSize(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Halves round down, but not below 1: 1001 x 1 gives 500 x 1.
    return {std::max<int64_t>(1, width / 2), std::max<int64_t>(1, height / 2)};
}

PenolithPackagePixelSize PenolithPackage_ThumbnailRenderSize(int64_t width, int64_t height)
{
    // A zero width would divide by zero; a zero height has no thumbnail.
    if (width <= 0 || height <= 0)
        return {};
    // Computed in double so that height * 512 cannot overflow an integer. A document of 1000 x 334
    // gives 171.008, so 171.
    auto tall = static_cast<int64_t>(std::llround(static_cast<double>(height) * 512.0 / static_cast<double>(width)));
    // A very wide document still gets a thumbnail one pixel tall.
    return {512, std::max<int64_t>(1, tall)};
}

PenolithPackagePixelSize PenolithPackage_ThumbnailSize(int64_t width, int64_t height)
{
    PenolithPackagePixelSize rendered = PenolithPackage_ThumbnailRenderSize(width, height);
    // Zero has to be caught before the halving, whose minimum of 1 would turn it into 1 x 1. For
    // 1000 x 334 the render size 512 x 171 becomes 256 x 85.
    if (rendered.width <= 0 || rendered.height <= 0)
        return {};
    return {std::max<int64_t>(1, rendered.width / 2), std::max<int64_t>(1, rendered.height / 2)};
}
