/*
 * Builds the fixed table of fill patterns, names the cells of the picker's grid and turns a name
 * into settings written to the engine wrapper. The name carries the data: root, two-digit variant
 * and suffix make one string that is the cell's name, the key into the parameters map and, where
 * the map has no entry, the texture itself. A choice runs through resolving, applying and, in
 * pattern mode 1, a tool reload, in that order. Naming the texture columns and resolving both read
 * the catalogue, so it has to be made first.
 */
#include "panels/tools/PenolithFillPatternCatalogue.h"

#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithShellServices.h"

#include "foundation/Number.h"

#include <cstdio>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

// MakeParametersMap writes its entries under these keys and PenolithFillPattern_Resolve reads them
// back. A key spelt differently on one side would read as absent and give the default without any
// error.
const char* const PenolithFillOpacityKey = "FILL_OPACITY_KEY";
const char* const PenolithFillGradientKey = "FILL_GRADIENT_KEY";
const char* const PenolithFillGradientIndexKey = "FILL_GRADIENT_INDEX_KEY";
const char* const PenolithFillImageNamesKey = "FILL_IMAGE_NAMES_KEY";
const char* const PenolithFillImageFactorsKey = "FILL_IMAGE_FACTORS_KEY";
const char* const PenolithFillEdgePresetNameKey = "FILL_EDGE_PRESET_NAME_KEY";
const char* const PenolithFillAngleKey = "FILL_ANGLE_KEY";
// The listed grit 02 to 05, hatch and jap entries name this preset too, so a change here reaches
// them as well as the names outside the map.
const char* const PenolithFillDefaultEdgePreset = "fill.pastel";

namespace {

constexpr double QuarterPi = 0.7853981633974483;
constexpr double ThreeQuarterPi = 2.356194490192345;
constexpr double HalfPi = 1.5707963267948966;

struct Family {
    const char* root;
    const char* suffix;
};

// The texture families in column order (column = index + 2).
constexpr Family Families[] = {
    {"grit.", ""},       {"hatch.g.", ""},   {"hatch.h.", ""},    {"hatch.i.", ""}, {"jap.flower.", ".bt"},
    {"jap.round.", ".bt"}, {"jap.squre.", ".bt"}, {"RA", ""}, {"T", ""},       {"S", ""},
    {"V", ""},
};

Ref<Array> Strings(std::initializer_list<std::string_view> texts)
{
    Ref<Array> array = Array::Make();
    for (std::string_view text : texts)
        array->AddObject(foundation::String::Make(text).Get());
    return array;
}

Ref<Array> Doubles(std::initializer_list<double> values)
{
    Ref<Array> array = Array::Make();
    for (double value : values)
        array->AddObject(Number::MakeDouble(value).Get());
    return array;
}

// Opacity and angle are kept as floats, as the stored entries always were.
void PutFloat(Dictionary* entry, const char* key, double value)
{
    // Narrowing loses digits: 0.2 * 3 is stored as the nearest float and comes back from resolving
    // as about 0.60000002, so opacities should not be compared for exact equality.
    entry->SetObjectForKey(Number::MakeFloat(static_cast<float>(value)).Get(), key);
}

// The texture becomes a one-element array even when it joins several names with ":"; the string is
// not split here.
Ref<Dictionary> TextureEntry(std::string_view texture, const char* edge)
{
    Ref<Dictionary> entry = Dictionary::Make();
    entry->SetObjectForKey(Strings({texture}).Get(), PenolithFillImageNamesKey);
    entry->SetObjectForKey(foundation::String::Make(edge).Get(), PenolithFillEdgePresetNameKey);
    return entry;
}

std::string Variant(std::string_view stem, int64_t variant) { return PenolithFillPatternCatalogue_VariantName(stem, variant, ""); }

Ref<Dictionary> MakeParametersMap()
{
    Ref<Dictionary> map = Dictionary::Make();
    for (int64_t v = 1; v <= PenolithFillPatternCatalogue::Variants; ++v) {
        Ref<Dictionary> plain = Dictionary::Make();
        PutFloat(plain.Get(), PenolithFillOpacityKey, 0.2 * static_cast<double>(v));
        map->SetObjectForKey(plain.Get(), Variant("plain.", v));

        Ref<Dictionary> gradient = Dictionary::Make();
        gradient->SetObjectForKey(Number::MakeBool(true).Get(), PenolithFillGradientKey);
        // Variants count from 1 but gradient indexes from 0: "gradient.01" holds 0 and
        // "gradient.05" holds 4.
        gradient->SetObjectForKey(Number::MakeLongLong(v - 1).Get(), PenolithFillGradientIndexKey);
        map->SetObjectForKey(gradient.Get(), Variant("gradient.", v));
    }

    // Two textures joined in one string still make a single array element, which is why one
    // factor, 0.3, goes with them.
    Ref<Dictionary> grit = TextureEntry("A_Watercolor_B1.large:A_Watercolor_C1.large", "fill.watercolor");
    grit->SetObjectForKey(Doubles({0.3}).Get(), PenolithFillImageFactorsKey);
    map->SetObjectForKey(grit.Get(), "grit.01");
    const char* gritTextures[] = {"101-Texture Grit 02", "102-Pastel 02", "103-halftone", "104-halftone"};
    // The array starts at variant 2, hence v - 2: "grit.02" takes element 0 and "grit.05" element
    // 3. The loop bound and the array length must change together.
    for (int64_t v = 2; v <= 5; ++v)
        map->SetObjectForKey(TextureEntry(gritTextures[v - 2], PenolithFillDefaultEdgePreset).Get(), Variant("grit.", v));

    for (const char* family : {"jap.flower.", "jap.round.", "jap.squre."}) {
        for (int64_t v = 1; v <= 5; ++v) {
            // The texture is named without the suffix while the key has it: the entry
            // "jap.round.02.bt" fills with the texture "jap.round.02".
            Ref<Dictionary> entry = TextureEntry(Variant(family, v), PenolithFillDefaultEdgePreset);
            PutFloat(entry.Get(), PenolithFillAngleKey, 0.0);
            map->SetObjectForKey(entry.Get(), PenolithFillPatternCatalogue_VariantName(family, v, ".bt"));
        }
    }

    // Variant 01 of each hatch family has a texture of its own; the others
    // turn one shared texture.
    const double hatchAngles[] = {0.0, QuarterPi, ThreeQuarterPi, HalfPi, 0.0};
    for (std::string_view family : {"hatch.g", "hatch.h", "hatch.i"}) {
        for (int64_t v = 1; v <= 5; ++v) {
            // For "hatch.g", variant 1 uses the texture "hatch.g.0" and variants 2 to 5 use
            // "hatch.g". The angle array is indexed by v - 1, so "hatch.g.03" is the shared
            // texture turned by three quarters of pi.
            std::string texture = std::string(family) + (v == 1 ? ".0" : "");
            Ref<Dictionary> entry = TextureEntry(texture, PenolithFillDefaultEdgePreset);
            PutFloat(entry.Get(), PenolithFillAngleKey, hatchAngles[v - 1]);
            map->SetObjectForKey(entry.Get(), Variant(std::string(family) + ".", v));
        }
    }
    return map;
}

const Number* NumberFor(const Dictionary* entry, const char* key)
{
    return foundation::As<Number>(entry->ObjectForKey(key));
}

// A copy holding only the elements of the wanted class; null when the value
// is no array.
template <typename T> Ref<Array> CopyOf(const Dictionary* entry, const char* key)
{
    const Array* source = foundation::As<Array>(entry->ObjectForKey(key));
    if (!source)
        return nullptr;
    Ref<Array> copy = Array::Make();
    // Elements of another class are dropped without notice. If none fit, the result is an empty
    // array and not null, so the caller's default for a missing value does not step in.
    for (const auto& element : *source)
        if (foundation::As<T>(element.Get()))
            copy->AddObject(element.Get());
    return copy;
}

} // namespace

PenolithFillPatternCatalogue PenolithFillPatternCatalogue_Make()
{
    PenolithFillPatternCatalogue catalogue;
    catalogue.fillParametersMap = MakeParametersMap();
    catalogue.patternImagesRootNames = Array::Make();
    catalogue.patternImagesSuffixNames = Array::Make();
    // Root and suffix are added in the same pass, so both arrays have equal length and a family's
    // two strings share one index. PenolithFillPatternCatalogue_NameAt depends on that pairing.
    for (const Family& family : Families) {
        catalogue.patternImagesRootNames->AddObject(foundation::String::Make(family.root).Get());
        catalogue.patternImagesSuffixNames->AddObject(foundation::String::Make(family.suffix).Get());
    }
    return catalogue;
}

std::string PenolithFillPatternCatalogue_VariantName(std::string_view root, int64_t variant, std::string_view suffix)
{
    // 24 characters hold the longest 64-bit number with its sign and terminator. The padding is a
    // minimum width: 3 gives "03", while 100 would give "100".
    char number[24];
    std::snprintf(number, sizeof number, "%02lld", static_cast<long long>(variant));
    std::string name(root);
    name += number;
    name += suffix;
    return name;
}

std::string PenolithFillPatternCatalogue_NameAt(const PenolithFillPatternCatalogue& catalogue, int64_t column,
                                                int64_t row)
{
    if (column < 0 || row < 0 || row >= PenolithFillPatternCatalogue::Variants)
        return {};
    // Rows count from 0 and variants from 1, so column 0, row 3 is "plain.04".
    if (column == 0)
        return Variant("plain.", row + 1);
    if (column == 1)
        return Variant("gradient.", row + 1);
    if (!catalogue.patternImagesRootNames)
        return {};
    auto* root = foundation::As<foundation::String>(
        catalogue.patternImagesRootNames->ObjectAtIndex(static_cast<size_t>(column - 2)));
    if (!root)
        return {};
    // The suffix goes with the root name's place in the first array.
    size_t index = catalogue.patternImagesRootNames->IndexOfObject(root);
    // Column 6, row 1 reads root 4, "jap.flower.", finds suffix ".bt" at the same index and gives
    // "jap.flower.02.bt". Should two roots ever be equal, both would take the suffix of the first.
    auto* suffix = catalogue.patternImagesSuffixNames
                       ? foundation::As<foundation::String>(catalogue.patternImagesSuffixNames->ObjectAtIndex(index))
                       : nullptr;
    return PenolithFillPatternCatalogue_VariantName(root->View(), row + 1, suffix ? suffix->View() : "");
}

PenolithFillPatternSettings PenolithFillPattern_Resolve(const PenolithFillPatternCatalogue& catalogue,
                                                        std::string_view name)
{
    PenolithFillPatternSettings settings;
    const Dictionary* entry = catalogue.fillParametersMap
                                  ? foundation::As<Dictionary>(catalogue.fillParametersMap->ObjectForKey(name))
                                  : nullptr;
    if (!entry) {
        settings.imageNames = Strings({name});
        settings.imageFactors = Doubles({1.0});
        settings.edgePreset = PenolithFillDefaultEdgePreset;
        return settings;
    }
    const Number* gradient = NumberFor(entry, PenolithFillGradientKey);
    // Returning here leaves the textures and factors null, the edge preset unset, the angle 0 and
    // the opacity 1, whatever else the entry holds.
    if (gradient && gradient->BoolValue()) {
        settings.gradientActive = true;
        const Number* index = NumberFor(entry, PenolithFillGradientIndexKey);
        settings.gradientIndex = index ? index->LongLongValue() : 0;
        return settings;
    }
    // Plain entries have no texture key, so "plain.04" resolves to the one texture name
    // "plain.04", factor 1.0, an opacity of about 0.8 and no edge preset.
    settings.imageNames = CopyOf<foundation::String>(entry, PenolithFillImageNamesKey);
    if (!settings.imageNames)
        settings.imageNames = Strings({name});
    settings.imageFactors = CopyOf<Number>(entry, PenolithFillImageFactorsKey);
    if (!settings.imageFactors)
        settings.imageFactors = Doubles({1.0});
    if (auto* edge = foundation::As<foundation::String>(entry->ObjectForKey(PenolithFillEdgePresetNameKey)))
        settings.edgePreset = std::string(edge->View());
    if (const Number* angle = NumberFor(entry, PenolithFillAngleKey))
        settings.angle = static_cast<double>(angle->FloatValue());
    if (const Number* opacity = NumberFor(entry, PenolithFillOpacityKey))
        settings.opacity = static_cast<double>(opacity->FloatValue());
    return settings;
}

void PenolithFillPattern_Apply(const PenolithFillPatternSettings& settings, PenolithEngineWrapper* wrapper)
{
    if (!wrapper)
        return;
    // Every setting is written, defaults included, because the wrapper keeps its values between
    // choices: after "hatch.g.02" a plain pattern must put the angle back to 0.
    wrapper->setFillingAngle(settings.angle);
    wrapper->setFillingOpacity(settings.opacity);
    wrapper->setGradientActive(settings.gradientActive);
    wrapper->setGradientIndex(settings.gradientIndex);
    wrapper->setFillingEdgePreset(settings.edgePreset);
    wrapper->setFillingImageNames(settings.imageNames);
    wrapper->setFillingImageFactors(settings.imageFactors);
    wrapper->setFillingImage(nullptr);
    wrapper->setFillingScale(1.0);
}

std::optional<std::string> PenolithFillPattern_FirstTexture(const PenolithFillPatternSettings& settings)
{
    if (!settings.imageNames)
        return std::nullopt;
    // For "grit.01" this is the whole joined string with its ":", not the first of the two
    // textures.
    auto* first = foundation::As<foundation::String>(settings.imageNames->FirstObject());
    if (!first)
        return std::nullopt;
    return std::string(first->View());
}

std::optional<std::string> PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(
    const PenolithFillPatternCatalogue& catalogue, std::string_view name, PenolithEngineWrapper* wrapper,
    long patternMode)
{
    PenolithFillPatternSettings settings = PenolithFillPattern_Resolve(catalogue, name);
    // The settings go in before the reload so that the reloaded tool finds the new ones. Without a
    // wrapper nothing is written, yet the reload and the answer still follow.
    PenolithFillPattern_Apply(settings, wrapper);
    if (patternMode == 1) {
        const PenolithShellServices& services = PenolithShellServices_Get();
        if (services.hasCurrentViewController && services.hasCurrentViewController() && services.viewControllerPerform)
            services.viewControllerPerform("reloadTool");
    }
    return PenolithFillPattern_FirstTexture(settings);
}
