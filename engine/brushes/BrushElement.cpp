/*
 * Turns one attribute name and its text value into calls on a brush. A constant table pairs each
 * known name with a function that parses the text and stores the result, and with a rule for the
 * tap variant. BrushElement_ApplyAttribute finds the row, runs its main function and then follows
 * the rule. The table never changes; what carries over from one call to the next is the caller's
 * set of tap flags, so attributes that may arrive in either order have to be applied with the same
 * set.
 */
#include "brushes/BrushElement.h"

#include "brushes/Brush.h"
#include "brushes/BrushWords.h"
#include "brushes/PresetValues.h"
#include "brushes/Renderer.h"
#include "brushes/SettingLimits.h"

#include <cstring>

namespace {

using Apply = void (*)(Brush* brush, const char* value);

// How an attribute meets the tap variant.
enum class Tap {
    // Neither `flag` nor `applyTap` is read for these rows, which is why they can hold -1 and
    // null.
    None,    // plain only
    // Such a row needs a valid flag and a tap function. Each of them has a "tapBrush." partner row
    // further down that names the same flag.
    Copy,    // plain, and the tap variant too unless its flag is set
    // No flag is consulted, so a repeated attribute overwrites the tap value every time.
    Always,  // plain, and always the tap variant
    // In these rows `apply` is itself the tap setter, so the plain parameter is left alone and
    // `applyTap` stays null.
    Only,    // "tapBrush." form: the tap variant alone; sets the flag
};

// One row of the table. The functions are plain pointers, so a lambda used here must capture
// nothing; whatever it needs has to come from the brush, the value text or a compile-time
// constant.
struct Attribute {
    const char* name;
    Tap tap;
    // Used directly as an index into BrushTapFlags::set, with no range check. The value -1 is
    // therefore allowed only in None and Always rows, whose cases do not touch the flags.
    int32_t flag; // BrushTapFlag of Copy and Only, else -1
    Apply apply;
    // Called without a null test, so a Copy or Always row must supply it.
    Apply applyTap; // Copy and Always
};

float F(const char* value)
{
    return String_FloatValue(value);
}

int32_t I(const char* value)
{
    return String_IntValue(value);
}

bool B(const char* value)
{
    return String_BoolValue(value);
}

// Expands to a captureless lambda, which converts to the Apply pointer a row stores. The accessor
// has to take the brush and a float. The number goes through as parsed, so a parameter that needs
// bounds uses one of the ranged macros instead.
#define FLOAT(accessor) [](Brush* b, const char* v) { accessor(b, F(v)); }
#define INT(accessor) [](Brush* b, const char* v) { accessor(b, I(v)); }
#define FLAG(accessor) [](Brush* b, const char* v) { accessor(b, B(v)); }
// A float kept within what the stamping can use.
#define RANGED(accessor, low, high, fallback) \
    [](Brush* b, const char* v) { accessor(b, SettingLimits_Clamp(F(v), low, high, fallback)); }
// A spacing that must advance the walk: a tiny positive one is raised to low.
#define POSITIVE(accessor, low, high) \
    [](Brush* b, const char* v) { accessor(b, SettingLimits_Positive(F(v), low, high)); }
// Shared by the plain, tap and speed-dependent widths, so that all of them get the same limits.
#define WIDTH(accessor) RANGED(accessor, 0.0f, SettingLimits_MaximumBrushWidth, 0.0f)
// The fallback is 1 because that is the neutral squash: stamping then gives a stamp the same
// extent along both of its axes.
#define SQUASH(accessor) RANGED(accessor, SettingLimits_MinimumSquash, SettingLimits_MaximumSquash, 1.0f)
// Writes straight into the array the getter returns, so no setter runs and the number is not
// clamped. The getter must return the brush's own storage, not a copy, or the value would be lost.
#define COLOR(getter, component) [](Brush* b, const char* v) { getter(b)[component] = F(v); }

// Names are matched from the top, so a duplicate further down would never be reached. To add a
// parameter with a tap form, add a Copy row and a "tapBrush." row with the same flag; if the flags
// differ, the plain value can overwrite the tap one. The tap function of `shader` ignores its text
// and sets a fixed shader name, whereas "tapBrush.shader" uses the text it is given.
const Attribute attributes[] = {
    // Size, colour, tip and shader.
    {"brushWidth", Tap::Copy, BrushTapFlagBrushWidth, WIDTH(Brush_SetBrushWidth), WIDTH(Brush_SetTapBrushWidth)},
    {"color.r", Tap::Copy, BrushTapFlagColorR, COLOR(Brush_GetColor, 0), COLOR(Brush_GetTapColor, 0)},
    {"color.g", Tap::Copy, BrushTapFlagColorG, COLOR(Brush_GetColor, 1), COLOR(Brush_GetTapColor, 1)},
    {"color.b", Tap::Copy, BrushTapFlagColorB, COLOR(Brush_GetColor, 2), COLOR(Brush_GetTapColor, 2)},
    {"color.a", Tap::Copy, BrushTapFlagColorA, COLOR(Brush_GetColor, 3), COLOR(Brush_GetTapColor, 3)},
    {"brushName", Tap::Copy, BrushTapFlagBrushName, Brush_SetBrushName, Brush_SetTapBrushName},
    {"shader", Tap::Copy, BrushTapFlagShader,
     [](Brush* b, const char* v) { Renderer_SetShader(&b->renderer, v); },
     [](Brush* b, const char*) { Brush_SetTapShader(b, BrushElementTapShaderName); }},
    {"debug", Tap::None, -1, FLAG(Brush_SetDebug), nullptr},
    // Stamping geometry.
    {"flow", Tap::None, -1, POSITIVE(Brush_SetFlow, SettingLimits_MinimumSpacing, SettingLimits_MaximumSpacing),
     nullptr},
    {"jittersFlow", Tap::None, -1,
     POSITIVE(Brush_SetJittersFlow, SettingLimits_MinimumKeyDistance, SettingLimits_LargestValue), nullptr},
    {"jittersFlowVariance", Tap::None, -1, RANGED(Brush_SetJittersFlowVariance, 0.0f, 1.0f, 0.0f), nullptr},
    {"period", Tap::None, -1, FLOAT(Brush_SetPeriod), nullptr},
    {"squash", Tap::Copy, BrushTapFlagSquash, SQUASH(Brush_SetSquash), SQUASH(Brush_SetTapSquash)},
    {"rotation", Tap::Copy, BrushTapFlagRotation, FLOAT(Brush_SetRotation), FLOAT(Brush_SetTapRotation)},
    {"oriented", Tap::None, -1, FLAG(Brush_SetOriented), nullptr},
    {"autoOriented", Tap::None, -1, FLAG(Brush_SetAutoOriented), nullptr},
    {"pencilOriented", Tap::None, -1, FLAG(Brush_SetPencilOriented), nullptr},
    {"pencilRotation", Tap::None, -1, FLOAT(Brush_SetPencilRotation), nullptr},
    {"tiltMinimum", Tap::None, -1, FLOAT(Brush_SetTiltMinimum), nullptr},
    {"tiltScaleX", Tap::None, -1, FLOAT(Brush_SetTiltScaleX), nullptr},
    {"tiltScaleY", Tap::None, -1, FLOAT(Brush_SetTiltScaleY), nullptr},
    {"tiltScatterX", Tap::None, -1, FLOAT(Brush_SetTiltScatterX), nullptr},
    {"tiltScatterY", Tap::None, -1, FLOAT(Brush_SetTiltScatterY), nullptr},
    {"tiltFlow", Tap::None, -1, FLOAT(Brush_SetTiltFlow), nullptr},
    // Blending.
    {"blendFunc", Tap::None, -1, INT(Brush_SetBlendFunc), nullptr},
    {"blendSrcFactor", Tap::Copy, BrushTapFlagBlendSrcFactor, INT(Brush_SetBlendSrcFactor),
     INT(Brush_SetTapBlendSrcFactor)},
    {"blendDstFactor", Tap::Copy, BrushTapFlagBlendDstFactor, INT(Brush_SetBlendDstFactor),
     INT(Brush_SetTapBlendDstFactor)},
    // Jitter.
    {"sizeJitter", Tap::Copy, BrushTapFlagSizeJitter, FLOAT(Brush_SetSizeJitter), FLOAT(Brush_SetTapSizeJitter)},
    {"positionJitter", Tap::Copy, BrushTapFlagPositionJitter, FLOAT(Brush_SetPositionJitter),
     FLOAT(Brush_SetTapPositionJitter)},
    {"angleJitter", Tap::Copy, BrushTapFlagAngleJitter, FLOAT(Brush_SetAngleJitter), FLOAT(Brush_SetTapAngleJitter)},
    {"opacityJitter", Tap::Copy, BrushTapFlagOpacityJitter, FLOAT(Brush_SetOpacityJitter),
     FLOAT(Brush_SetTapOpacityJitter)},
    {"colorHueJitter", Tap::Copy, BrushTapFlagColorHueJitter, FLOAT(Brush_SetColorHueJitter),
     FLOAT(Brush_SetTapColorHueJitter)},
    {"colorSaturationJitter", Tap::Copy, BrushTapFlagColorSaturationJitter, FLOAT(Brush_SetColorSaturationJitter),
     FLOAT(Brush_SetTapColorSaturationJitter)},
    {"colorLuminosityJitter", Tap::Always, -1, FLOAT(Brush_SetColorLuminosityJitter),
     FLOAT(Brush_SetTapColorLuminosityJitter)},
    {"colorJitterMode", Tap::Always, -1,
     [](Brush* b, const char* v) { Brush_SetColorJitterMode(b, BrushColorJitterModeString(v)); },
     [](Brush* b, const char* v) { Brush_SetTapColorJitterMode(b, BrushColorJitterModeString(v)); }},
    // Texture.
    {"textureName", Tap::None, -1, Brush_SetTextureName, nullptr},
    {"textureBlendFactor", Tap::None, -1, FLOAT(Brush_SetTextureBlendFactor), nullptr},
    {"textureMode", Tap::None, -1,
     [](Brush* b, const char* v) { Brush_SetTextureMode(b, BrushTextureModeFromString(v)); }, nullptr},
    {"textureInBrushSpace", Tap::None, -1,
     [](Brush* b, const char* v) { Brush_SetTextureBrushSpace(b, BrushTextureSpaceFromString(v)); }, nullptr},
    {"textureInverted", Tap::None, -1, FLAG(Brush_SetTextureInverted), nullptr},
    {"textureModeLevel", Tap::None, -1, FLOAT(Brush_SetTextureModeLevelClip), nullptr},
    {"textureModeLevelGamma", Tap::None, -1, FLOAT(Brush_SetTextureModeLevelGamma), nullptr},
    {"textureGamma", Tap::None, -1, FLOAT(Brush_SetTextureGamma), nullptr},
    {"textureUsePaperTexture", Tap::None, -1, FLAG(Brush_SetUsePaperTexture), nullptr},
    {"textureCurveFlowIntensity", Tap::None, -1, FLOAT(Brush_SetTextureCurveFlowIntensity), nullptr},
    {"textureHeightFactor", Tap::None, -1, FLOAT(Brush_SetTextureHeightFactor), nullptr},
    {"textureModeFactor", Tap::None, -1, FLOAT(Brush_SetTextureModeFactor), nullptr},
    {"textureScale", Tap::None, -1, FLOAT(Brush_SetTextureScale), nullptr},
    {"textureStrokeAlphaModeLevel", Tap::None, -1, FLOAT(Brush_SetTextureStrokeAlphaModeLevel), nullptr},
    // Speed-dependent stamping.
    {"smudgeBrush.rate", Tap::None, -1, FLOAT(Brush_SetSmudgeRate), nullptr},
    {"speedThreshold", Tap::None, -1, FLOAT(Brush_SetSpeedThreshold), nullptr},
    {"stampsPerSecond", Tap::None, -1,
     RANGED(Brush_SetStampsPerSecond, 0.0f, SettingLimits_MaximumStampsPerSecond, 0.0f), nullptr},
    {"stampsWidth", Tap::None, -1, WIDTH(Brush_SetStampsWidth), nullptr},
    {"stampsOpacity", Tap::None, -1, FLOAT(Brush_SetStampsOpacity), nullptr},
    // Wet colour mixing.
    {"mixColor", Tap::None, -1, FLOAT(Brush_SetMixColor), nullptr},
    {"mixEnable", Tap::None, -1, FLAG(Brush_SetHasColorMix), nullptr},
    {"mixRateIn", Tap::None, -1, FLOAT(Brush_SetMixRateIn), nullptr},
    {"mixRateOut", Tap::None, -1, FLOAT(Brush_SetMixRateOut), nullptr},
    {"mixPeriod", Tap::None, -1, INT(Brush_SetMixPeriod), nullptr},
    {"mixWriteDelay", Tap::None, -1, INT(Brush_SetMixWriteDelay), nullptr},
    {"mixStampScale", Tap::None, -1, FLOAT(Brush_SetMixStampScale), nullptr},
    {"mixWithTransparency", Tap::None, -1, FLAG(Brush_SetMixWithTransparency), nullptr},
    {"mixStartDistance", Tap::None, -1, FLOAT(Brush_SetMixStartDistance), nullptr},
    // Tap only.
    {"tapBrush.brushWidth", Tap::Only, BrushTapFlagBrushWidth, WIDTH(Brush_SetTapBrushWidth), nullptr},
    {"tapBrush.color.r", Tap::Only, BrushTapFlagColorR, COLOR(Brush_GetTapColor, 0), nullptr},
    {"tapBrush.color.g", Tap::Only, BrushTapFlagColorG, COLOR(Brush_GetTapColor, 1), nullptr},
    {"tapBrush.color.b", Tap::Only, BrushTapFlagColorB, COLOR(Brush_GetTapColor, 2), nullptr},
    {"tapBrush.color.a", Tap::Only, BrushTapFlagColorA, COLOR(Brush_GetTapColor, 3), nullptr},
    {"tapBrush.squash", Tap::Only, BrushTapFlagSquash, SQUASH(Brush_SetTapSquash), nullptr},
    {"tapBrush.rotation", Tap::Only, BrushTapFlagRotation, FLOAT(Brush_SetTapRotation), nullptr},
    {"tapBrush.shader", Tap::Only, BrushTapFlagShader, Brush_SetTapShader, nullptr},
    {"tapBrush.blendSrcFactor", Tap::Only, BrushTapFlagBlendSrcFactor, INT(Brush_SetTapBlendSrcFactor), nullptr},
    {"tapBrush.blendDstFactor", Tap::Only, BrushTapFlagBlendDstFactor, INT(Brush_SetTapBlendDstFactor), nullptr},
    {"tapBrush.brushName", Tap::Only, BrushTapFlagBrushName, Brush_SetTapBrushName, nullptr},
    {"tapBrush.sizeJitter", Tap::Only, BrushTapFlagSizeJitter, FLOAT(Brush_SetTapSizeJitter), nullptr},
    {"tapBrush.positionJitter", Tap::Only, BrushTapFlagPositionJitter, FLOAT(Brush_SetTapPositionJitter), nullptr},
    {"tapBrush.colorHueJitter", Tap::Only, BrushTapFlagColorHueJitter, FLOAT(Brush_SetTapColorHueJitter), nullptr},
    {"tapBrush.colorSaturationJitter", Tap::Only, BrushTapFlagColorSaturationJitter,
     FLOAT(Brush_SetTapColorSaturationJitter), nullptr},
    {"tapBrush.angleJitter", Tap::Only, BrushTapFlagAngleJitter, FLOAT(Brush_SetTapAngleJitter), nullptr},
    {"tapBrush.opacityJitter", Tap::Only, BrushTapFlagOpacityJitter, FLOAT(Brush_SetTapOpacityJitter), nullptr},
};

#undef FLOAT
#undef INT
#undef FLAG
#undef COLOR
#undef RANGED
#undef POSITIVE
#undef WIDTH
#undef SQUASH

// Compares whole names, case included, so "BrushWidth" does not match "brushWidth". The result
// points into the static table and stays valid for the life of the program.
const Attribute* Find(const char* name)
{
    for (const Attribute& attribute : attributes) {
        if (std::strcmp(attribute.name, name) == 0)
            return &attribute;
    }
    return nullptr;
}

} // namespace

// The answer tells whether the name was known. It says nothing about whether the text parsed well
// or whether the tap variant was changed too.
bool BrushElement_ApplyAttribute(Brush* brush, const char* name, const char* value, BrushTapFlags* flags)
{
    // These are tested before anything is written. The value is not tested here and reaches the
    // row's function as it came.
    if (!brush || !name || !flags)
        return false;
    const Attribute* attribute = Find(name);
    if (!attribute)
        return false;
    // Runs under every rule. For a "tapBrush." row this call already sets the tap parameter, and
    // the switch only has to record the flag.
    attribute->apply(brush, value);
    switch (attribute->tap) {
    case Tap::None:
        break;
    case Tap::Copy:
        // With "tapBrush.squash" read first, its flag is set and a later "squash" skips this copy.
        // In the other order the copy is made here and the "tapBrush." value then replaces it.
        // Both orders end with the same tap squash.
        if (!flags->set[attribute->flag])
            attribute->applyTap(brush, value);
        break;
    case Tap::Always:
        attribute->applyTap(brush, value);
        break;
    case Tap::Only:
        // Set even when the tap value equals the plain one, and never cleared here, so a new run
        // over a preset needs flags that start out false.
        flags->set[attribute->flag] = true;
        break;
    }
    return true;
}
