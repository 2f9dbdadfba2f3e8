/*
 * Draws a stroke's random offsets and eases them between two keys, previous and next, held in the
 * brush's jitter state. Stamping adds the distance it walks to `travelled`; Brush_ComputeJitters
 * uses that up, shifts the keys through Brush_ComputeNextJitters and returns the weights for
 * blending them. Keyed draws advance the brush's seed, so adding, dropping or reordering one
 * changes how a saved stroke replays.
 */
#include "brushes/BrushJitter.h"

#include "brushes/Brush.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int maximumKeysPerStamp = 64;

bool Active(float amount)
{
    return std::fabs(amount) >= 0.00001f;
}

float PositionDraw(Brush* b)
{
    float pj = b->positionJitter;
    return -pj / 2.0f + pj * Random_Unit(&b->seed);
}

float SizeDraw(Brush* b)
{
    float sj = b->sizeJitter;
    return (1.0f - sj) + sj * Random_Unit(&b->seed);
}

void ColorDraw(Brush* b, float out[3])
{
    float hj = b->hueJitter, sj = b->saturationJitter, lj = b->lightnessJitter;
    out[0] = -180.0f * hj + 360.0f * hj * Random_Unit(&b->seed);
    out[1] = -sj + 2.0f * sj * Random_Unit(&b->seed);
    out[2] = -lj + 2.0f * lj * Random_Unit(&b->seed);
}

void CopyColor(const float from[3], float to[3])
{
    for (int i = 0; i < 3; i++)
        to[i] = from[i];
}

// With a flow of 10 and a variance of 0.2 the distance lies between 8 and 12. A zero variance
// makes no draw.
float KeyDistance(Brush* b)
{
    float distance = b->jittersFlow;
    float v = b->jittersFlowVariance;
    if (v > 0)
        distance += b->jittersFlow * (-v + 2.0f * v * Random_Unit(&b->seed));
    return distance;
}

} // namespace

int Random(uint32_t* seed)
{
    if (!seed)
        return std::rand();
    unsigned state = *seed;
    int value = rand_r(&state);
    *seed = state;
    return value;
}

float Random_Unit(uint32_t* seed)
{
    return static_cast<float>(Random(seed) % 1001) / 1000.0f;
}

bool Brush_HasKeyedJitter(Brush* b)
{
    return Active(b->positionJitter) || Active(b->sizeJitter) || Active(b->hueJitter) ||
           Active(b->saturationJitter) || Active(b->lightnessJitter);
}

void Brush_ComputeJitters(Brush* b, float* t, float* u)
{
    *t = 0.0f;
    *u = 1.0f;
    if (!Brush_HasKeyedJitter(b))
        return;
    BrushJitterState& j = b->jitter;
    if (j.first) {
        j.first = false;
        j.keyDistance = KeyDistance(b);
        j.previousX = PositionDraw(b);
        j.nextX = PositionDraw(b);
        j.previousY = PositionDraw(b);
        j.nextY = PositionDraw(b);
        j.previousSize = SizeDraw(b);
        j.nextSize = SizeDraw(b);
        if (b->colorJitterMode == BrushColorJitterModeSteps) {
            ColorDraw(b, j.nextColor);
            // Equal keys keep the colour constant until the next key, and only one colour is
            // drawn.
            CopyColor(j.nextColor, j.previousColor);
        } else {
            ColorDraw(b, j.previousColor);
            ColorDraw(b, j.nextColor);
        }
        return;
    }
    // With no distance to ease over, every stamp gets fresh keys and uses the previous one alone,
    // since t stays 0.
    if (j.keyDistance <= 0) {
        Brush_ComputeNextJitters(b);
        return;
    }
    bool passed = false;
    // Past a few keys the draws in between are never seen: keep only the
    // remainder, so a tiny key distance cannot hold the walk.
    for (int keys = 0; j.travelled > j.keyDistance; ++keys) {
        if (keys == maximumKeysPerStamp) {
            j.travelled = std::fmod(j.travelled, j.keyDistance);
            break;
        }
        j.travelled -= j.keyDistance;
        Brush_ComputeNextJitters(b);
        passed = true;
    }
    // The loop leaves x between 0 and 1. With 25 travelled and keys 10 apart, two keys pass, 5
    // remain, x is 0.5 and so is t; an x of 0.25 gives t = 0.125.
    float x = j.travelled / j.keyDistance;
    *t = x < 0.5f ? 2.0f * x * x : 1.0f - 2.0f * (1.0f - x) * (1.0f - x);
    *u = 1.0f - *t;
    // Drawn after x, so the new distance first counts at the next stamp.
    if (passed)
        j.keyDistance = KeyDistance(b);
}

void Brush_ComputeNextJitters(Brush* b)
{
    BrushJitterState& j = b->jitter;
    j.previousX = j.nextX;
    j.nextX = PositionDraw(b);
    j.previousY = j.nextY;
    j.nextY = PositionDraw(b);
    j.previousSize = j.nextSize;
    j.nextSize = SizeDraw(b);
    switch (b->colorJitterMode) {
    case BrushColorJitterModeTriangle:
        CopyColor(j.nextColor, j.previousColor);
        ColorDraw(b, j.nextColor);
        break;
    case BrushColorJitterModeSawtooth:
        // Both ends are new, so the colour jumps at each key.
        ColorDraw(b, j.nextColor);
        ColorDraw(b, j.previousColor);
        break;
    case BrushColorJitterModeSteps:
        ColorDraw(b, j.nextColor);
        CopyColor(j.nextColor, j.previousColor);
        break;
    default:
        break;
    }
}
