/*
 * Holds the fixed table of layer blend modes and answers lookups in it by number, name or menu
 * property. The lookups scan the table from the start and give pointers into it, which stay valid
 * for the whole run. The extra test, the row cycle and the row picture work from the number alone
 * and do not consult the table.
 */
#include "panels/color-layers/PenolithBlendMode.h"

#include <array>

namespace {

// Position and number part ways after 4, since the entry at position 5 is number 7, so look a mode
// up rather than index by its number. The array size must match the rows: a missing row would
// leave an entry with null strings, which the name searches cannot compare.
constexpr std::array<PenolithBlendModeEntry, 22> Modes{{
    {0, "Normal", "normalItemMenuState", false},
    {1, "Multiply", "multiplyItemMenuState", false},
    {2, "Screen", "screenItemMenuState", false},
    {3, "Lighten", "lightenItemMenuState", true},
    {4, "Darken", "darkenItemMenuState", true},
    {7, "ColorBurn", "colorBurnItemMenuState", true},
    {8, "LinearBurn", "linearBurnItemMenuState", true},
    {9, "ColorDodge", "colorDodgeItemMenuState", true},
    {10, "LinearDodge", "linearDodgeItemMenuState", true},
    {11, "Overlay", "overlayItemMenuState", false},
    {12, "SoftLight", "softLightItemMenuState", true},
    {13, "HardLight", "hardLightItemMenuState", true},
    {14, "VividLight", "vividLightItemMenuState", true},
    {15, "LinearLight", "linearLightItemMenuState", true},
    {16, "PinLight", "pinLightItemMenuState", true},
    {17, "Hardmix", "hardmixItemMenuState", true},
    {18, "Difference", "differenceItemMenuState", true},
    {19, "Exclusion", "exclusionItemMenuState", true},
    {20, "Hue", "hueItemMenuState", true},
    {21, "Saturation", "saturationItemMenuState", true},
    {22, "Color", "colorItemMenuState", true},
    {23, "Luminosity", "luminosityItemMenuState", true},
}};

constexpr int32_t Multiply = 1;
constexpr int32_t Screen = 2;
constexpr int32_t Overlay = 11;

} // namespace

std::span<const PenolithBlendModeEntry> PenolithBlendMode_All() { return Modes; }

const PenolithBlendModeEntry* PenolithBlendMode_Find(int32_t number)
{
    for (const PenolithBlendModeEntry& entry : Modes)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

const PenolithBlendModeEntry* PenolithBlendMode_FindByMenuStateProperty(std::string_view property)
{
    for (const PenolithBlendModeEntry& entry : Modes)
        if (property == entry.menuStateProperty)
            return &entry;
    return nullptr;
}

// Repeats the rule behind the table's `extra` column without reading it, so a change to one needs
// the same change in the other. The number is not checked against the table.
bool PenolithBlendMode_IsExtra(int32_t number) { return number > Screen && number != Overlay; }

std::optional<int32_t> PenolithBlendMode_NumberForName(std::string_view name)
{
    // This name has no row of its own, so it is answered before the search. The other names must
    // match exactly, including case.
    if (name == "Dissolve")
        return 0;
    for (const PenolithBlendModeEntry& entry : Modes)
        if (name == entry.name)
            return entry.number;
    return std::nullopt;
}

// A mode outside the cycle enters it at Multiply and is not returned to: from 12 the clicks give
// 1, 2, 0, then 1 again.
int32_t PenolithBlendMode_NextInRowCycle(int32_t number)
{
    if (number == Multiply)
        return Screen;
    if (number == Screen)
        return 0;
    return Multiply;
}

const char* PenolithBlendMode_RowImageName(int32_t number)
{
    if (number == Multiply)
        return "pn20.blending.brighten";
    if (number == Screen)
        return "pn20.blending.darken";
    return "pn20.blending.normal";
}
