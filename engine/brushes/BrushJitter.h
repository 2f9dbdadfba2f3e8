// BrushJitter: the random draws of a brush stroke and its jitter keys.
//
// `Random`(seed) is the next value of rand_r on the given state, or of the
// process-wide rand for null. A draw U is (Random % 1001) / 1000, in [0, 1]
// by 0.001. A stroke's jitters draw on the brush's own seed, so a stroke
// replays exactly from a saved seed (Brush_GetState / Brush_SetState).
//
// Jitter keys: position, size and colour offsets are drawn at keys spaced
// by the jitters flow (with its variance) along the stroke; between two
// keys the offsets are eased, t = progress, u = 1 - t. The draw order is
// fixed: position x previous and next, position y previous and next, size
// previous and next, then the colour keys by the colour jitter mode.
// Works on the brush record; module-free.
#pragma once

#include <cstdint>

struct Brush;

int Random(uint32_t* seed);
// One draw U; seed null draws on the process-wide generator.
float Random_Unit(uint32_t* seed);

// True when any of position, size, hue, saturation, lightness jitter is at
// least 0.00001 in magnitude (these use keys).
bool Brush_HasKeyedJitter(Brush* brush);
void Brush_ComputeJitters(Brush* brush, float* t, float* u);
void Brush_ComputeNextJitters(Brush* brush);
