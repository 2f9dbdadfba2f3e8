/*
 * Turns the attribute texts of a preset into typed fields, one attribute at a time. The
 * PENOLITH_PRESET_SETTINGS list is expanded twice here, into a table pairing each attribute with
 * its reader and into the default assignments, so a line added to that list reaches both.
 * PresetSettings_Read searches the table and lets the matching reader convert the text. Defaults
 * belong before the first read, because an attribute that never comes leaves its field as it was.
 */
#include "brushes/PresetSettings.h"

#include "brushes/PresetValues.h"
#include "runtime/Layer.h"

#include <cstddef>
#include <cstring>

namespace {

bool Is(const char* text, const char* word)
{
    return std::strcmp(text, word) == 0;
}

void SetText(PresetText& setting, const char* text)
{
    // The exact word "null" counts as no text, while an empty string is kept as a text that is
    // present but empty.
    if (!text || Is(text, "null")) {
        setting.present = false;
        setting.text.clear();
        return;
    }
    setting.present = true;
    setting.text = text;
}

const char* TextOf(const PresetText& setting)
{
    return setting.present ? setting.text.c_str() : nullptr;
}

template <typename Field, typename Value>
void SetDefault(Field& field, Value value)
{
    field = static_cast<Field>(value);
}

// A nullptr default picks this overload over the template, so text settings start as none; the
// numeric and bool defaults go through the cast.
void SetDefault(PresetText& field, std::nullptr_t)
{
    field.present = false;
    field.text.clear();
}

void ReadFloat(float& field, const char* value)
{
    field = String_FloatValue(value);
}

void ReadInt(int32_t& field, const char* value)
{
    field = String_IntValue(value);
}

void ReadFlag(bool& field, const char* value)
{
    field = String_BoolValue(value);
}

void ReadCompositing(int32_t& field, const char* value)
{
    field = CompositingModeFromString(value);
}

void ReadGrain(int32_t& field, const char* value)
{
    field = GrainModeFromString(value);
}

void ReadWet(int32_t& field, const char* value)
{
    field = WetFromString(value);
}

void ReadDynamic(int32_t& field, const char* value)
{
    field = DynamicSettingFromString(value);
}

void ReadText(PresetText& field, const char* value)
{
    SetText(field, value);
}

struct PresetSettingEntry {
    const char* attribute;
    void (*read)(PresetSettings& settings, const char* value);
};

// The kind is pasted into the reader's name, so a Float line calls ReadFloat, and a kind without
// such a reader does not compile.
const PresetSettingEntry presetSettingEntries[] = {
#define PENOLITH_PRESET_ENTRY(kind, Name, attribute, initial)                   \
    {attribute, [](PresetSettings& s, const char* v) { Read##kind(s.Name, v); }},
    PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_ENTRY)
#undef PENOLITH_PRESET_ENTRY
};

void SetDefaults(PresetSettings& settings)
{
#define PENOLITH_PRESET_DEFAULT(kind, Name, attribute, initial) SetDefault(settings.Name, initial);
    PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_DEFAULT)
#undef PENOLITH_PRESET_DEFAULT
}

} // namespace

void PresetSettings_SetDefaults(PresetSettings* settings)
{
    SetDefaults(*settings);
}

bool PresetSettings_Read(PresetSettings* settings, const char* attribute, const char* value)
{
    if (!settings || !attribute)
        return false;
    // Names are compared exactly, case included.
    for (const PresetSettingEntry& entry : presetSettingEntries) {
        if (Is(entry.attribute, attribute)) {
            entry.read(*settings, value);
            return true;
        }
    }
    return false;
}

void PresetText_Set(PresetText* setting, const char* text)
{
    SetText(*setting, text);
}

const char* PresetText_Get(const PresetText* setting)
{
    return TextOf(*setting);
}
