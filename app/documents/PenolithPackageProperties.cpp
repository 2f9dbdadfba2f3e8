/*
 * Parses property-list bytes into a mutable dictionary, takes typed values out of it and puts a
 * writer's values back before it is serialised as XML. The value readers borrow that dictionary,
 * accept null for it, and judge numbers through the same few helpers, so a value of the wrong type
 * reads as missing everywhere. No state is kept between calls; the dictionary is all that the
 * steps share. The layer count and the layer list are separate questions: the count refuses a
 * package with too many layers, while the list is merely cut to the maximum.
 */
#include "documents/PenolithPackageProperties.h"

#include "documents/PenolithPackage.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include <algorithm>
#include <cmath>

using foundation::Array;
using foundation::As;
using foundation::Data;
using foundation::Dictionary;
using foundation::Number;
using foundation::Object;
using foundation::Ref;
using foundation::String;

namespace {

// Inclusive: 23 is accepted, 24 is logged and leaves the entry at mode 0.
constexpr int MaximumCompositingMode = 23;

// Called on failing paths only, so a successful read leaves the caller's string untouched.
void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

// A whole number: an integer, or a real without a fraction (some writers
// store integers as reals). Booleans are no numbers here.
std::optional<int64_t> WholeNumber(const Object* object)
{
    const Number* number = As<Number>(object);
    // Booleans are Number objects too, so the type test alone would let one pass as a layer index
    // or a colour part.
    if (!number || number->IsBool())
        return std::nullopt;
    // Integers leave before the conversion to double, which would lose digits above 2^53.
    if (number->IsInteger())
        return number->LongLongValue();
    double value = number->DoubleValue();
    // 3.0 gives 3 and 2.5 gives none. Infinity equals its own floor, hence the separate finite
    // test. The bound lies just under 2^53 (about 9.007e15), so every whole value below it is
    // exact and the cast cannot overflow.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 9.0e15)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

// Not-a-number has to stop here: its comparisons are all false, so it would pass through the
// callers' clamp unchanged. Infinity is refused as well, not clamped to a limit.
std::optional<double> FiniteNumber(const Object* object)
{
    const Number* number = As<Number>(object);
    if (!number || number->IsBool())
        return std::nullopt;
    double value = number->DoubleValue();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Booleans, and numbers read as booleans (0 is NO).
bool Flag(const Object* object)
{
    const Number* number = As<Number>(object);
    return number && number->BoolValue();
}

// Starts from the struct's defaults and overwrites a field only once its value has passed, so one
// bad value does not cost the others. An entry is returned even for a bad object: leaving it out
// would move each later layer down one index.
PenolithPackageLayerEntry LayerEntryFromObject(const Object* object, size_t position)
{
    PenolithPackageLayerEntry entry;
    const Dictionary* layer = As<Dictionary>(object);
    if (!layer) {
        foundation::ConsoleLog("Properties.plist: layer entry %zu is no dictionary; its defaults apply", position);
        return entry;
    }
    // 150 becomes 100 and -5 becomes 0; a missing or non-numeric value keeps the default of 0.
    if (std::optional<double> opacity = FiniteNumber(layer->ObjectForKey(PenolithPackageLayerOpacityKey)))
        entry.opacity = std::clamp(*opacity, 0.0, 100.0);
    entry.hidden = Flag(layer->ObjectForKey(PenolithPackageLayerHiddenKey));
    std::optional<int64_t> mode = WholeNumber(layer->ObjectForKey(PenolithPackageLayerCompositingModeKey));
    // The range is tested on the 64-bit value before the cast, since 4294967297 cut to 32 bits
    // would look like mode 1. A missing or fractional mode takes neither branch and stays 0
    // without a log line.
    if (mode && *mode >= 0 && *mode <= MaximumCompositingMode)
        entry.compositingMode = static_cast<int>(*mode);
    else if (mode)
        foundation::ConsoleLog("Properties.plist: layer %zu has no blend mode %lld; Normal is used", position,
                               static_cast<long long>(*mode));
    // Presence is kept apart from value: without the key the optional stays empty and
    // MakeLayerEntry writes no key, while a key of the wrong type becomes a stored NO.
    if (const Object* locked = layer->ObjectForKey(PenolithPackageLayerAlphaLockedKey))
        entry.alphaLocked = Flag(locked);
    if (const String* file = As<String>(layer->ObjectForKey(PenolithPackageLayerFileKey))) {
        // After this test `entry.file` is either empty or a name that passed the check, so users
        // of the entry need not tell a refused name from a missing one.
        if (PenolithPackage_IsSafeFileName(file->View()))
            entry.file = std::string(file->View());
        else
            foundation::ConsoleLog("Properties.plist: layer %zu names no file of the package (\"%s\"); it stays empty",
                                   position, file->UTF8String());
    }
    return entry;
}

// The one place that decides whether there is a layer table, so HasLayers, Layers and
// NumberOfLayers agree. The pointer is borrowed from the dictionary and must not be used after the
// key is replaced.
const Array* LayersArray(const Dictionary* properties)
{
    return properties ? As<Array>(properties->ObjectForKey(PenolithPackageLayersKey)) : nullptr;
}

// The same guard for the legacy table, shared by its readers and by the layer count.
const Dictionary* LegacyTable(const Dictionary* properties)
{
    return properties ? As<Dictionary>(properties->ObjectForKey(PenolithPackageLayerIndexesKey)) : nullptr;
}

// All or nothing: one number that could not be made gives null, not a shorter array, and SetValue
// turns that null into a failure.
Ref<Array> NumberArray(std::initializer_list<Ref<Number>> numbers)
{
    Ref<Array> array = Array::Make();
    if (!array)
        return nullptr;
    for (const Ref<Number>& number : numbers) {
        if (!number || !array->AddObject(number.Get()))
            return nullptr;
    }
    return array;
}

// Stores the components unclamped; the range is applied on reading, so 1.5 is written as 1.5 and
// comes back as 1.0.
Ref<Array> ColorArray(const std::array<double, 4>& color)
{
    return NumberArray({Number::MakeDouble(color[0]), Number::MakeDouble(color[1]), Number::MakeDouble(color[2]),
                        Number::MakeDouble(color[3])});
}

// Takes the result of a Make call directly, so a failed allocation and a failed store both end as
// false in one test.
bool SetValue(Dictionary* properties, Ref<Object> value, const char* key)
{
    return value && properties->SetObjectForKey(value.Get(), key);
}

} // namespace

Ref<Dictionary> PenolithPackageProperties_Read(const Data* bytes, std::string* error)
{
    // The parser reports into a local string, which allows a null `error` and lets the prefix be
    // put before its text.
    std::string reason;
    Ref<Object> root = foundation::PropertyList_ReadData(bytes, &reason);
    if (!root) {
        SetError(error, "Properties.plist: " + reason);
        return nullptr;
    }
    if (!As<Dictionary>(root.Get())) {
        SetError(error, "Properties.plist: the root is no dictionary");
        return nullptr;
    }
    // `root` gives up its reference on return, so the result takes one of its own to the same
    // object.
    return Ref<Dictionary>::Retain(As<Dictionary>(root.Get()));
}

Ref<Data> PenolithPackageProperties_Serialize(const Dictionary* properties, std::string* error)
{
    if (!properties) {
        SetError(error, "Properties.plist: no metadata");
        return nullptr;
    }
    // `error` is handed straight to the XML writer, so its reasons arrive without the prefix used
    // above.
    return foundation::PropertyList_WriteXML(properties, error);
}

// True for an empty array as well, which tells an empty table from a missing one.
bool PenolithPackageProperties_HasLayers(const Dictionary* properties) { return LayersArray(properties) != nullptr; }

std::vector<PenolithPackageLayerEntry> PenolithPackageProperties_Layers(const Dictionary* properties)
{
    std::vector<PenolithPackageLayerEntry> entries;
    const Array* layers = LayersArray(properties);
    if (!layers)
        return entries;
    // A longer array is cut here without a log line. Entry i of the result is still layer i.
    size_t count = std::min<size_t>(layers->Count(), PenolithPackageMaximumLayers);
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i)
        entries.push_back(LayerEntryFromObject(layers->ObjectAtIndex(i), i));
    return entries;
}

// Also true when the table is empty or when each of its entries would be refused.
bool PenolithPackageProperties_HasLegacyLayerTable(const Dictionary* properties)
{
    return LegacyTable(properties) != nullptr;
}

std::vector<PenolithPackageLegacyLayer> PenolithPackageProperties_LegacyLayerTable(const Dictionary* properties)
{
    std::vector<PenolithPackageLegacyLayer> table;
    const Dictionary* legacy = LegacyTable(properties);
    if (!legacy)
        return table;
    legacy->ForEach([&](Object* key, Object* value) {
        const String* name = As<String>(key);
        std::optional<int64_t> index = WholeNumber(value);
        // The order matters: name and index are tested for presence before they are used. An index
        // equal to the maximum is already refused, as indexes start at 0.
        if (!name || !PenolithPackage_IsSafeFileName(name->View()) || !index || *index < 0 ||
            *index >= PenolithPackageMaximumLayers) {
            foundation::ConsoleLog("Properties.plist: legacy layer entry \"%s\" refused",
                                   name ? name->UTF8String() : "(no name)");
            // Leaves only the callback; the remaining entries are still visited.
            return;
        }
        table.push_back({std::string(name->View()), *index});
    });
    // The dictionary has no order of its own; a defined one makes loading
    // repeatable.
    std::sort(table.begin(), table.end(), [](const PenolithPackageLegacyLayer& a, const PenolithPackageLegacyLayer& b) {
        // Two files may claim the same index; both are kept, ordered by name. b:1, a:1, c:0 comes
        // out as c, a, b.
        return a.index != b.index ? a.index < b.index : a.file < b.file;
    });
    return table;
}

std::optional<int64_t> PenolithPackageProperties_NumberOfLayers(const Dictionary* properties)
{
    // The legacy table wins when both tables are present.
    if (const Dictionary* legacy = LegacyTable(properties)) {
        // Starting at -1 makes an empty table count 0. Indexes 0 and 2 give 3, so a gap counts as
        // a layer.
        int64_t largest = -1;
        bool tooLarge = false;
        // Only the index is looked at: an entry whose name LegacyLayerTable refuses still counts.
        // The flag carries the refusal out, since the callback cannot return for the outer
        // function.
        legacy->ForEach([&](Object*, Object* value) {
            std::optional<int64_t> index = WholeNumber(value);
            if (!index || *index < 0)
                return;
            if (*index >= PenolithPackageMaximumLayers)
                tooLarge = true;
            else
                largest = std::max(largest, *index);
        });
        if (tooLarge) {
            foundation::ConsoleLog("Properties.plist: the legacy layer table declares more than %lld layers",
                                   static_cast<long long>(PenolithPackageMaximumLayers));
            return std::nullopt;
        }
        return largest + 1;
    }
    const Array* layers = LayersArray(properties);
    if (!layers)
        return 0;
    // Exactly the maximum is still accepted.
    if (layers->Count() > static_cast<size_t>(PenolithPackageMaximumLayers)) {
        foundation::ConsoleLog("Properties.plist: %zu layers are more than %lld", layers->Count(),
                               static_cast<long long>(PenolithPackageMaximumLayers));
        return std::nullopt;
    }
    return static_cast<int64_t>(layers->Count());
}

std::optional<std::string> PenolithPackageProperties_PaperName(const Dictionary* properties)
{
    if (!properties)
        return std::nullopt;
    // The second key is tried when the first is missing or no string; an empty string under the
    // first still counts as found.
    const String* name = As<String>(properties->ObjectForKey(PenolithPackagePaperNameKey));
    if (!name)
        name = As<String>(properties->ObjectForKey(PenolithPackagePaperKey));
    if (!name)
        return std::nullopt;
    return PenolithPackage_EnginePaperName(name->View());
}

std::optional<std::array<int64_t, 4>> PenolithPackageProperties_PaperColor(const Dictionary* properties)
{
    const Array* components = properties ? As<Array>(properties->ObjectForKey(PenolithPackagePaperColorKey)) : nullptr;
    if (!components || components->Count() < 4)
        return std::nullopt;
    std::array<int64_t, 4> color{};
    for (size_t i = 0; i < 4; ++i) {
        std::optional<int64_t> value = WholeNumber(components->ObjectAtIndex(i));
        // One bad component drops the whole colour: 256 is refused here, whereas
        // PenolithPackageProperties_Color clamps 1.2 to 1.0.
        if (!value || *value < 0 || *value > 255)
            return std::nullopt;
        color[i] = *value;
    }
    return color;
}

// The key is a parameter because Color0 and Color1 share this form.
std::optional<std::array<double, 4>> PenolithPackageProperties_Color(const Dictionary* properties, const char* key)
{
    const Array* components = properties ? As<Array>(properties->ObjectForKey(key)) : nullptr;
    if (!components || components->Count() < 4)
        return std::nullopt;
    std::array<double, 4> color{};
    for (size_t i = 0; i < 4; ++i) {
        std::optional<double> value = FiniteNumber(components->ObjectAtIndex(i));
        if (!value)
            return std::nullopt;
        color[i] = std::clamp(*value, 0.0, 1.0);
    }
    return color;
}

Ref<Array> PenolithPackageProperties_Colors(const Dictionary* properties)
{
    const Array* colors = properties ? As<Array>(properties->ObjectForKey(PenolithPackageColorsKey)) : nullptr;
    if (!colors)
        return nullptr;
    Ref<Array> kept = Array::Make();
    if (!kept)
        return nullptr;
    for (const Ref<Object>& entry : *colors) {
        const Array* components = As<Array>(entry.Get());
        // Only the first three components are checked; further ones stay in the entry and survive
        // a later write.
        bool valid = components && components->Count() >= 3;
        for (size_t i = 0; valid && i < 3; ++i) {
            std::optional<int64_t> value = WholeNumber(components->ObjectAtIndex(i));
            valid = value && *value >= 0 && *value <= 255;
        }
        if (valid)
            kept->AddObject(entry.Get());
    }
    if (kept->Count() != colors->Count())
        foundation::ConsoleLog("Properties.plist: %zu of %zu colours are no red, green, blue entries",
                               colors->Count() - kept->Count(), colors->Count());
    // With no valid entry this is an empty array, not null. The difference matters when it is
    // passed on as `values.colors`, where null leaves the key alone.
    return kept;
}

int64_t PenolithPackageProperties_LayerIndex(const Dictionary* properties)
{
    std::optional<int64_t> index =
        properties ? WholeNumber(properties->ObjectForKey(PenolithPackageLayerIndexKey)) : std::nullopt;
    // Not bounded by the layer count: 500 in a package of three layers comes back as 500.
    return index && *index >= 0 ? *index : 0;
}

Ref<Dictionary> PenolithPackageProperties_MakeLayerEntry(const PenolithPackageLayerEntry& entry)
{
    Ref<Dictionary> layer = Dictionary::Make();
    // These three keys are written even at their default values.
    if (!layer || !SetValue(layer.Get(), Number::MakeDouble(entry.opacity), PenolithPackageLayerOpacityKey) ||
        !SetValue(layer.Get(), Number::MakeBool(entry.hidden), PenolithPackageLayerHiddenKey) ||
        !SetValue(layer.Get(), Number::MakeLongLong(entry.compositingMode), PenolithPackageLayerCompositingModeKey))
        return nullptr;
    // Tests whether the optional holds a value, not the value itself, so an explicit NO is
    // written.
    if (entry.alphaLocked &&
        !SetValue(layer.Get(), Number::MakeBool(*entry.alphaLocked), PenolithPackageLayerAlphaLockedKey))
        return nullptr;
    if (!entry.file.empty() && !SetValue(layer.Get(), String::Make(entry.file), PenolithPackageLayerFileKey))
        return nullptr;
    return layer;
}

bool PenolithPackageProperties_SetDocumentValues(Dictionary* properties, const PenolithPackageDocumentValues& values)
{
    if (!properties)
        return false;
    // The layer array is finished before the dictionary is first changed, so a failure while
    // building it leaves `properties` untouched.
    Ref<Array> layers = Array::Make();
    if (!layers)
        return false;
    for (const PenolithPackageLayerEntry& entry : values.layers) {
        Ref<Dictionary> layer = PenolithPackageProperties_MakeLayerEntry(entry);
        if (!layer || !layers->AddObject(layer.Get()))
            return false;
    }
    if (!SetValue(properties, layers, PenolithPackageLayersKey))
        return false;
    // The cast only meets the setter's signature; the palette is not modified here.
    if (values.colors && !properties->SetObjectForKey(const_cast<Array*>(values.colors), PenolithPackageColorsKey))
        return false;
    if (values.color0 && !SetValue(properties, ColorArray(*values.color0), PenolithPackageColor0Key))
        return false;
    if (values.color1 && !SetValue(properties, ColorArray(*values.color1), PenolithPackageColor1Key))
        return false;
    const std::array<int64_t, 4>& paper = values.paperColor;
    // Unlike the colours above, these keys are overwritten on each call, so fields left at their
    // defaults store orientation 1, "Plain" and white. The chain stops at the first failure.
    if (!SetValue(properties, String::Make(PenolithPackageVersion), PenolithPackageVersionKey) ||
        !SetValue(properties, Number::MakeLongLong(values.orientation), PenolithPackageOrientationKey) ||
        !SetValue(properties, String::Make(values.paper), PenolithPackagePaperKey) ||
        !SetValue(properties,
                  NumberArray({Number::MakeLongLong(paper[0]), Number::MakeLongLong(paper[1]),
                               Number::MakeLongLong(paper[2]), Number::MakeLongLong(paper[3])}),
                  PenolithPackagePaperColorKey) ||
        !SetValue(properties, Number::MakeLongLong(values.layerIndex), PenolithPackageLayerIndexKey))
        return false;
    // Removed last, once every new value is stored. Left in place, it would make NumberOfLayers
    // ignore the new layer array.
    properties->RemoveObjectForKey(PenolithPackageLayerIndexesKey);
    return true;
}
