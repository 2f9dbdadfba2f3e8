// The public PE functions of pixel import and export. Each forwards to its
// entry point with a null environment and a null class slot, narrowing longs
// to 32 bits; the preview reads without options ask for the checker.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

// Moves pixels between host and engine: masks, layer bases and blends go in as host data or a file
// name, while layer, preview and colour map reads name a handler to receive the result. Every
// function here returns void, so a caller gets neither pixels nor a status from the call itself.
// The functions keep no state of their own.
void PESetMaskPixels(HostData pixels)
{
    PE_ENTRY(SetMaskPixels)(nullptr, nullptr, pixels);
}

void PESetMaskFileName(HostObject fileName)
{
    PE_ENTRY(SetMaskFileName)(nullptr, nullptr, fileName);
}

void PESetLayerBaseRawData(long layerIndex, HostData pixels, HostObject handler)
{
    PE_ENTRY(SetLayerBaseRawData)(nullptr, nullptr, Narrow(layerIndex), pixels, handler);
}

void PESetLayerBasePNG(long layerIndex, HostData png, HostObject handler)
{
    PE_ENTRY(SetLayerBasePNG)(nullptr, nullptr, Narrow(layerIndex), png, handler);
}

void PEBlendLayerWithRawData(long layerIndex, HostData pixels, int compositingMode, int blendDstFactor,
                             bool linearFiltering)
{
    // The mode and the blend factor are neighbouring ints, so swapping them would still compile;
    // keep the order the entry point declares.
    PE_ENTRY(BlendLayerWithRawData)(nullptr, nullptr, Narrow(layerIndex), pixels, compositingMode, blendDstFactor,
                                    linearFiltering);
}

void PEBlendLayerWithRawDataWH(long layerIndex, HostData pixels, int compositingMode, int blendDstFactor,
                               bool linearFiltering, long width, long height)
{
    // The sized blend has an entry point of its own, unlike the preview pairs below, which share
    // one.
    PE_ENTRY(BlendLayerWithRawDataWH)(nullptr, nullptr, Narrow(layerIndex), pixels, compositingMode,
                                      blendDstFactor, linearFiltering, Narrow(width), Narrow(height));
}

void PEGetLayerCurrentPNG(long layerIndex, HostObject handler, long width, long height, bool wet)
{
    PE_ENTRY(GetLayerCurrentPNG)(nullptr, nullptr, Narrow(layerIndex), handler, Narrow(width), Narrow(height), wet);
}

void PEGetLayerCurrentRawData(long layerIndex, HostObject handler, long width, long height, bool wet)
{
    PE_ENTRY(GetLayerCurrentRawData)(nullptr, nullptr, Narrow(layerIndex), handler, Narrow(width), Narrow(height),
                                     wet);
}

void PEGetPreviewPNG(HostObject handler, long width, long height, bool flag)
{
    // The last argument fixes options to true, so this call equals PEGetPreviewPNGWithOptions with
    // options true; a change to the shared entry point's parameters affects both.
    PE_ENTRY(GetPreviewPNG)(nullptr, nullptr, handler, Narrow(width), Narrow(height), flag, true);
}

void PEGetPreviewPNGWithOptions(HostObject handler, long width, long height, bool flag, bool options)
{
    PE_ENTRY(GetPreviewPNG)(nullptr, nullptr, handler, Narrow(width), Narrow(height), flag, options);
}

void PEGetPreviewRawData(HostObject handler, long width, long height, bool flag)
{
    // As with the PNG pair, true stands in for options; passing false needs the WithOptions form.
    PE_ENTRY(GetPreviewRawData)(nullptr, nullptr, handler, Narrow(width), Narrow(height), flag, true);
}

void PEGetPreviewRawDataWithOptions(HostObject handler, long width, long height, bool flag, bool options)
{
    PE_ENTRY(GetPreviewRawData)(nullptr, nullptr, handler, Narrow(width), Narrow(height), flag, options);
}

void PEGetColorMapRawData(HostObject handler)
{
    // The doubled Get is part of the operation name that PE_ENTRY receives, so it has to match the
    // entry point's declared name exactly.
    PE_ENTRY(GetGetColorMapRawData)(nullptr, nullptr, handler);
}
