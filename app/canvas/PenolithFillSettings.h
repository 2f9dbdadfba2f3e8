// PenolithFillSettings: the fill settings the fill and the cutter hand the
// engine, read from the engine wrapper when they are needed: the brush
// picker's alpha lock, the pattern's opacity, angle and scale (passed as
// floats), the edge preset as its asset path ("xmls/<name>.xml", or none)
// and the pattern grains (PenolithFillGrains.h).
#pragma once

#include "canvas/PenolithFillGrains.h"

#include "foundation/Ref.h"
#include "foundation/String.h"

class PenolithEngineWrapper;

struct PenolithFillSettings {
    bool alphaLocked = false;
    float opacity = 0.0f;
    float angle = 0.0f;
    float scale = 1.0f;
    foundation::Ref<foundation::String> edgePreset; // null: none
    PenolithFillGrains grains;
};

// The wrapper's settings now; the defaults above without a wrapper.
PenolithFillSettings PenolithFillSettings_Read(const PenolithEngineWrapper* wrapper);
