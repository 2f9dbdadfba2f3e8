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

void PESetScreenSize(long width, long height, float scaleX, float scaleY)
{
    PE_ENTRY(SetScreenSize)(nullptr, nullptr, Narrow(width), Narrow(height), scaleX, scaleY);
}

void PESetBackgroundColor(float red, float green, float blue)
{
    PE_ENTRY(SetBackgroundColor)(nullptr, nullptr, red, green, blue);
}

// Registered handlers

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
