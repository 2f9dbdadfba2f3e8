// Separable blend functions of a backdrop b and a source s, on
// un-premultiplied colours in 0..1, as the usual compositing formulas give
// them.

vec3 unpremultiply(vec4 c)
{
    return c.a > 0.0 ? clamp(c.rgb / c.a, 0.0, 1.0) : vec3(0.0);
}

vec3 blendMultiply(vec3 b, vec3 s)
{
    return b * s;
}

vec3 blendScreen(vec3 b, vec3 s)
{
    return b + s - b * s;
}

vec3 blendHardLight(vec3 b, vec3 s)
{
    return mix(blendMultiply(b, 2.0 * s), blendScreen(b, 2.0 * s - 1.0), step(0.5, s));
}

vec3 blendOverlay(vec3 b, vec3 s)
{
    return blendHardLight(s, b);
}

vec3 blendSoftLight(vec3 b, vec3 s)
{
    vec3 d = mix(((16.0 * b - 12.0) * b + 4.0) * b, sqrt(b), step(0.25, b));
    vec3 darker = b - (1.0 - 2.0 * s) * b * (1.0 - b);
    vec3 lighter = b + (2.0 * s - 1.0) * (d - b);
    return mix(darker, lighter, step(0.5, s));
}

// The older soft light without the square root: (1 - 2s) b^2 + 2 s b.
vec3 blendSoftLightLegacy(vec3 b, vec3 s)
{
    return (1.0 - 2.0 * s) * b * b + 2.0 * s * b;
}
