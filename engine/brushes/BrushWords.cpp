/*
 * Turns preset words into brush enumeration numbers. Each parser hands its own word table and its
 * own default to one shared linear search, so a new word needs a table row and no new code. The
 * tables are constant and nothing is remembered between calls, so the parsers can run in any
 * order.
 */
#include "brushes/BrushWords.h"

#include <cstring>

namespace {

struct Word {
    const char* text;
    int32_t value;
};

const Word textureModeWords[] = {
    {"darken", BrushTextureModeDarken},
    {"multiply", BrushTextureModeMultiply},
    {"colorburn", BrushTextureModeColorBurn},
    {"linearburn", BrushTextureModeLinearBurn},
    {"lighten", BrushTextureModeLighten},
    {"screen", BrushTextureModeScreen},
    {"colordodge", BrushTextureModeColorDodge},
    {"lineardodge", BrushTextureModeLinearDodge},
    {"overlay", BrushTextureModeOverlay},
    {"softlight", BrushTextureModeSoftLight},
    {"hardlight", BrushTextureModeHardLight},
    {"vividlight", BrushTextureModeVividLight},
    {"linearlight", BrushTextureModeLinearLight},
    {"pinlight", BrushTextureModePinLight},
    {"difference", BrushTextureModeDifference},
    {"exclusion", BrushTextureModeExclusion},
    {"hardmix", BrushTextureModeHardMix},
    {"height", BrushTextureModeHeight},
    {"heightPLMultiply", BrushTextureModeHeightPLMultiply},
    {"heightPLMultiplyLinear", BrushTextureModeHeightPLMultiplyLinear},
    {"heightPLSubstract", BrushTextureModeHeightPLSubstract},
};

const Word textureSpaceWords[] = {
    {"brush", BrushTextureSpaceBrush},
    {"true", BrushTextureSpaceBrush},
    {"random", BrushTextureSpaceRandom},
};

const Word colorJitterModeWords[] = {
    {"triangle", BrushColorJitterModeTriangle},
    {"sawtooth", BrushColorJitterModeSawtooth},
};

// Taking the array by reference lets the compiler deduce its length, so the loop covers exactly
// the rows of the table. Rows may share a value: "true" fails on the first row of
// textureSpaceWords, matches the second and gives 1, as "brush" does.
template <size_t count>
int32_t Lookup(const Word (&words)[count], const char* text, int32_t fallback)
{
    // strcmp needs two real strings, so null has to leave before the loop.
    if (!text)
        return fallback;
    for (const Word& word : words) {
        if (std::strcmp(word.text, text) == 0)
            return word.value;
    }
    return fallback;
}

} // namespace

int32_t BrushTextureModeFromString(const char* text)
{
    return Lookup(textureModeWords, text, BrushTextureModeUnknown);
}

int32_t BrushTextureSpaceFromString(const char* text)
{
    return Lookup(textureSpaceWords, text, BrushTextureSpaceCanvas);
}

int32_t BrushColorJitterModeString(const char* text)
{
    return Lookup(colorJitterModeWords, text, BrushColorJitterModeSteps);
}
