// Blend arithmetic shared by the layer compositing programs. The separable
// blends of blend.glsl and the grains of grain.glsl serve here as well.
//
// Every colour here is premultiplied by alpha unless its name says "plain".
// The compositing mode is a compile-time choice: the engine puts
// "#define layerBlendMode N" in front of the fragment source (5, the automatic
// mode, arrives already turned into 1). The auxiliary layers' modes come the
// same way as auxiliaryLayerBlendMode and auxiliaryAlphaLayerBlendMode
// (0 normal, 25 maximum); each is absent when the layer has no such link.
//
// The CPU reference of the tests (tests/engine/runtime/LayerBlendReference.cpp)
// mirrors these functions step for step; change both together.
#include "precision.glsl"
#include "grain.glsl"

#ifndef layerBlendMode
#define layerBlendMode 0
#endif

float layerColorBurn(float b, float s)
{
    if (b >= 1.0)
        return 1.0;
    if (s <= 0.0)
        return 0.0;
    return 1.0 - min(1.0, (1.0 - b) / s);
}

float layerColorDodge(float b, float s)
{
    if (b <= 0.0)
        return 0.0;
    if (s >= 1.0)
        return 1.0;
    return min(1.0, b / (1.0 - s));
}

float layerVividLight(float b, float s)
{
    if (s <= 0.5)
        return layerColorBurn(b, 2.0 * s);
    return layerColorDodge(b, 2.0 * s - 1.0);
}

float layerPinLight(float b, float s)
{
    if (s <= 0.5)
        return min(b, 2.0 * s);
    return max(b, 2.0 * s - 1.0);
}

float layerHardMix(float b, float s)
{
    return b + s >= 1.0 ? 1.0 : 0.0;
}

float layerLum(vec3 c)
{
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

vec3 layerClipColor(vec3 c)
{
    float l = layerLum(c);
    float n = min(min(c.r, c.g), c.b);
    float x = max(max(c.r, c.g), c.b);
    // Equal channels out of range (l = n or l = x) have no hue to keep.
    if (n < 0.0)
        c = l > n ? l + (c - l) * l / (l - n) : vec3(0.0);
    if (x > 1.0)
        c = x > l ? l + (c - l) * (1.0 - l) / (x - l) : vec3(1.0);
    return c;
}

vec3 layerSetLum(vec3 c, float l)
{
    return layerClipColor(c + (l - layerLum(c)));
}

float layerSat(vec3 c)
{
    return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b);
}

// Written without sorting the channels so that ties need no rule.
vec3 layerSetSat(vec3 c, float s)
{
    float n = min(min(c.r, c.g), c.b);
    float x = max(max(c.r, c.g), c.b);
    if (x > n)
        return (c - n) * s / (x - n);
    return vec3(0.0);
}

// B(backdrop, source) of the compiled compositing mode, on plain colours.
vec3 layerBlendColor(vec3 b, vec3 s)
{
#if layerBlendMode == 1 || layerBlendMode == 5
    return blendMultiply(b, s);
#elif layerBlendMode == 2
    return blendScreen(b, s);
#elif layerBlendMode == 3
    return max(b, s);
#elif layerBlendMode == 4
    return min(b, s);
#elif layerBlendMode == 7
    return vec3(layerColorBurn(b.r, s.r), layerColorBurn(b.g, s.g), layerColorBurn(b.b, s.b));
#elif layerBlendMode == 8
    return max(b + s - 1.0, 0.0);
#elif layerBlendMode == 9
    return vec3(layerColorDodge(b.r, s.r), layerColorDodge(b.g, s.g), layerColorDodge(b.b, s.b));
#elif layerBlendMode == 10
    return min(b + s, 1.0);
#elif layerBlendMode == 11
    return blendOverlay(b, s);
#elif layerBlendMode == 12
    return blendSoftLight(b, s);
#elif layerBlendMode == 13
    return blendHardLight(b, s);
#elif layerBlendMode == 14
    return vec3(layerVividLight(b.r, s.r), layerVividLight(b.g, s.g), layerVividLight(b.b, s.b));
#elif layerBlendMode == 15
    return clamp(b + 2.0 * s - 1.0, 0.0, 1.0);
#elif layerBlendMode == 16
    return vec3(layerPinLight(b.r, s.r), layerPinLight(b.g, s.g), layerPinLight(b.b, s.b));
#elif layerBlendMode == 17
    return vec3(layerHardMix(b.r, s.r), layerHardMix(b.g, s.g), layerHardMix(b.b, s.b));
#elif layerBlendMode == 18
    return abs(b - s);
#elif layerBlendMode == 19
    return b + s - 2.0 * b * s;
#elif layerBlendMode == 20
    return layerSetLum(layerSetSat(s, layerSat(b)), layerLum(b));
#elif layerBlendMode == 21
    return layerSetLum(layerSetSat(b, layerSat(s)), layerLum(b));
#elif layerBlendMode == 22
    return layerSetLum(s, layerLum(b));
#elif layerBlendMode == 23
    return layerSetLum(b, layerLum(s));
#else
    return s;
#endif
}

// Source over backdrop with the compiled blend:
// co = cs (1 - ab) + cb (1 - as) + as ab B(Cb, Cs), ao = as + ab - as ab.
// An alpha-locked target keeps its alpha and takes the blend by the source's
// coverage.
vec4 layerComposite(vec4 backdrop, vec4 source, bool alphaLocked)
{
    vec3 plainBackdrop = unpremultiply(backdrop);
    vec3 blended = layerBlendColor(plainBackdrop, unpremultiply(source));
    if (alphaLocked)
        return vec4(backdrop.a * mix(plainBackdrop, blended, source.a), backdrop.a);
    vec3 c = source.rgb * (1.0 - backdrop.a) + backdrop.rgb * (1.0 - source.a)
           + source.a * backdrop.a * blended;
    return vec4(c, source.a + backdrop.a - source.a * backdrop.a);
}

// The same colour at another coverage.
vec4 layerWithCoverage(vec4 c, float a)
{
    if (c.a <= 0.0)
        return vec4(0.0);
    return c * (a / c.a);
}

// Alpha modes: how the stroke (its coverage s) combines with the alpha layer
// (coverage m, premultiplied colour mask). The level mixes the plain stroke
// back in (0 keeps the mode's result). Modes 7 to 9 use the wet opacity only
// while the layer is wet; dry, they leave the stroke as it is.
vec4 layerApplyAlphaMode(vec4 stroke, vec4 mask, int mode, float level, float wetOpacity, bool wet)
{
    float s = stroke.a;
    float m = mask.a;
    float w = wet ? wetOpacity : 1.0;
    vec4 result = stroke;
    if (mode == 1)
        result = layerWithCoverage(stroke, s >= 0.5 ? 1.0 : 0.0);
    else if (mode == 2)
        result = layerWithCoverage(stroke, s * m);
    else if (mode == 3)
        result = layerWithCoverage(stroke, s > 0.0 && s + m >= 1.0 ? 1.0 : 0.0);
    else if (mode == 4)
        result = layerWithCoverage(stroke, blendHardLight(vec3(m), vec3(s)).x);
    else if (mode == 5)
        result = layerWithCoverage(stroke, layerColorBurn(s, m));
    else if (mode == 6)
        result = layerWithCoverage(stroke, layerVividLight(s, m));
    else if (mode == 7)
        result = layerWithCoverage(stroke, s * mix(w, 1.0, m));
    else if (mode == 8)
        result = layerWithCoverage(stroke, s * mix(1.0, w, m));
    else if (mode == 9)
        result = layerWithCoverage(stroke, s * layerPinLight(w, m));
    else if (mode == 10)
        result = vec4(stroke.rgb * mix(vec3(1.0), unpremultiply(mask), m) * m, s * m);
    else if (mode == 11)
        result = vec4(stroke.rgb * mix(vec3(1.0), unpremultiply(mask), m), s);
    else
        return stroke;
    return mix(result, stroke, clamp(level, 0.0, 1.0));
}

// The mask colour (colour unit after the mode parameters): alpha -2 when the
// layer has no mask bound, -1 when a mask is bound but no colour was sampled
// (paint everywhere), else the colour of the region the stroke began in:
// paint only where the mask holds that colour.
bool layerHasMask(vec4 maskColor)
{
    return maskColor.a > -1.5;
}

float layerMaskWeight(vec4 maskSample, vec4 maskColor)
{
    if (maskColor.a < 0.0)
        return 1.0;
    vec4 d = abs(maskSample - maskColor);
    return max(max(d.r, d.g), max(d.b, d.a)) <= 2.0 / 255.0 ? 1.0 : 0.0;
}

// Auxiliary layers cover only part of the layer; outside it they add nothing.
vec4 layerAuxiliarySample(sampler2D auxiliaryTexture, vec2 coord)
{
    if (coord.x < 0.0 || coord.y < 0.0 || coord.x > 1.0 || coord.y > 1.0)
        return vec4(0.0);
    return texture2D(auxiliaryTexture, coord);
}

vec4 layerCombineAuxiliary(vec4 c, vec4 auxiliary, int mode)
{
    if (mode == 25)
        return max(c, auxiliary);
    return auxiliary + c * (1.0 - auxiliary.a);
}
