// CPU reference of the layer compositing programs (resources/assets/shaders/
// layers-blend.glsl, with the blends of blend.glsl and the grains of
// grain.glsl), for tests that check GPU results pixel by pixel.
//
// Colours are premultiplied RGBA floats in 0..1. The functions mirror the
// shader's step for step in single precision, so that the only differences
// left between the GPU and this reference are rounding (see the tests for the
// tolerance). Modes are the CompositingMode numbers (5 blends as 1).
#pragma once

#include <array>

namespace LayerBlendReference {

using Rgba = std::array<float, 4>;
using Rgb = std::array<float, 3>;

// B(backdrop, source) on plain (not premultiplied) colours.
Rgb BlendColor(int mode, const Rgb& backdrop, const Rgb& source);

// Source over backdrop with the blend of the mode; alpha-locked keeps the
// backdrop's alpha.
Rgba Composite(int mode, const Rgba& backdrop, const Rgba& source, bool alphaLocked);

// The stroke through its alpha layer (alpha mode, level, wet opacity, wet).
Rgba ApplyAlphaMode(const Rgba& stroke, const Rgba& mask, int mode, float level,
                    float wetOpacity, bool wet);

// One grain slot: sample, grain mode, format (1 RGBA, 0 alpha), factor and
// inverse gamma.
Rgba ApplyGrain(const Rgba& color, const Rgba& grain, int mode, int format,
                float factor, float inverseGamma);

// 1 where the mask sample matches the mask colour (or no colour was sampled).
float MaskWeight(const Rgba& maskSample, const Rgba& maskColor);

// Auxiliary layer combined with the layer: mode 25 maximum, else over.
Rgba CombineAuxiliary(const Rgba& color, const Rgba& auxiliary, int mode);

// Bytes to floats and back (round to nearest, as GL stores unorm values).
Rgba FromBytes(const unsigned char* bytes);
std::array<int, 4> ToBytes(const Rgba& color);

// True for the modes whose result jumps at some input (the tests then also
// accept the result of slightly moved inputs).
bool IsDiscontinuous(int mode);

}  // namespace LayerBlendReference
