// PenolithTesselationAnswer: what the filling handler answers the engine's
// lasso request with (PETesselationHandlerReturn): erase the lasso trace
// (always), the alpha lock, the paths to fill, the edge preset, opacity,
// angle and scale, and the grain list as three data objects.
//
// Three answers exist:
//   - empty (the engine sent no outline): no paths, the fill's own alpha
//     lock, opacity, angle and scale, and a grain list of one empty slot, one
//     factor 0 and one mode 0;
//   - fill (the area fill of the fill tool): the paths and every setting;
//   - cut (the cutter): the fill's alpha lock, but no paths, no edge
//     preset, opacity 0, angle 0, scale 1 and an empty grain list (factors 1, modes 0); the engine then only
//     erases the lasso trace, and the cutter cuts the paths itself.
//
// The answer holds every object it passes (paths, strings, grain data) for
// as long as it lives: the engine copies what it keeps during the call.
// Send it once, from inside the request: the engine waits for exactly one.
#pragma once

#include "canvas/PenolithFillSettings.h"
#include "canvas/PenolithLassoPaths.h"

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

struct PenolithTesselationAnswer {
    bool willErase = true;
    bool alphaLocked = false;
    PenolithLassoPaths paths;
    foundation::Ref<foundation::String> edgePreset;
    float opacity = 0.0f;
    float angle = 0.0f;
    float scale = 1.0f;
    PenolithFillGrains grains; // keeps the grain names alive
    foundation::Ref<foundation::Data> grainNames;
    foundation::Ref<foundation::Data> grainFactors;
    foundation::Ref<foundation::Data> grainModes;
};

PenolithTesselationAnswer PenolithTesselationAnswer_MakeEmpty(const PenolithFillSettings& settings);
PenolithTesselationAnswer PenolithTesselationAnswer_MakeFill(const PenolithFillSettings& settings,
                                                             PenolithLassoPaths paths);
PenolithTesselationAnswer PenolithTesselationAnswer_MakeCut(const PenolithFillSettings& settings);

// PETesselationHandlerReturn with the answer's arguments.
void PenolithTesselationAnswer_Send(const PenolithTesselationAnswer& answer);
