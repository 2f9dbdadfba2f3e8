// SettingLimits: the ranges the brush settings are kept in, whether a preset
// file or the host gives them, so that every stamping walk ends in a bounded
// number of steps and every size stays a finite, drawable number.
#pragma once

#include <cmath>
#include <cstdint>

// The largest magnitude a preset number keeps; beyond it no setting means
// anything and products of two such numbers still stay finite.
constexpr float SettingLimits_LargestValue = 1e6f;
// Brush widths in points (the procedural dab grid is 4096 pixels).
constexpr float SettingLimits_MaximumBrushWidth = 8192.0f;
// Stamp spacing as a fraction of the dab size.
constexpr float SettingLimits_MinimumSpacing = 0.01f;
constexpr float SettingLimits_MaximumSpacing = 100.0f;
// Distance in points between two jitter keys.
constexpr float SettingLimits_MinimumKeyDistance = 0.01f;
// A stamp's height against its width.
constexpr float SettingLimits_MinimumSquash = 0.01f;
constexpr float SettingLimits_MaximumSquash = 100.0f;
// Resting stamps: at most a hundred in a frame of 60 a second.
constexpr float SettingLimits_MaximumStampsPerSecond = 6000.0f;
// Pixel cells of the pixelator, in points.
constexpr float SettingLimits_MinimumPixelatorWidth = 1.0f;
// Dabs one segment of a stroke places at most; a longer walk spreads them.
constexpr int32_t SettingLimits_MaximumDabsPerSegment = 16384;

// value within [low, high]; a NaN gives fallback.
inline float SettingLimits_Clamp(float value, float low, float high, float fallback)
{
    if (std::isnan(value))
        return fallback;
    return value < low ? low : value > high ? high : value;
}

// A brush width in points.
inline float SettingLimits_BrushWidth(float width)
{
    return SettingLimits_Clamp(width, 0.0f, SettingLimits_MaximumBrushWidth, 0.0f);
}

// A spacing or distance that must advance a walk: 0 and negatives stay (they
// mean "none" to their readers), a tiny positive one is raised to low.
inline float SettingLimits_Positive(float value, float low, float high)
{
    if (!(value > 0))
        return std::isnan(value) ? 0.0f : value;
    return value < low ? low : value > high ? high : value;
}

// The step of a walk over distance so that it places at most the bounded
// number of dabs.
inline float SettingLimits_WalkStep(float step, float distance)
{
    float least = distance / static_cast<float>(SettingLimits_MaximumDabsPerSegment);
    return step < least ? least : step;
}
