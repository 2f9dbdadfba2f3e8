// The public PE functions of the fill family: the bucket fill and the erase
// at a position, the whole-layer fill, the blur of the main layer and the
// fill animation. Each forwards to its entry point with a null environment
// and a null class slot, narrowing longs to 32 bits.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

#include <cstdint>

namespace {

constexpr int32_t MaxGrainNames = 3;

} // namespace

void PEFillLayerWithColorAtPosition(long layerIndex, float x, float y, float opacity, float angle, float scale,
                                    const HostObject* grainNames, const float* grainFactors, const int* grainModes)
{
    // The leading names up to the null entry (at most three), and one factor
    // and one mode for each, wrapped as the entry point reads them.
    int32_t count = 0;
    while (grainNames && count < MaxGrainNames && grainNames[count])
        ++count;
    HostObject names[MaxGrainNames + 1] = {nullptr, nullptr, nullptr, nullptr};
    for (int32_t i = 0; i < count; ++i)
        names[i] = grainNames[i];
    HostData nameData = CreateData(nullptr, names, static_cast<int32_t>((count + 1) * sizeof(HostObject)));
    HostData factorData =
        CreateData(nullptr, count > 0 ? grainFactors : nullptr, count > 0 && grainFactors ? count * 4 : 0);
    HostData modeData = CreateData(nullptr, count > 0 ? grainModes : nullptr, count > 0 && grainModes ? count * 4 : 0);
    PE_ENTRY(FillLayerWithColorAtPosition)(nullptr, nullptr, Narrow(layerIndex), nameData, factorData, modeData, x,
                                           y, opacity, angle, scale);
    ReleaseData(nullptr, nameData);
    ReleaseData(nullptr, factorData);
    ReleaseData(nullptr, modeData);
}

void PEEraseLayerAtPosition(long layerIndex, float x, float y, float value)
{
    PE_ENTRY(EraseLayerAtPosition)(nullptr, nullptr, Narrow(layerIndex), x, y, value);
}

void PEFillLayerWithColor(long layerIndex, float red, float green, float blue)
{
    PE_ENTRY(FillLayerWithColor)(nullptr, nullptr, Narrow(layerIndex), red, green, blue);
}

void PEBlurMainLayer(float radius)
{
    PE_ENTRY(BlurMainLayer)(nullptr, nullptr, radius);
}

void PEUseLowBlurShader(bool low)
{
    // A host on another platform may pass any byte as its flag.
    PE_ENTRY(SetUseLowBlurShader)(nullptr, nullptr, low ? true : false);
}

bool PEIsAnimating(void)
{
    return PE_ENTRY(IsAnimating)(nullptr, nullptr);
}

void PERecordNewAnimation(float x, float y)
{
    PE_ENTRY(RecordNewAnimation)(nullptr, nullptr, x, y);
}

void PEStopRecordCurrentAnimation(void)
{
    PE_ENTRY(StopRecordCurrentAnimation)(nullptr, nullptr);
}

void PEStopCurrentAnimation(void)
{
    PE_ENTRY(StopCurrentAnimation)(nullptr, nullptr);
}
