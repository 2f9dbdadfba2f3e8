// PenolithBlendMode: the application's layer blend modes: the numbers (the
// engine's compositing modes, stored in documents and used by PSD import and
// export), their names, the context-menu state property of each, which
// modes count as extra, the layer row button's one-click cycle and the
// button's picture.
//
// The 22 modes are 0-4 and 7-23; 5 (the engine's automatic brush mode) and
// 6 are no layer modes. Extra: every mode but Normal, Multiply, Screen and
// Overlay (number above 2 and not 11). The row cycle walks Normal,
// Multiply, Screen, Normal; any other mode goes to Multiply. The row picture
// is "pn20.blending.brighten" for Multiply, "pn20.blending.darken" for
// Screen and "pn20.blending.normal" for everything else. Names to numbers
// also know "Dissolve" (0), as imported layers may carry it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct PenolithBlendModeEntry {
    int32_t number;
    const char* name;
    const char* menuStateProperty; // "normalItemMenuState" ...
    bool extra;
};

// The 22 modes in number order.
std::span<const PenolithBlendModeEntry> PenolithBlendMode_All();
// The entry of a layer mode; null for 5, 6 and numbers outside 0-23.
const PenolithBlendModeEntry* PenolithBlendMode_Find(int32_t number);
// The entry whose menu state property is `property`; null for none.
const PenolithBlendModeEntry* PenolithBlendMode_FindByMenuStateProperty(std::string_view property);
bool PenolithBlendMode_IsExtra(int32_t number);
// The number of a mode name ("Dissolve" reads as 0); nothing for an
// unknown name.
std::optional<int32_t> PenolithBlendMode_NumberForName(std::string_view name);
// The row button's next mode after `number`.
int32_t PenolithBlendMode_NextInRowCycle(int32_t number);
// The row button's picture name for a mode.
const char* PenolithBlendMode_RowImageName(int32_t number);
