// BrushValueSetting: what preset loading records of one Speed animator, so
// that the brush settings can rescale the Speed's values without losing the
// values the preset gave it.
//
// Three lists live here: `brushWidthSettings` and `brushAlphaSettings`
// (BrushValueSetting_ListCapacity entries each: at most two settings and an
// end entry with a null `animator`), and `brushTextureSettings` (one entry,
// empty while its `animator` is null). Preset loading fills them; the brush
// settings read them and change the recorded `fromValue` (the low end of a
// width or alpha animation) and, for the texture entry, its four values.
//
// Ownership: the entries borrow their Speeds, which belong to the current
// animator; whoever frees that animator empties the lists first
// (BrushValueSetting_ClearAll), so no entry outlives its Speed.
// Engine thread, under the engine lock.
#pragma once

#include <cstdint>

struct Speed;

struct BrushValueSetting {
    Speed* animator; // borrowed; null ends a list
    float fromValue;
    float toValue;
    float fromPressureValue;
    float toPressureValue;
    float startValue;
    // The tap width of the Speed's brush for width entries, the alpha of its
    // tap colour for the others.
    float tapValue;
};

inline constexpr int32_t BrushValueSetting_ListCapacity = 3;
// How many settings a list holds before its end entry; further Speeds of
// the same key are left unrecorded.
inline constexpr int32_t BrushValueSetting_MaxSettings = BrushValueSetting_ListCapacity - 1;

extern BrushValueSetting brushWidthSettings[BrushValueSetting_ListCapacity];
extern BrushValueSetting brushAlphaSettings[BrushValueSetting_ListCapacity];
extern BrushValueSetting brushTextureSettings[1];

// Fills entry `index` of `list` from the Speed's current values: `tapValue`
// is the tap width of the Speed's object when list is brushWidthSettings,
// else its tap colour's alpha; 0 when the object is no Brush. Nothing for an index outside the list's settings
// (the texture list has one entry, the others BrushValueSetting_MaxSettings).
void DrawingRenderer_ConfigureBrushValueSettings(BrushValueSetting* list, int32_t index, Speed* speed);
// Marks entry `index` of a width or alpha list as its end (nothing past the
// list's last entry).
void BrushValueSetting_EndList(BrushValueSetting* list, int32_t index);
// Empties the three lists.
void BrushValueSetting_ClearAll();
// The number of settings before the end entry of a width or alpha list.
int32_t BrushValueSetting_Count(const BrushValueSetting* list);
