// PresetSettings: the layer and stroke settings of a preset file's `Preset`
// element, with their defaults and how each attribute reads.
//
// PENOLITH_PRESET_SETTINGS lists every setting once: its kind, the name its
// getter carries (XMLParserDelegate_GetActive<Name>), its attribute and its
// default. Kinds: Float ("%f"), Int ("%d"), Flag (false only for "false"),
// Text (a copy; "null" is none), and the words Compositing
// (CompositingModeFromString), Grain (GrainModeFromString), Wet
// (WetFromString) and Dynamic (DynamicSettingFromString). A later value of
// an attribute replaces the earlier one.
#pragma once

#include <cstdint>
#include <string>

// One entry per `Preset` attribute: kind, getter suffix, attribute, default.
#define PENOLITH_PRESET_SETTINGS(X)                                                   \
    X(Float, LayerOpacity, "layerOpacity", 1.0f)                                      \
    X(Compositing, LayerCompositingMode, "layerCompositingMode", 0)                   \
    X(Text, LayerGrain, "layerGrain", nullptr)                                        \
    X(Float, LayerGrainFactor, "layerGrainFactor", 0.0f)                              \
    X(Float, LayerGrainGamma, "layerGrainGamma", 1.0f)                                \
    X(Grain, LayerGrainMode, "layerGrainMode", 0)                                     \
    X(Text, LayerGrain1, "layerGrain1", nullptr)                                      \
    X(Float, LayerGrain1Factor, "layerGrain1Factor", 0.0f)                            \
    X(Float, LayerGrain1Gamma, "layerGrain1Gamma", 1.0f)                              \
    X(Grain, LayerGrain1Mode, "layerGrain1Mode", 0)                                   \
    X(Float, LayerGrain2Factor, "layerGrain2Factor", 0.0f)                            \
    X(Float, LayerGrain2Gamma, "layerGrain2Gamma", 1.0f)                              \
    X(Grain, LayerGrain2Mode, "layerGrain2Mode", 0)                                   \
    X(Float, LayerGrainPower, "layerGrainPower", 1.0f)                                \
    X(Wet, LayerWet, "layerWet", 0)                                                   \
    X(Float, LayerDryAutoTimer, "layerDryAutoTimer", 0.0f)                            \
    X(Compositing, LayerDarkenEdgesMode, "layerDarkenEdgesMode", 1)                   \
    X(Float, LayerDarkenEdgesSize, "layerDarkenEdgesSize", 1.0f)                      \
    X(Float, LayerDarkenEdgesBlurSize, "layerDarkenEdgesBlurSize", 0.0f)              \
    X(Int, LayerDarkenEdgesBlurMultiplier, "layerDarkenEdgesBlurMultiplier", 1)       \
    X(Float, LayerDarkenEdgesNoise, "layerDarkenEdgesNoise", 0.0f)                    \
    X(Text, LayerDarkenEdgesNoiseFile, "layerDarkenEdgesNoiseFile", nullptr)          \
    X(Float, LayerDarkenEdgesOpacity, "layerDarkenEdgesOpacity", 1.0f)                \
    X(Flag, LayerNeedsDarkenEdges1, "layerNeedsDarkenEdges1", false)                  \
    X(Compositing, LayerDarkenEdgesMode1, "layerDarkenEdgesMode1", 1)                 \
    X(Float, LayerDarkenEdgesSize1, "layerDarkenEdgesSize1", 1.0f)                    \
    X(Int, LayerDarkenEdgesBlurMultiplier1, "layerDarkenEdgesBlurMultiplier1", 1)     \
    X(Float, LayerDarkenEdgesBlurSize1, "layerDarkenEdgesBlurSize1", 0.0f)            \
    X(Float, LayerDarkenEdgesNoise1, "layerDarkenEdgesNoise1", 0.0f)                  \
    X(Text, LayerDarkenEdgesNoiseFile1, "layerDarkenEdgesNoiseFile1", nullptr)        \
    X(Float, LayerDarkenEdgesOpacity1, "layerDarkenEdgesOpacity1", 1.0f)              \
    X(Float, LayerDarkenEdgesLevelMin, "layerDarkenEdgesLevelMin", 0.5f)              \
    X(Float, LayerDarkenEdgesLevelMax, "layerDarkenEdgesLevelMax", 0.4f)              \
    X(Float, LayerDarkenEdgesGradientGamma, "layerDarkenEdgesGradientGamma", 1.0f)    \
    X(Flag, LayerNeedsFilling, "layerNeedsFilling", false)                            \
    X(Float, LayerMinBrushWidth, "layerMinBrushWidth", 0.2f)                          \
    X(Float, LayerMaxBrushWidth, "layerMaxBrushWidth", 5.0f)                          \
    X(Float, LayerMinBrushAlpha, "layerMinBrushAlpha", 0.1f)                          \
    X(Float, LayerMaxBrushAlpha, "layerMaxBrushAlpha", 0.9f)                          \
    X(Float, LayerMinOpacity, "layerMinOpacity", 0.01f)                               \
    X(Float, LayerMaxOpacity, "layerMaxOpacity", 1.0f)                                \
    X(Float, LayerSpeedTextureRatio, "layerSpeedTextureRatio", 1.0f)                  \
    X(Float, LayerSpeedHeightMin, "layerSpeedHeightMin", 0.0f)                        \
    X(Float, LayerSpeedHeightMax, "layerSpeedHeightMax", 1.0f)                        \
    X(Float, LayerSpeedMinimumHeightMin, "layerSpeedMinimumHeightMin", 0.0f)          \
    X(Float, LayerSpeedMinimumHeightMax, "layerSpeedMinimumHeightMax", 1.0f)          \
    X(Float, LayerPressureTextureRatio, "layerPressureTextureRatio", 1.0f)            \
    X(Float, LayerPressureHeightMin, "layerPressureHeightMin", 0.0f)                  \
    X(Float, LayerPressureHeightMax, "layerPressureHeightMax", 1.0f)                  \
    X(Float, LayerPressureMinimumHeightMin, "layerPressureMinimumHeightMin", 0.0f)    \
    X(Float, LayerPressureMinimumHeightMax, "layerPressureMinimumHeightMax", 1.0f)    \
    X(Float, LayerMagicLineSpeedCoef, "layerMagicLineSpeedCoef", 0.5f)                \
    X(Dynamic, AlphaDynamicSetting, "alphaDynamicSetting", 0)

// The C type each kind is stored as.
using PresetFloat = float;
using PresetInt = int32_t;
using PresetFlag = bool;
using PresetCompositing = int32_t;
using PresetGrain = int32_t;
using PresetWet = int32_t;
using PresetDynamic = int32_t;

// A text setting: none, or the text.
struct PresetText {
    bool present;
    std::string text;
};

struct PresetSettings {
#define PENOLITH_PRESET_FIELD(kind, Name, attribute, initial) Preset##kind Name;
    PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_FIELD)
#undef PENOLITH_PRESET_FIELD
};

// The C type each kind is answered as.
using PresetResultFloat = float;
using PresetResultInt = int32_t;
using PresetResultFlag = bool;
using PresetResultCompositing = int32_t;
using PresetResultGrain = int32_t;
using PresetResultWet = int32_t;
using PresetResultDynamic = int32_t;
using PresetResultText = const char*;

// Every setting to its default.
void PresetSettings_SetDefaults(PresetSettings* settings);
// Reads one attribute (value borrowed, may be null); false for a name that
// is no setting, which changes nothing.
bool PresetSettings_Read(PresetSettings* settings, const char* attribute, const char* value);
// A text setting: none for null or the exact text "null", else a copy.
void PresetText_Set(PresetText* setting, const char* text);
// Null when none; valid until the setting changes.
const char* PresetText_Get(const PresetText* setting);
