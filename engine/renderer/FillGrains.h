// FillGrains: the pattern grains of a fill layer (bucket fill and lasso
// fill).
//
// Each of the three slots takes a list of grain image names separated by
// ':', of which one is picked at random (rand()); its factor and mode come
// with the name and its angle from the fill. The render layer's grain mode
// of the same slot is reset to 0, so the stroke's own grain does not mix
// into the fill. The slot's tile keeps its size times the fill's scale and
// gets a random origin within one tile. Slots are used in order: a slot is
// taken only when the one before it was.
//
// Borrows everything it is given. Engine thread, GL context current.
#pragma once

#include <cstdint>

struct Layer;

struct FillGrainSlot {
    const char* names;  // ':'-separated alternatives; null or empty: unused
    float factor;
    int32_t mode;       // GrainMode
};

// Sets the slots of fillLayer from slots[0 .. 2]; answers how many were set.
int FillGrains_Apply(Layer* fillLayer, Layer* renderLayer, const FillGrainSlot slots[3], float angle, float scale);
