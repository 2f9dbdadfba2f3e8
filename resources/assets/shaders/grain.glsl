// Grains: paper and texture patterns laid over paint.
//
// paint and grain are premultiplied samples; factor is the grain's strength
// (0 leaves the paint alone), inverseGamma the reciprocal of its gamma.
// - An alpha-only grain (format 0) carries its pattern in alpha; a colour
//   grain (format 1) in mode 0 carries it in its luminance. The pattern,
//   raised to inverseGamma, scales the paint's coverage: by mix(1, g, factor).
// - A colour grain in modes 1 to 5 (1 overlay, 2 hard light, 3 soft light,
//   4 the legacy soft light, 5 multiply) blends its colour, raised to
//   inverseGamma per channel, onto the paint's colour, mixed in by factor;
//   the paint's coverage stays. Any other mode leaves the paint alone.
#include "blend.glsl"

vec4 applyGrain(vec4 paint, vec4 grain, int mode, int format, float factor, float inverseGamma)
{
    if (factor <= 0.0)
        return paint;
    if (format == 0 || mode == 0) {
        float pattern = format == 0 ? grain.a : dot(unpremultiply(grain), vec3(0.299, 0.587, 0.114));
        pattern = pow(max(pattern, 0.0), inverseGamma);
        return paint * mix(1.0, pattern, factor);
    }
    vec3 source = pow(max(unpremultiply(grain), vec3(0.0)), vec3(inverseGamma));
    vec3 backdrop = unpremultiply(paint);
    vec3 blended = backdrop;
    if (mode == 1)
        blended = blendOverlay(backdrop, source);
    else if (mode == 2)
        blended = blendHardLight(backdrop, source);
    else if (mode == 3)
        blended = blendSoftLight(backdrop, source);
    else if (mode == 4)
        blended = blendSoftLightLegacy(backdrop, source);
    else if (mode == 5)
        blended = blendMultiply(backdrop, source);
    return vec4(mix(backdrop, blended, factor) * paint.a, paint.a);
}
