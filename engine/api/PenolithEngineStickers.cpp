// The public PE functions of stickers, selection cuts and text. Each
// forwards to its entry point with a null environment and a null class
// slot, narrowing longs to 32 bits; the geometry getters turn the entry
// point's pair of floats into a point or a size of doubles.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

// Selection cuts

void PEEraseLayerWithMask(long layerIndex, HostData mask)
{
    // The mask goes on exactly as the host gave it, and the layer index is the one argument that
    // changes type on the way.
    PE_ENTRY(EraseLayerWithMask)(nullptr, nullptr, Narrow(layerIndex), mask);
}

// pathCount is already an int, so only layerIndex needs Narrow. The count and the two data
// arguments are passed on in the same order without being compared with each other here.
void PEEraseLayerWithPaths(long layerIndex, int pathCount, HostData pathsPoints, HostData pathsInfo)
{
    PE_ENTRY(EraseLayerWithPaths)(nullptr, nullptr, Narrow(layerIndex), pathCount, pathsPoints, pathsInfo);
}

// Stickers

void PECreateSticker(HostData png)
{
    PE_ENTRY(CreateSticker)(nullptr, nullptr, png);
}

void PECreateStickerFromLayer(long layerIndex)
{
    PE_ENTRY(CreateStickerFromLayer)(nullptr, nullptr, Narrow(layerIndex));
}

bool PEStickerExists(void)
{
    return PE_ENTRY(StickerExists)(nullptr, nullptr);
}

void PESetStickerCanCancel(bool canCancel)
{
    PE_ENTRY(SetStickerCanCancel)(nullptr, nullptr, canCancel);
}

// Widening float to double is exact, so no rounding is added, but the result keeps float
// precision: a stored 0.1f arrives as about 0.100000001, not as the double 0.1. Hosts should
// compare with a tolerance.
PEPoint PEGetStickerPosition(void)
{
    Point position = PE_ENTRY(GetStickerPosition)(nullptr, nullptr);
    return PEPoint{position.x, position.y};
}

// The entry point reuses Point for a size, so x is the width and y the height. The braces fill
// PESize by position, which makes this order matter.
PESize PEGetStickerSize(void)
{
    Point size = PE_ENTRY(GetStickerSize)(nullptr, nullptr);
    return PESize{size.x, size.y};
}

// PESize carries two scale factors here, not lengths, so the two axes can be read separately.
PESize PEGetStickerScale(void)
{
    Point scale = PE_ENTRY(GetStickerScale)(nullptr, nullptr);
    return PESize{scale.x, scale.y};
}

float PEGetStickerRotation(void)
{
    return PE_ENTRY(GetStickerRotation)(nullptr, nullptr);
}

// PE_ENTRY builds the function's name from this token, so its spelling has to match the declared
// entry point, although the parameter is spelled differently.
void PESetStickerHomoteticScale(bool homothetic)
{
    PE_ENTRY(SetStickerHomoteticScale)(nullptr, nullptr, homothetic);
}

// The coordinates are passed on without scaling or rounding, so they have to be in the space the
// entry point expects.
bool PEStickerHitTest(float x, float y)
{
    return PE_ENTRY(StickerHitTest)(nullptr, nullptr, x, y);
}

void PEDrawSticker(void)
{
    PE_ENTRY(DrawSticker)(nullptr, nullptr);
}

void PEApplySticker(void)
{
    PE_ENTRY(ApplySticker)(nullptr, nullptr);
}

void PEApplyStickerOnNewLayer(bool undoFirst)
{
    PE_ENTRY(ApplyStickerOnNewLayer)(nullptr, nullptr, undoFirst);
}

void PERemoveSticker(void)
{
    PE_ENTRY(RemoveSticker)(nullptr, nullptr);
}

void PESetStickerHandleAsset(HostData png, float handleWidth, float handleHeight)
{
    PE_ENTRY(SetStickerHandleAsset)(nullptr, nullptr, png, handleWidth, handleHeight);
}

void PEGetStickerPNG(HostObject handler)
{
    PE_ENTRY(GetStickerPNG)(nullptr, nullptr, handler);
}

void PESetStickerRenderDeltaTime(float deltaTime)
{
    PE_ENTRY(SetStickerRenderDeltaTime)(nullptr, nullptr, deltaTime);
}

// Text

void PECreateText(HostObject text, HostObject fontName)
{
    PE_ENTRY(CreateText)(nullptr, nullptr, text, fontName);
}

bool PETextExists(void)
{
    return PE_ENTRY(TextExists)(nullptr, nullptr);
}

void PESetTextFontName(HostObject fontName)
{
    PE_ENTRY(SetTextFontName)(nullptr, nullptr, fontName);
}

void PESetTextFontSize(float size)
{
    PE_ENTRY(SetTextFontSize)(nullptr, nullptr, size);
}

int PEGetTextWidth(void)
{
    return PE_ENTRY(GetTextWidth)(nullptr, nullptr);
}

int PEGetTextHeight(void)
{
    return PE_ENTRY(GetTextHeight)(nullptr, nullptr);
}

void PESetTextSize(int width, int height)
{
    PE_ENTRY(SetTextSize)(nullptr, nullptr, width, height);
}

void PESetTextRotation(float rotation)
{
    PE_ENTRY(SetTextRotation)(nullptr, nullptr, rotation);
}

// There is no alpha argument, and the three components are neither clamped nor rescaled on the
// way.
void PESetTextColor(float red, float green, float blue)
{
    PE_ENTRY(SetTextColor)(nullptr, nullptr, red, green, blue);
}

void PESetTextString(HostObject text)
{
    PE_ENTRY(SetTextString)(nullptr, nullptr, text);
}

void PESetTextHandleAsset(HostData png, float handleWidth, float handleHeight)
{
    PE_ENTRY(SetTextHandleAsset)(nullptr, nullptr, png, handleWidth, handleHeight);
}

bool PETextHitTest(float x, float y)
{
    return PE_ENTRY(TextHitTest)(nullptr, nullptr, x, y);
}

void PEApplyText(void)
{
    PE_ENTRY(ApplyText)(nullptr, nullptr);
}
