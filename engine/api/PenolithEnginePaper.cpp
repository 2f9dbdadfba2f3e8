// The public PE functions of the paper, the colour picker and the colour-
// mixing switches. Each forwards to its entry point with a null environment
// and a null class slot; PESetPaper hands its four colour floats on as a
// data object over the caller's array, read during the call.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "runtime/HostData.h"

void PESetPaper(HostObject backgroundFile, const float rgba[4], HostObject alphaGrainFile, HostObject colorGrainFile,
                HostObject handler, bool undoable)
{
    HostData color = CreateDataNoCopy(nullptr, rgba, static_cast<int32_t>(4 * sizeof(float)));
    PE_ENTRY(SetPaper)(nullptr, nullptr, backgroundFile, color, alphaGrainFile, colorGrainFile, handler, undoable);
    ReleaseData(nullptr, color);
}

void PESetPaperTextures(HostObject names)
{
    PE_ENTRY(SetPaperTextures)(nullptr, nullptr, names);
}

void PESetPaperAngle(float angle)
{
    PE_ENTRY(SetPaperAngle)(nullptr, nullptr, angle);
}

void PEGetColorAtPoint(float x, float y, HostObject handler)
{
    PE_ENTRY(GetColorAtPoint)(nullptr, nullptr, handler, x, y);
}

void PESetColorMixEnabled(bool enabled)
{
    PE_ENTRY(SetColorMixEnabled)(nullptr, nullptr, enabled);
}

bool PEHasColorMixDefinition(void)
{
    return PE_ENTRY(HasColorMixDefinition)(nullptr, nullptr);
}

bool PEIsColorMixEnabled(void)
{
    return PE_ENTRY(IsColorMixEnabled)(nullptr, nullptr);
}
