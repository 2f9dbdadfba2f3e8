/*
 * Assembles the argument set for the engine's fill request from the current fill settings, then
 * passes it on in a single call. Each maker starts from the struct's defaults and overwrites only
 * what its case needs, so a field left alone is itself part of the answer. The grain list travels
 * as three parallel arrays that must describe the same slots.
 */
#include "canvas/PenolithTesselationAnswer.h"

#include "PenolithEngine.h"

#include <cstdint>

namespace {

// The engine's three parallel grain arrays, from the answer's grains.
void AttachGrainData(PenolithTesselationAnswer* answer)
{
    // Reads answer->grains, so the grains must be assigned before this is called.
    answer->grainNames = PenolithFillGrains_NamesData(answer->grains);
    answer->grainFactors = PenolithFillGrains_FactorsData(answer->grains);
    answer->grainModes = PenolithFillGrains_ModesData(answer->grains);
}

} // namespace

PenolithTesselationAnswer PenolithTesselationAnswer_MakeEmpty(const PenolithFillSettings& settings)
{
    PenolithTesselationAnswer answer;
    answer.alphaLocked = settings.alphaLocked;
    answer.opacity = settings.opacity;
    answer.angle = settings.angle;
    answer.scale = settings.scale;
    // One slot in each array, a null name with factor 0 and mode 0, keeps the three the same
    // length. The edge preset stays null.
    const HostObject noName = nullptr;
    const float noFactor = 0.0f;
    const int32_t noMode = 0;
    answer.grainNames = foundation::Data::Make(&noName, sizeof noName);
    answer.grainFactors = foundation::Data::Make(&noFactor, sizeof noFactor);
    answer.grainModes = foundation::Data::Make(&noMode, sizeof noMode);
    return answer;
}

PenolithTesselationAnswer PenolithTesselationAnswer_MakeFill(const PenolithFillSettings& settings,
                                                             PenolithLassoPaths paths)
{
    PenolithTesselationAnswer answer;
    answer.alphaLocked = settings.alphaLocked;
    answer.paths = std::move(paths);
    answer.edgePreset = settings.edgePreset;
    answer.opacity = settings.opacity;
    answer.angle = settings.angle;
    answer.scale = settings.scale;
    answer.grains = settings.grains;
    AttachGrainData(&answer);
    return answer;
}

PenolithTesselationAnswer PenolithTesselationAnswer_MakeCut(const PenolithFillSettings& settings)
{
    PenolithTesselationAnswer answer;
    answer.alphaLocked = settings.alphaLocked;
    // The grains are still the default ones here, so the settings' grains do not reach the engine.
    AttachGrainData(&answer);
    return answer;
}

void PenolithTesselationAnswer_Send(const PenolithTesselationAnswer& answer)
{
    // The bare pointers are borrowed from the answer, which must outlive this call.
    PETesselationHandlerReturn(answer.willErase, answer.alphaLocked, answer.paths.pathCount,
                               answer.paths.points.Get(), answer.paths.infos.Get(), answer.edgePreset.Get(),
                               answer.opacity, answer.angle, answer.scale, answer.grainNames.Get(),
                               answer.grainFactors.Get(), answer.grainModes.Get());
}
