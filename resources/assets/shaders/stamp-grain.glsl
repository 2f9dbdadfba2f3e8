// The grain of a stamp: how a grain pattern shapes the coverage of a tip.
//
// The tip is alpha coverage a (0..1). The grain sample gives a pattern g:
// its alpha for an alpha-only grain, its luminance for a colour grain,
// inverted on request, raised to 1 / gamma and passed through the levels
// (values up to `clip` give 0, the rest spread over 0..1 and raised to
// `levelGamma`). The mode combines a and g like the layer blend modes
// combine colours (0 darken, 1 multiply, 2 colour burn, 3 linear burn,
// 4 lighten, 5 screen, 6 colour dodge, 7 linear dodge, 8 overlay, 9 soft
// light, 10 hard light, 11 vivid light, 12 linear light, 13 pin light,
// 14 difference, 15 exclusion, 16 hard mix); the height modes (17 to 20)
// treat g as the paper's relief, which the tip reaches deeper the more it
// covers, scaled by the height factor. Other modes leave the tip alone.
// The result is mixed into a by `strength` (0 leaves a unchanged).
#include "blend.glsl"

float stampGrainPattern(vec4 grain, bool hasColor, bool inverted, float gamma, float clip, float levelGamma)
{
    float g = hasColor ? dot(unpremultiply(grain), vec3(0.299, 0.587, 0.114)) : grain.a;
    if (inverted)
        g = 1.0 - g;
    g = pow(clamp(g, 0.0, 1.0), 1.0 / max(gamma, 0.001));
    g = clamp((g - clip) / max(1.0 - clip, 0.001), 0.0, 1.0);
    return pow(g, max(levelGamma, 0.001));
}

float stampBurn(float a, float g)
{
    return g <= 0.0 ? 0.0 : clamp(1.0 - (1.0 - a) / g, 0.0, 1.0);
}

float stampDodge(float a, float g)
{
    return g >= 1.0 ? 1.0 : clamp(a / (1.0 - g), 0.0, 1.0);
}

float stampGrainMode(float a, float g, int mode, float height)
{
    if (mode == 0)
        return min(a, g);
    if (mode == 1)
        return a * g;
    if (mode == 2)
        return stampBurn(a, g);
    if (mode == 3)
        return clamp(a + g - 1.0, 0.0, 1.0);
    if (mode == 4)
        return max(a, g);
    if (mode == 5)
        return blendScreen(vec3(a), vec3(g)).x;
    if (mode == 6)
        return stampDodge(a, g);
    if (mode == 7)
        return clamp(a + g, 0.0, 1.0);
    if (mode == 8)
        return blendOverlay(vec3(a), vec3(g)).x;
    if (mode == 9)
        return blendSoftLight(vec3(a), vec3(g)).x;
    if (mode == 10)
        return blendHardLight(vec3(a), vec3(g)).x;
    if (mode == 11)
        return g < 0.5 ? stampBurn(a, 2.0 * g) : stampDodge(a, 2.0 * g - 1.0);
    if (mode == 12)
        return clamp(a + 2.0 * g - 1.0, 0.0, 1.0);
    if (mode == 13)
        return g < 0.5 ? min(a, 2.0 * g) : max(a, 2.0 * g - 1.0);
    if (mode == 14)
        return abs(a - g);
    if (mode == 15)
        return a + g - 2.0 * a * g;
    if (mode == 16)
        return a + g >= 1.0 ? 1.0 : 0.0;
    if (mode >= 17 && mode <= 20) {
        // Relief: the tip presses down to depth a; paper above 1 - a is hit.
        float reached = clamp((g - (1.0 - a)) * (1.0 + max(height, 0.0)), 0.0, 1.0);
        if (mode == 18)
            return reached * a;
        if (mode == 19)
            return reached * g;
        if (mode == 20)
            return clamp(a - (1.0 - g) * max(height, 0.0), 0.0, 1.0);
        return reached;
    }
    return a;
}

// color: (blend factor, mode, has colour, inverted); color1: (0, gamma,
// height factor, mode factor); color2: (level clip, level gamma, 0, 0);
// blend: the vertex's blend factor.
float stampCoverage(float tip, vec4 grain, vec4 color, vec4 color1, vec4 color2, float blend)
{
    float strength = clamp(blend * color1.w, 0.0, 1.0);
    if (strength <= 0.0)
        return tip;
    float g = stampGrainPattern(grain, color.z > 0.5, color.w > 0.5, color1.y, color2.x, color2.y);
    int mode = int(color.y + 0.5);
    return mix(tip, stampGrainMode(tip, g, mode, color1.z), strength);
}
