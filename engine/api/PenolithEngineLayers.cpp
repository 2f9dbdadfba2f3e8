// The public PE functions of the layer operations: deleting, erasing,
// moving, mirroring, duplicating and merging layers, and their opacity,
// compositing mode and alpha lock. Each forwards to its entry point with a
// null environment and a null class slot, narrowing longs to 32 bits.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

void PEDeleteLayer(long layerIndex)
{
    PE_ENTRY(DeleteLayer)(nullptr, nullptr, Narrow(layerIndex));
}

void PEEraseLayer(long layerIndex, bool undoable)
{
    PE_ENTRY(EraseLayer)(nullptr, nullptr, Narrow(layerIndex), undoable);
}

void PEMove(long fromIndex, long toIndex)
{
    PE_ENTRY(Move)(nullptr, nullptr, Narrow(fromIndex), Narrow(toIndex));
}

void PEFlip(long layerIndex, bool horizontal)
{
    PE_ENTRY(Flip)(nullptr, nullptr, Narrow(layerIndex), horizontal);
}

void PEDuplicate(long layerIndex)
{
    PE_ENTRY(Duplicate)(nullptr, nullptr, Narrow(layerIndex));
}

void PEMerge(long layerIndex, long otherIndex)
{
    PE_ENTRY(Merge)(nullptr, nullptr, Narrow(layerIndex), Narrow(otherIndex));
}

void PESetOpacity(long layerIndex, float opacity, bool commit)
{
    PE_ENTRY(SetOpacity)(nullptr, nullptr, Narrow(layerIndex), opacity, commit);
}

void PESetCompositingMode(long layerIndex, int mode)
{
    PE_ENTRY(SetCompositingMode)(nullptr, nullptr, Narrow(layerIndex), mode);
}

void PESetAlphaLocked(long layerIndex, bool locked)
{
    PE_ENTRY(SetAlphaLocked)(nullptr, nullptr, Narrow(layerIndex), locked);
}
