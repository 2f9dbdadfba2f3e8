/*
 * Turns brush settings into dictionaries of numbers and back, and keeps those in the user defaults
 * under a key made from tool and size index. createBrushParameters writes the settings and their
 * defaults through two parallel key tables, and valuesOf and defaultsOf read them back through the
 * same tables. The ForCurrentTool pair takes tool and size from the instance, so these have to be
 * set before it is used. The store caches no dictionaries, so separate instances see the same
 * saved settings.
 */
#include "panels/tools/PenolithBrushParametersStore.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>
#include <vector>

using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

// These strings are the keys inside saved dictionaries; if one is changed, the entry saved under
// the old string is no longer found and reads as 0 or false.
const char* const PenolithBrushParameterOpacityKey = "PN_BRUSH_PARAMETER_OPACITY_KEY";
const char* const PenolithBrushParameterRelativeSizeKey = "PN_BRUSH_PARAMETER_RELATIVE_SIZE_KEY";
const char* const PenolithBrushParameterTextureEnabledKey = "PN_BRUSH_PARAMETER_TEXTURE_ENABLED_KEY";
const char* const PenolithBrushParameterTextureKey = "PN_BRUSH_PARAMETER_TEXTURE_KEY";
const char* const PenolithBrushParameterContrastKey = "PN_BRUSH_PARAMETER_CONTRAST_KEY";
const char* const PenolithBrushParameterCompositingModeKey = "PN_BRUSH_PARAMETER_COMPOSITING_MODE_KEY";
const char* const PenolithBrushParameterColorBlendingKey = "PN_BRUSH_PARAMETER_COLOR_BLENDING_KEY";
const char* const PenolithBrushParameterDefaultOpacityKey = "PN_BRUSH_PARAMETER_DEFAULT_OPACITY_KEY";
const char* const PenolithBrushParameterDefaultRelativeSizeKey = "PN_BRUSH_PARAMETER_DEFAULT_RELATIVE_SIZE_KEY";
const char* const PenolithBrushParameterDefaultTextureEnabledKey = "PN_BRUSH_PARAMETER_DEFAULT_TEXTURE_ENABLED_KEY";
const char* const PenolithBrushParameterDefaultTextureKey = "PN_BRUSH_PARAMETER_DEFAULT_TEXTURE_KEY";
const char* const PenolithBrushParameterDefaultContrastKey = "PN_BRUSH_PARAMETER_DEFAULT_CONTRAST_KEY";
const char* const PenolithBrushParameterDefaultCompositingModeKey = "PN_BRUSH_PARAMETER_DEFAULT_COMPOSITING_MODE_KEY";
const char* const PenolithBrushParameterDefaultColorBlendingKey = "PN_BRUSH_PARAMETER_DEFAULT_COLOR_BLENDING_KEY";
const char* const PenolithBrushParameterVersionKey = "PN_BRUSH_PARAMETER_VERSION_KEY";

namespace {

// The keys of one side of a dictionary, in the order of the value record.
struct SideKeys {
    const char* opacity;
    const char* relativeSize;
    const char* textureEnabled;
    const char* texture;
    const char* contrast;
    const char* compositingMode;
    const char* colorBlending;
};

// Entries match SideKeys by position and are all plain strings, so a swapped pair would still
// compile and exchange two settings.
const SideKeys ValueKeys = {
    PenolithBrushParameterOpacityKey,        PenolithBrushParameterRelativeSizeKey,
    PenolithBrushParameterTextureEnabledKey, PenolithBrushParameterTextureKey,
    PenolithBrushParameterContrastKey,       PenolithBrushParameterCompositingModeKey,
    PenolithBrushParameterColorBlendingKey,
};

const SideKeys DefaultKeys = {
    PenolithBrushParameterDefaultOpacityKey,        PenolithBrushParameterDefaultRelativeSizeKey,
    PenolithBrushParameterDefaultTextureEnabledKey, PenolithBrushParameterDefaultTextureKey,
    PenolithBrushParameterDefaultContrastKey,       PenolithBrushParameterDefaultCompositingModeKey,
    PenolithBrushParameterDefaultColorBlendingKey,
};

// The chain stops at the first entry that can't be stored and leaves the earlier ones in place;
// createBrushParameters then drops the half-filled dictionary.
bool PutSide(Dictionary* dictionary, const SideKeys& keys, const PenolithBrushParameterValues& values)
{
    // The compositing mode is an unsigned count in the record; property
    // lists keep it as an integer.
    return dictionary->SetObjectForKey(Number::MakeDouble(values.opacity).Get(), keys.opacity) &&
           dictionary->SetObjectForKey(Number::MakeDouble(values.relativeSize).Get(), keys.relativeSize) &&
           dictionary->SetObjectForKey(Number::MakeBool(values.textureEnabled).Get(), keys.textureEnabled) &&
           dictionary->SetObjectForKey(Number::MakeDouble(values.texture).Get(), keys.texture) &&
           dictionary->SetObjectForKey(Number::MakeDouble(values.contrast).Get(), keys.contrast) &&
           dictionary->SetObjectForKey(
               Number::MakeLongLong(static_cast<long long>(values.compositingMode)).Get(), keys.compositingMode) &&
           dictionary->SetObjectForKey(Number::MakeBool(values.colorBlending).Get(), keys.colorBlending);
}

// A null dictionary, a missing key and a value that is no Number all come out as null, so the
// readers below have one case to handle. The pointer is borrowed: the dictionary has to outlive
// its use.
const Number* NumberAt(const Dictionary* dictionary, const char* key)
{
    return dictionary ? foundation::As<Number>(dictionary->ObjectForKey(foundation::String::Make(key).Get())) : nullptr;
}

double DoubleAt(const Dictionary* dictionary, const char* key)
{
    const Number* number = NumberAt(dictionary, key);
    return number ? number->DoubleValue() : 0.0;
}

bool BoolAt(const Dictionary* dictionary, const char* key)
{
    const Number* number = NumberAt(dictionary, key);
    return number && number->BoolValue();
}

PenolithBrushParameterValues ReadSide(const Dictionary* dictionary, const SideKeys& keys)
{
    PenolithBrushParameterValues values;
    values.opacity = DoubleAt(dictionary, keys.opacity);
    values.relativeSize = DoubleAt(dictionary, keys.relativeSize);
    values.textureEnabled = BoolAt(dictionary, keys.textureEnabled);
    values.texture = DoubleAt(dictionary, keys.texture);
    values.contrast = DoubleAt(dictionary, keys.contrast);
    const Number* mode = NumberAt(dictionary, keys.compositingMode);
    // A stored mode of zero or less reads as 0; cast without the test, -1 would turn into
    // 18446744073709551615.
    values.compositingMode = mode && mode->LongLongValue() > 0 ? static_cast<uint64_t>(mode->LongLongValue()) : 0;
    values.colorBlending = BoolAt(dictionary, keys.colorBlending);
    return values;
}

// "{ key = value; ... }", keys in byte order, for the log line of a write.
std::string DescriptionOf(const Dictionary* dictionary)
{
    std::vector<std::pair<std::string, std::string>> entries;
    dictionary->ForEach([&entries](foundation::Object* key, foundation::Object* value) {
        const foundation::String* name = foundation::As<foundation::String>(key);
        std::string text = "?";
        if (const Number* number = foundation::As<Number>(value)) {
            char buffer[64];
            // %g keeps six significant digits, so 0.12345678 is logged as 0.123457; the stored
            // number is not affected.
            if (number->IsReal())
                std::snprintf(buffer, sizeof buffer, "%g", number->DoubleValue());
            else
                std::snprintf(buffer, sizeof buffer, "%lld", number->LongLongValue());
            text = buffer;
        } else if (const foundation::String* string = foundation::As<foundation::String>(value)) {
            text = std::string(string->View());
        }
        entries.emplace_back(name ? std::string(name->View()) : std::string("?"), text);
    });
    // Pairs compare by key first, so the text doesn't depend on the order in which ForEach visits
    // the entries.
    std::sort(entries.begin(), entries.end());
    std::string description = "{";
    for (const auto& [key, value] : entries)
        description += "\n    " + key + " = " + value + ";";
    description += "\n}";
    return description;
}

} // namespace

const foundation::Class* PenolithBrushParametersStore::StaticClass()
{
    static const foundation::Class type("PenolithBrushParametersStore", foundation::Object::StaticClass(), {});
    return &type;
}

PenolithBrushParametersStore* PenolithBrushParametersStore::shared()
{
    // Made under the language's once-only guard and never released.
    static PenolithBrushParametersStore* const store = new PenolithBrushParametersStore();
    return store;
}

Ref<PenolithBrushParametersStore> PenolithBrushParametersStore::make()
{
    return foundation::AdoptRef(new PenolithBrushParametersStore());
}

// The index is written as digits only, so the last underscore divides the two parts even when the
// tool name contains underscores itself.
std::string PenolithBrushParametersStore::userDefaultsKeyForTool(std::string_view tool, uint64_t brushSizeIndex)
{
    return std::string(tool) + "_" + std::to_string(brushSizeIndex);
}

void PenolithBrushParametersStore::setBrushParametersForTool(std::string_view tool, uint64_t brushSizeIndex,
                                                             Dictionary* parameters)
{
    const std::string key = userDefaultsKeyForTool(tool, brushSizeIndex);
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    if (!parameters) {
        // Removes only what is there, so clearing an empty slot makes no change to the defaults.
        if (defaults->ObjectForKey(key))
            defaults->RemoveObjectForKey(key);
        return;
    }
    // A string_view need not end in a null byte, so the tool name is printed by length, which %.*s
    // takes as an int.
    foundation::ConsoleDebugLog("%s : saving brush parameters for tool %.*s - size index : %" PRIu64 " - params : %s",
                           "-[PenolithBrushParametersStore setBrushParametersForTool:brushSizeIndex:parameters:]",
                           static_cast<int>(tool.size()), tool.data(), brushSizeIndex,
                           DescriptionOf(parameters).c_str());
    // The version isn't checked here: a dictionary stamped 4 would be stored, yet
    // brushParametersForTool would answer null for it.
    defaults->SetObjectForKey(parameters, key);
}

Ref<Dictionary> PenolithBrushParametersStore::brushParametersForTool(std::string_view tool,
                                                                     uint64_t brushSizeIndex) const
{
    Ref<Dictionary> stored =
        foundation::UserDefaults::Standard()->DictionaryForKey(userDefaultsKeyForTool(tool, brushSizeIndex));
    // NumberAt accepts a null dictionary, so one test covers nothing stored, no version and an old
    // one: 4 is refused, 5 and 6 pass. A refused dictionary stays in the defaults until it is
    // overwritten or removed. Raising PenolithBrushParametersVersion makes settings saved at a
    // lower version read as none.
    const Number* version = NumberAt(stored.Get(), PenolithBrushParameterVersionKey);
    if (!version || version->LongLongValue() < PenolithBrushParametersVersion)
        return nullptr;
    return stored;
}

// Before a tool and size are set, the name is empty and the index 0, so this would write under
// "_0".
void PenolithBrushParametersStore::setBrushParametersForCurrentTool(Dictionary* parameters)
{
    setBrushParametersForTool(currentToolName_, currentBrushSizeIndex_, parameters);
}

Ref<Dictionary> PenolithBrushParametersStore::brushParametersForCurrentTool() const
{
    return brushParametersForTool(currentToolName_, currentBrushSizeIndex_);
}

// Both records have the same type, so swapped arguments would compile and store the defaults as
// the settings. On a failed step the local Ref lets go of the dictionary and the caller gets null.
Ref<Dictionary> PenolithBrushParametersStore::createBrushParameters(const PenolithBrushParameterValues& values,
                                                                    const PenolithBrushParameterValues& defaults)
{
    Ref<Dictionary> dictionary = Dictionary::Make();
    if (!dictionary || !PutSide(dictionary.Get(), ValueKeys, values) ||
        !PutSide(dictionary.Get(), DefaultKeys, defaults) ||
        !dictionary->SetObjectForKey(Number::MakeInt(PenolithBrushParametersVersion).Get(),
                                     PenolithBrushParameterVersionKey))
        return nullptr;
    return dictionary;
}

// A null dictionary gives zeros and false, just as stored zeros would; a caller that must tell
// them apart has to test for null first.
PenolithBrushParameterValues PenolithBrushParametersStore::valuesOf(const Dictionary* parameters)
{
    return ReadSide(parameters, ValueKeys);
}

// Treats null as valuesOf does, but reads only the default keys.
PenolithBrushParameterValues PenolithBrushParametersStore::defaultsOf(const Dictionary* parameters)
{
    return ReadSide(parameters, DefaultKeys);
}
