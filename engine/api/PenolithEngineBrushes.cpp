// The public PE functions of the wrapping brushes: the alpha brush's
// pattern. Each forwards to its entry point with a null environment and a
// null class slot, narrowing longs to 32 bits.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

void PESetAlphaBrushTextureFileName(HostObject fileName)
{
    PE_ENTRY(SetAlphaBrushTextureFileName)(nullptr, nullptr, fileName);
}

void PESetAlphaBrushTexture(HostData pixels, long width, long height, long textureWidth, long textureHeight)
{
    PE_ENTRY(SetAlphaBrushTexture)(nullptr, nullptr, pixels, Narrow(width), Narrow(height), Narrow(textureWidth),
                                   Narrow(textureHeight));
}
