/*
 * Copies a Speed's values into a slot of a shared global list, so that they can still be read
 * after the Speed itself is rescaled. Slots need filling from index 0 without gaps and then
 * ending, because counting stops at the first null animator. No function here takes a lock.
 */
#include "renderer/BrushValueSetting.h"

#include "brushes/Brush.h"
#include "brushes/Speed.h"

BrushValueSetting brushWidthSettings[BrushValueSetting_ListCapacity] = {};
BrushValueSetting brushAlphaSettings[BrushValueSetting_ListCapacity] = {};
BrushValueSetting brushTextureSettings[1] = {};

namespace {

// The entries a list may fill before its end entry.
int32_t SettingsCapacity(const BrushValueSetting* list)
{
    // Lists are told apart by address, so a copy of the texture list would get the larger limit.
    return list == brushTextureSettings ? 1 : BrushValueSetting_MaxSettings;
}

} // namespace

void DrawingRenderer_ConfigureBrushValueSettings(BrushValueSetting* list, int32_t index, Speed* speed)
{
    if (!list || index < 0 || index >= SettingsCapacity(list))
        return;
    BrushValueSetting& entry = list[index];
    // A null speed leaves the entry zeroed, which ends the list here.
    entry.animator = speed;
    entry.fromValue = speed ? Speed_GetFromValue(speed) : 0.0f;
    entry.toValue = speed ? Speed_GetToValue(speed) : 0.0f;
    entry.fromPressureValue = speed ? Speed_GetFromPressureValue(speed) : 0.0f;
    entry.toPressureValue = speed ? Speed_GetToPressureValue(speed) : 0.0f;
    entry.startValue = speed ? Speed_GetStartValue(speed) : 0.0f;
    // Only a Brush has the tap values; the setter tells what the object is.
    Brush* brush = speed && speed->objectSetter == Brush_SetValue ? static_cast<Brush*>(Speed_GetObject(speed))
                                                                   : nullptr;
    if (!brush)
        entry.tapValue = 0.0f;
    else if (list == brushWidthSettings)
        entry.tapValue = Brush_GetTapBrushWidth(brush);
    else
        entry.tapValue = Brush_GetTapColor(brush)[3];
}

void BrushValueSetting_EndList(BrushValueSetting* list, int32_t index)
{
    // Index 2 is valid here though refused when configuring: after two settings the end goes
    // there.
    if (!list || list == brushTextureSettings || index < 0 || index >= BrushValueSetting_ListCapacity)
        return;
    list[index] = BrushValueSetting{};
}

void BrushValueSetting_ClearAll()
{
    for (BrushValueSetting& entry : brushWidthSettings)
        entry = BrushValueSetting{};
    for (BrushValueSetting& entry : brushAlphaSettings)
        entry = BrushValueSetting{};
    brushTextureSettings[0] = BrushValueSetting{};
}

int32_t BrushValueSetting_Count(const BrushValueSetting* list)
{
    int32_t count = 0;
    // The bound is tested first, so a full list gives 2 without reading entry 2.
    while (count < BrushValueSetting_MaxSettings && list[count].animator)
        ++count;
    return count;
}
