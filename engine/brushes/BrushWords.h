// BrushWords: the preset words of the brush enumerations.
//
// Each parser compares the text exactly (case-sensitive, whole text) with its
// words and falls back to the enumeration's default for any other text; a
// null text matches no word. The numbers are what the stamp shader and the
// jitter arithmetic receive, so they are fixed.
#pragma once

#include <cstdint>

// Grain blend mode of a brush. Any unknown word gives BrushTextureModeUnknown,
// a value no named mode has; the shader receives it as it is.
enum BrushTextureMode : int32_t {
    BrushTextureModeDarken = 0,
    BrushTextureModeMultiply = 1,
    BrushTextureModeColorBurn = 2,
    BrushTextureModeLinearBurn = 3,
    BrushTextureModeLighten = 4,
    BrushTextureModeScreen = 5,
    BrushTextureModeColorDodge = 6,
    BrushTextureModeLinearDodge = 7,
    BrushTextureModeOverlay = 8,
    BrushTextureModeSoftLight = 9,
    BrushTextureModeHardLight = 10,
    BrushTextureModeVividLight = 11,
    BrushTextureModeLinearLight = 12,
    BrushTextureModePinLight = 13,
    BrushTextureModeDifference = 14,
    BrushTextureModeExclusion = 15,
    BrushTextureModeHardMix = 16,
    BrushTextureModeHeight = 17,
    BrushTextureModeHeightPLMultiply = 18,
    BrushTextureModeHeightPLMultiplyLinear = 19,
    BrushTextureModeHeightPLSubstract = 20,
    BrushTextureModeUnknown = 21,
};

// Where the grain sits: fixed on the canvas, offset once per curve, or
// offset anew for every stamp.
enum BrushTextureSpace : int32_t {
    BrushTextureSpaceCanvas = 0,
    BrushTextureSpaceBrush = 1,
    BrushTextureSpaceRandom = 2,
};

// How colour jitter keys are interpolated between keys.
enum BrushColorJitterMode : int32_t {
    BrushColorJitterModeTriangle = 0,
    BrushColorJitterModeSawtooth = 1,
    BrushColorJitterModeSteps = 2,
};

// "darken" ... "heightPLSubstract"; anything else BrushTextureModeUnknown.
int32_t BrushTextureModeFromString(const char* text);
// "brush" and "true" give Brush, "random" Random, anything else Canvas.
int32_t BrushTextureSpaceFromString(const char* text);
// "triangle" and "sawtooth"; anything else Steps. (The name has no "From".)
int32_t BrushColorJitterModeString(const char* text);
