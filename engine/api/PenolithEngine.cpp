// The public PE functions: each forwards to its entry point with a null
// environment and a null class slot, narrowing longs to 32 bits (the low 32
// bits, as a C conversion does) and converting the few arguments and results
// the header gives in other forms.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"

namespace {

int32_t Narrow(long value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

// Frame and surface

void PEOnSurfaceCreated(void)
{
    PE_ENTRY(OnSurfaceCreated)(nullptr, nullptr, nullptr);
}

void PEOnSurfaceChanged(long width, long height, float scaleX, float scaleY)
{
    PE_ENTRY(OnSurfaceChanged)(nullptr, nullptr, Narrow(width), Narrow(height), scaleX, scaleY);
}

void PESetScreenSize(long width, long height, float scaleX, float scaleY)
{
    PE_ENTRY(SetScreenSize)(nullptr, nullptr, Narrow(width), Narrow(height), scaleX, scaleY);
}

void PESetBackgroundColor(float red, float green, float blue)
{
    PE_ENTRY(SetBackgroundColor)(nullptr, nullptr, red, green, blue);
}

void PESetDrawingFrame(long x, long y, long width, long height)
{
    PE_ENTRY(SetDrawingFrame)(nullptr, nullptr, Narrow(x), Narrow(y), Narrow(width), Narrow(height));
}

void PEOnDrawFrame(void)
{
    PE_ENTRY(OnDrawFrame)(nullptr, nullptr);
}

// Layers

long PEGetLayerCount(void)
{
    return PE_ENTRY(GetLayerCount)(nullptr, nullptr);
}

long PENumberOfLayers(void)
{
    return PE_ENTRY(NumberOfLayers)(nullptr, nullptr);
}

long PEGetLayerIndex(void)
{
    return PE_ENTRY(GetLayerIndex)(nullptr, nullptr);
}

void PESetLayerIndex(long layerIndex)
{
    PE_ENTRY(SetLayerIndex)(nullptr, nullptr, Narrow(layerIndex));
}

void PEAddLayerWH(long width, long height, bool undoable)
{
    PE_ENTRY(AddLayer)(nullptr, nullptr, Narrow(width), Narrow(height), undoable);
}

void PEAddLayer(bool undoable)
{
    PE_ENTRY(AddLayer)(nullptr, nullptr, 0, 0, undoable);
}

void PESetHidden(long layerIndex, bool hidden)
{
    PE_ENTRY(SetHidden)(nullptr, nullptr, Narrow(layerIndex), hidden);
}

bool PEIsLayerEmpty(long layerIndex)
{
    return PE_ENTRY(IsLayerEmpty)(nullptr, nullptr, Narrow(layerIndex));
}

// Background and checker

void PESetBackgroundTexture(HostData pixels, long width, long height)
{
    PE_ENTRY(SetBackgroundTexture)(nullptr, nullptr, pixels, Narrow(width), Narrow(height));
}

void PESetBackgroundTextureFrame(long x, long y, long width, long height)
{
    PE_ENTRY(SetBackgroundTextureFrame)(nullptr, nullptr, Narrow(x), Narrow(y), Narrow(width), Narrow(height));
}

void PESetBackgroundTextureHidden(bool hidden)
{
    PE_ENTRY(SetBackgroundTextureHidden)(nullptr, nullptr, hidden);
}

void PESetBackgroundTextureVeil(float veil)
{
    PE_ENTRY(SetBackgroundTextureVeil)(nullptr, nullptr, veil);
}

void PESetCheckerTexture(HostData pixels, long width, long height)
{
    PE_ENTRY(SetCheckerTexture)(nullptr, nullptr, pixels, Narrow(width), Narrow(height));
}

// Registered handlers

// Brush, preset and stroke settings

void PESetDefaultTimeConstant(float timeConstant)
{
    PE_ENTRY(SetDefaultTimeConstant)(nullptr, nullptr, timeConstant);
}

void PESetUndoStackHandler(HostObject handler)
{
    PE_ENTRY(SetUndoStackHandler)(nullptr, nullptr, handler);
}

void PESetFillingHandler(HostObject handler)
{
    PE_ENTRY(SetFillingHandler)(nullptr, nullptr, handler);
}

void PESetBrushHandler(HostObject handler)
{
    PE_ENTRY(SetBrushHandler)(nullptr, nullptr, handler);
}

// Answers from inside callbacks

void PEFillingHandlerReturn(HostData pixels, bool willErase, bool alphaLocked, HostData edgePoints,
                            HostObject edgePreset, float opacity, float angle, float scale,
                            const HostObject* grainNames, const float* grainFactors, const int* grainModes)
{
    PE_ENTRY(FillingHandlerReturn)(nullptr, nullptr, pixels, willErase, alphaLocked, edgePoints, opacity, angle,
                                   scale, edgePreset, grainNames, grainFactors, grainModes);
}

void PETesselationHandlerReturn(bool willErase, bool alphaLocked, int pathCount, HostData pathsPoints,
                                HostData pathsInfo, HostObject edgePreset, float opacity, float angle, float scale,
                                HostData grainNames, HostData grainFactors, HostData grainModes)
{
    PE_ENTRY(TesselationHandlerReturn)(nullptr, nullptr, willErase, alphaLocked, pathCount, pathsPoints, opacity,
                                       angle, scale, pathsInfo, edgePreset, grainNames, grainFactors, grainModes);
}

HostData PEGetBrushHandlerData(void)
{
    return PE_ENTRY(GetBrushHandlerData)(nullptr, nullptr);
}

void PEBrushHandlerReturn(HostData positions)
{
    PE_ENTRY(BrushHandlerReturn)(nullptr, nullptr, positions);
}

void PERecordHandlerReturn(HostData userData)
{
    PE_ENTRY(RecordHandlerReturn)(nullptr, nullptr, userData);
}
