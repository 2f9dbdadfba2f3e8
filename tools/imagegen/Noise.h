// Noise: seeded, tileable procedural noise for the generated images.
//
// Everything here is a pure function of its arguments (integer hashing, no
// global state, no C library random numbers), so an image made from it is
// the same byte for byte on every run. Coordinates are in lattice cells;
// a period p makes the noise repeat every p cells in x and in y, so an
// image whose side spans a whole number of periods tiles without a seam.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of two lattice coordinates and a seed.
uint32_t Noise_Hash(int32_t x, int32_t y, uint32_t seed);
// The hash as a value in [0, 1).
double Noise_Lattice(int32_t x, int32_t y, uint32_t seed);
// Value noise in [0, 1): lattice values blended with a smooth step,
// repeating every period cells (period >= 1).
double Noise_Value(double x, double y, int period, uint32_t seed);
// The same with separate periods across and down, for streaks.
double Noise_ValueXY(double x, double y, int periodX, int periodY, uint32_t seed);
// Gradient (Perlin) noise in [0, 1], 0.5 on every lattice point, with the
// same period rule; smoother and less blocky than value noise.
double Noise_Gradient(double x, double y, int period, uint32_t seed);
// Fractal sum of octaves of gradient noise, each twice the frequency and half
// the weight of the one before, normalised back into [0, 1). x and y are in
// cells of the first octave, whose period is period.
double Noise_Fractal(double x, double y, int period, int octaves, uint32_t seed);

// A small deterministic generator for placing things (fibres, specks).
struct NoiseRandom {
    uint64_t state;
};
NoiseRandom NoiseRandom_Make(uint64_t seed);
// The next value in [0, 1).
double NoiseRandom_Next(NoiseRandom* random);
