// PenolithFillGrains: the grain list a fill hands the engine: up to three
// pattern grains, each a name slot, a factor and a mode.
//
// Made from the fill pattern picker's choice as the engine wrapper keeps it
// (`fillingImageNames`, `fillingImageFactors`): pattern i's name is split at
// ":" and each part c becomes "patterns/c.xml", the results joined with ":"
// again; factor i is the wrapper's factor i as a float; mode i is 0. At most
// three patterns are taken. The slot after the last name stays empty, which
// ends the list for the engine; unused factors stay 1.0 and modes 0. A name
// that is not a string ends the list there (logged), and a pattern without a
// factor of its own keeps 1.0.
//
// The engine reads the list in two forms: as a null-ended array of host
// strings with float and int arrays beside it (the bucket fill), or as three
// data objects (the lasso fill's answer): 4 references, 3 floats, 3 32-bit
// ints. The strings are the list's own; the engine copies what it keeps
// during the call, so the list must live until the call returns.
#pragma once

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include "PenolithEngine.h"

#include <cstdint>

struct PenolithFillGrains {
    static constexpr int Count = 3;
    foundation::Ref<foundation::String> names[Count + 1]; // the last slot always empty
    float factors[Count] = {1.0f, 1.0f, 1.0f};
    int32_t modes[Count] = {0, 0, 0};
};

// The list for the picker's names and factors (both may be null: no grains).
PenolithFillGrains PenolithFillGrains_Make(foundation::Array* names, foundation::Array* factors);

// The name slots as the engine's array of host strings (borrowed from the
// list; a null entry ends it).
void PenolithFillGrains_NameObjects(const PenolithFillGrains& grains, HostObject objects[PenolithFillGrains::Count + 1]);

// The three data objects of a lasso fill's answer; null when memory runs out.
foundation::Ref<foundation::Data> PenolithFillGrains_NamesData(const PenolithFillGrains& grains);
foundation::Ref<foundation::Data> PenolithFillGrains_FactorsData(const PenolithFillGrains& grains);
foundation::Ref<foundation::Data> PenolithFillGrains_ModesData(const PenolithFillGrains& grains);
