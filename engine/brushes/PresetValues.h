// PresetValues: how the engine's XML files read their attribute texts.
//
// A float reads as by "%f" and an integer as by "%d": leading blanks and a
// sign are taken, the number ends at the first character that cannot
// continue it, and a text that does not start with a number gives 0 (an
// integer beyond the 32-bit range gives the nearest end of it; a float is
// kept within +-SettingLimits_LargestValue and a NaN reads as 0). A flag is
// false only for the exact text "false": any other text, the empty one and
// null included, is true. A null text reads as 0 for the numbers.
#pragma once

#include <cstdint>

float String_FloatValue(const char* text);
int32_t String_IntValue(const char* text);
bool String_BoolValue(const char* text);

// What the brush alpha setting drives: "layer" 1, "brush0" 2, "brush1" 3,
// any other text 0.
int32_t DynamicSettingFromString(const char* text);
