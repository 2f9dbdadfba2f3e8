/*
 * Answers lookups by index in one constant table that pairs each four-byte key with a composite
 * operation; both functions check the index first.
 */
#include "documents/PSDBlendKey.h"

namespace {

struct BlendKey {
    // The fifth char holds the zero that the string literal brings along.
    char key[5];
    PSDBlendOperation operation;
};

// A row's position is its index, and PSDBlendTable.cpp refers to rows by number, so moving or
// inserting one would change which key a layer mode gets.
const BlendKey kBlendKeys[kPSDBlendKeyCount] = {
    {"pass", PSDBlendNormal},     {"norm", PSDBlendNormal},     {"diss", PSDBlendNormal},
    {"dark", PSDBlendDarken},     {"mul ", PSDBlendMultiply},   {"idiv", PSDBlendColorBurn},
    {"lbrn", PSDBlendNormal},     {"dkCl", PSDBlendNormal},     {"lite", PSDBlendLighten},
    {"scrn", PSDBlendScreen},     {"div ", PSDBlendColorDodge}, {"lddg", PSDBlendNormal},
    {"lgCl", PSDBlendNormal},     {"over", PSDBlendOverlay},    {"sLit", PSDBlendSoftLight},
    {"hLit", PSDBlendHardLight},  {"vLit", PSDBlendNormal},     {"lLit", PSDBlendNormal},
    {"pLit", PSDBlendNormal},     {"hMix", PSDBlendNormal},     {"diff", PSDBlendDifference},
    {"smud", PSDBlendExclusion},  {"fsub", PSDBlendNormal},     {"fdiv", PSDBlendNormal},
    {"hue ", PSDBlendHue},        {"sat ", PSDBlendSaturation}, {"colr", PSDBlendColor},
    {"lum ", PSDBlendLuminosity},
};

} // namespace

const char* PSDBlendKey_Key(int index)
{
    if (index < 0 || index >= kPSDBlendKeyCount)
        return nullptr;
    return kBlendKeys[index].key;
}

bool PSDBlendKey_Operation(int index, PSDBlendOperation* operation)
{
    // Returns before `operation` is written, leaving the caller's value intact.
    if (index < 0 || index >= kPSDBlendKeyCount)
        return false;
    *operation = kBlendKeys[index].operation;
    return true;
}
