/*
 * Makes repeatable noise for the painters. Noise_Hash turns a lattice point and a seed into bits;
 * the value and gradient noises blend the four points around a position, and Noise_Fractal sums
 * gradient noise at doubling frequencies. Lattice coordinates wrap at the period, so the results
 * tile without a seam. NoiseRandom is separate: a sequence whose only state is the caller's
 * struct.
 */
#include "imagegen/Noise.h"

#include <cmath>

namespace {

int Wrap(int64_t value, int period)
{
    // The remainder takes the sign of the value, so -1 with period 8 gives -1 and becomes 7.
    int64_t wrapped = value % period;
    return static_cast<int>(wrapped < 0 ? wrapped + period : wrapped);
}

double SmoothStep(double t)
{
    // Slope and curvature are 0 at both ends, so neighbouring cells join without visible creases.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

} // namespace

// Unsigned arithmetic wraps by definition, so the result is the same everywhere. Changing any step
// changes every picture that uses noise.
uint32_t Noise_Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Noise_Lattice(int32_t x, int32_t y, uint32_t seed)
{
    // The top 24 bits divided by 2^24 give a value from 0 to just below 1.
    return static_cast<double>(Noise_Hash(x, y, seed) >> 8) / 16777216.0;
}

double Noise_Value(double x, double y, int period, uint32_t seed)
{
    return Noise_ValueXY(x, y, period, period, seed);
}

double Noise_ValueXY(double x, double y, int periodX, int periodY, uint32_t seed)
{
    if (periodX < 1)
        periodX = 1;
    if (periodY < 1)
        periodY = 1;
    double fx = std::floor(x), fy = std::floor(y);
    double tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
    int x0 = Wrap(static_cast<int64_t>(fx), periodX), y0 = Wrap(static_cast<int64_t>(fy), periodY);
    // The right neighbour wraps too: with period 4, x = 3.5 blends columns 3 and 0, which closes
    // the tile.
    int x1 = Wrap(x0 + 1, periodX), y1 = Wrap(y0 + 1, periodY);
    double top = Noise_Lattice(x0, y0, seed) + tx * (Noise_Lattice(x1, y0, seed) - Noise_Lattice(x0, y0, seed));
    double bottom = Noise_Lattice(x0, y1, seed) + tx * (Noise_Lattice(x1, y1, seed) - Noise_Lattice(x0, y1, seed));
    return top + ty * (bottom - top);
}

double Noise_Gradient(double x, double y, int period, uint32_t seed)
{
    if (period < 1)
        period = 1;
    double fx = std::floor(x), fy = std::floor(y);
    double dx = x - fx, dy = y - fy;
    int x0 = Wrap(static_cast<int64_t>(fx), period), y0 = Wrap(static_cast<int64_t>(fy), period);
    int x1 = Wrap(x0 + 1, period), y1 = Wrap(y0 + 1, period);
    // Sixteen unit directions, written out so no math library rounding
    // enters the result.
    static const double directions[16][2] = {
        {1.0, 0.0}, {0.9238795325112867, 0.3826834323650898}, {0.7071067811865476, 0.7071067811865476},
        {0.3826834323650898, 0.9238795325112867}, {0.0, 1.0}, {-0.3826834323650898, 0.9238795325112867},
        {-0.7071067811865476, 0.7071067811865476}, {-0.9238795325112867, 0.3826834323650898}, {-1.0, 0.0},
        {-0.9238795325112867, -0.3826834323650898}, {-0.7071067811865476, -0.7071067811865476},
        {-0.3826834323650898, -0.9238795325112867}, {0.0, -1.0}, {0.3826834323650898, -0.9238795325112867},
        {0.7071067811865476, -0.7071067811865476}, {0.9238795325112867, -0.3826834323650898}};
    auto corner = [seed](int cx, int cy, double ox, double oy) {
        // The top four bits pick one of the 16 directions.
        const double* d = directions[Noise_Hash(cx, cy, seed) >> 28];
        return d[0] * ox + d[1] * oy;
    };
    double tx = SmoothStep(dx), ty = SmoothStep(dy);
    double top = corner(x0, y0, dx, dy) + tx * (corner(x1, y0, dx - 1.0, dy) - corner(x0, y0, dx, dy));
    double bottom =
        corner(x0, y1, dx, dy - 1.0) + tx * (corner(x1, y1, dx - 1.0, dy - 1.0) - corner(x0, y1, dx, dy - 1.0));
    double n = top + ty * (bottom - top); // within about +-0.71
    // Maps about -0.71 .. 0.71 onto 0 .. 1; on a lattice point n is 0 and the result 0.5.
    double scaled = 0.5 + n * 0.70710678;
    return scaled < 0.0 ? 0.0 : scaled > 1.0 ? 1.0 : scaled;
}

double Noise_Fractal(double x, double y, int period, int octaves, uint32_t seed)
{
    double sum = 0.0, weight = 1.0, total = 0.0, scale = 1.0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave is shifted by whole cells so the lattices don't line up.
        double shiftX = static_cast<double>(Noise_Hash(octave, 0, seed) % 97u);
        double shiftY = static_cast<double>(Noise_Hash(octave, 1, seed) % 89u);
        // The period grows with the frequency, 4, 8, 16 for three octaves, so every octave tiles
        // over the same area.
        sum += weight * Noise_Gradient(x * scale + shiftX, y * scale + shiftY, period * static_cast<int>(scale),
                                       seed + octave * 101u);
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    // Dividing by the weights (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the sum within 0 ..
    // 1; no octaves give 0.
    return total > 0.0 ? sum / total : 0.0;
}

NoiseRandom NoiseRandom_Make(uint64_t seed)
{
    return NoiseRandom{seed};
}

double NoiseRandom_Next(NoiseRandom* random)
{
    // splitmix64
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}
