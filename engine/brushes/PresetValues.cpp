#include "brushes/PresetValues.h"

#include "brushes/SettingLimits.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

float String_FloatValue(const char* text)
{
    if (!text)
        return 0.0f;
    char* end = nullptr;
    float value = std::strtof(text, &end);
    if (end == text)
        return 0.0f;
    // No setting means anything at infinity or as NaN; keeping every number
    // finite and moderate keeps the sizes and steps made from them finite.
    return SettingLimits_Clamp(value, -SettingLimits_LargestValue, SettingLimits_LargestValue, 0.0f);
}

int32_t String_IntValue(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool String_BoolValue(const char* text)
{
    return !text || std::strcmp(text, "false") != 0;
}

int32_t DynamicSettingFromString(const char* text)
{
    if (!text)
        return 0;
    if (std::strcmp(text, "layer") == 0)
        return 1;
    if (std::strcmp(text, "brush0") == 0)
        return 2;
    if (std::strcmp(text, "brush1") == 0)
        return 3;
    return 0;
}
