/*
 * Computes on the CPU the pixel that layer drawing should give, through functions that share no
 * state. A caller may first run the stroke through ApplyGrain and ApplyAlphaMode, then hand it to
 * Composite. Composite divides the alpha out of both pixels, lets BlendColor mix the plain colours
 * and weights the result by the two alphas. The helpers ahead of BlendColor hold the formulas, and
 * several of them serve for coverage as well as for colour.
 */
#include "LayerBlendReference.h"

#include <algorithm>
#include <cmath>

namespace LayerBlendReference {
namespace {

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Zero alpha gives black instead of a division by zero; the clamp catches colours larger than
// their alpha.
Rgb Unpremultiply(const Rgba& c)
{
    if (c[3] <= 0.0f)
        return {0.0f, 0.0f, 0.0f};
    return {Clamp01(c[0] / c[3]), Clamp01(c[1] / c[3]), Clamp01(c[2] / c[3])};
}

float ColorBurn(float b, float s)
{
    // The backdrop is tested first, so b = 1 with s = 0 gives 1, not 0. The second test keeps the
    // division off zero.
    if (b >= 1.0f)
        return 1.0f;
    if (s <= 0.0f)
        return 0.0f;
    return 1.0f - std::min(1.0f, (1.0f - b) / s);
}

float ColorDodge(float b, float s)
{
    if (b <= 0.0f)
        return 0.0f;
    if (s >= 1.0f)
        return 1.0f;
    return std::min(1.0f, b / (1.0f - s));
}

float HardLight(float b, float s)
{
    if (s <= 0.5f)
        return b * 2.0f * s;
    float t = 2.0f * s - 1.0f;
    return b + t - b * t;
}

float SoftLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1.0f - 2.0f * s) * b * (1.0f - b);
    // The two curves meet at b = 0.25: ((4 - 12) * 0.25 + 4) * 0.25 = 0.5 = sqrt(0.25).
    float d = b <= 0.25f ? ((16.0f * b - 12.0f) * b + 4.0f) * b : std::sqrt(b);
    return b + (2.0f * s - 1.0f) * (d - b);
}

float VividLight(float b, float s)
{
    // Burning with 1 and dodging with 0 both return b, so the halves join at s = 0.5 without a
    // step.
    if (s <= 0.5f)
        return ColorBurn(b, 2.0f * s);
    return ColorDodge(b, 2.0f * s - 1.0f);
}

float PinLight(float b, float s)
{
    if (s <= 0.5f)
        return std::min(b, 2.0f * s);
    return std::max(b, 2.0f * s - 1.0f);
}

float HardMix(float b, float s)
{
    return b + s >= 1.0f ? 1.0f : 0.0f;
}

float Lum(const Rgb& c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

float Min3(const Rgb& c)
{
    return std::min(std::min(c[0], c[1]), c[2]);
}

float Max3(const Rgb& c)
{
    return std::max(std::max(c[0], c[1]), c[2]);
}

Rgb ClipColor(Rgb c)
{
    // All three are measured before either loop changes c. For (1.2, 0.5, 0.5), l is 0.71 and the
    // second loop pulls the channels towards it, to about (1, 0.586, 0.586), which still has
    // luminosity 0.71.
    float l = Lum(c);
    float n = Min3(c);
    float x = Max3(c);
    if (n < 0.0f)
        for (float& v : c)
            v = l > n ? l + (v - l) * l / (l - n) : 0.0f;
    if (x > 1.0f)
        for (float& v : c)
            v = x > l ? l + (v - l) * (1.0f - l) / (x - l) : 1.0f;
    return c;
}

Rgb SetLum(Rgb c, float l)
{
    float d = l - Lum(c);
    for (float& v : c)
        v += d;
    return ClipColor(c);
}

float Sat(const Rgb& c)
{
    return Max3(c) - Min3(c);
}

Rgb SetSat(const Rgb& c, float s)
{
    float n = Min3(c);
    float x = Max3(c);
    // A grey has no spread to stretch, and x - n would divide by zero.
    if (!(x > n))
        return {0.0f, 0.0f, 0.0f};
    Rgb r;
    for (int i = 0; i < 3; i++)
        r[i] = (c[i] - n) * s / (x - n);
    return r;
}

template <typename F>
Rgb PerChannel(const Rgb& b, const Rgb& s, F f)
{
    return {f(b[0], s[0]), f(b[1], s[1]), f(b[2], s[2])};
}

Rgba WithCoverage(const Rgba& c, float a)
{
    // A clear pixel has no colour to scale, so it stays clear even when a is above 0. Otherwise
    // all four components take one factor, which leaves the plain colour as it was.
    if (c[3] <= 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    float k = a / c[3];
    return {c[0] * k, c[1] * k, c[2] * k, c[3] * k};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    Rgba r;
    for (int i = 0; i < 4; i++)
        r[i] = a[i] * (1.0f - t) + b[i] * t;
    return r;
}

float MixF(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

}  // namespace

Rgb BlendColor(int mode, const Rgb& b, const Rgb& s)
{
    switch (mode) {
    case 1:
    case 5:
        return PerChannel(b, s, [](float x, float y) { return x * y; });
    case 2:
        return PerChannel(b, s, [](float x, float y) { return x + y - x * y; });
    case 3:
        return PerChannel(b, s, [](float x, float y) { return std::max(x, y); });
    case 4:
        return PerChannel(b, s, [](float x, float y) { return std::min(x, y); });
    case 7:
        return PerChannel(b, s, ColorBurn);
    case 8:
        return PerChannel(b, s, [](float x, float y) { return std::max(x + y - 1.0f, 0.0f); });
    case 9:
        return PerChannel(b, s, ColorDodge);
    case 10:
        return PerChannel(b, s, [](float x, float y) { return std::min(x + y, 1.0f); });
    case 11:
        // Hard light with its arguments swapped: here the backdrop, not the source, picks the
        // branch.
        return PerChannel(b, s, [](float x, float y) { return HardLight(y, x); });
    case 12:
        return PerChannel(b, s, SoftLight);
    case 13:
        return PerChannel(b, s, HardLight);
    case 14:
        return PerChannel(b, s, VividLight);
    case 15:
        return PerChannel(b, s, [](float x, float y) { return Clamp01(x + 2.0f * y - 1.0f); });
    case 16:
        return PerChannel(b, s, PinLight);
    case 17:
        return PerChannel(b, s, HardMix);
    case 18:
        return PerChannel(b, s, [](float x, float y) { return std::fabs(x - y); });
    case 19:
        return PerChannel(b, s, [](float x, float y) { return x + y - 2.0f * x * y; });
    case 20:
        // Modes 20 to 23 treat the colour as a whole. SetSat has to come before SetLum, because
        // stretching the channels changes the luminosity.
        return SetLum(SetSat(s, Sat(b)), Lum(b));
    case 21:
        return SetLum(SetSat(b, Sat(s)), Lum(b));
    case 22:
        return SetLum(s, Lum(b));
    case 23:
        return SetLum(b, Lum(s));
    default:
        return s;
    }
}

Rgba Composite(int mode, const Rgba& backdrop, const Rgba& source, bool alphaLocked)
{
    Rgb cb = Unpremultiply(backdrop);
    Rgb blended = BlendColor(mode, cb, Unpremultiply(source));
    float as = source[3];
    float ab = backdrop[3];
    Rgba out;
    if (alphaLocked) {
        for (int i = 0; i < 3; i++)
            out[i] = ab * MixF(cb[i], blended[i], as);
        out[3] = ab;
        return out;
    }
    // Mode 1 with red 120 of alpha 160 under red 40 of alpha 128: 40 * 0.373 + 120 * 0.498 + 80.3
    // * 0.234 = 93.5 in bytes.
    for (int i = 0; i < 3; i++)
        out[i] = source[i] * (1.0f - ab) + backdrop[i] * (1.0f - as) + as * ab * blended[i];
    out[3] = as + ab - as * ab;
    return out;
}

Rgba ApplyAlphaMode(const Rgba& stroke, const Rgba& mask, int mode, float level,
                    float wetOpacity, bool wet)
{
    float s = stroke[3];
    float m = mask[3];
    float w = wet ? wetOpacity : 1.0f;
    Rgba result;
    switch (mode) {
    case 1: result = WithCoverage(stroke, s >= 0.5f ? 1.0f : 0.0f); break;
    case 2: result = WithCoverage(stroke, s * m); break;
    case 3: result = WithCoverage(stroke, s > 0.0f && s + m >= 1.0f ? 1.0f : 0.0f); break;
    // Argument order matters in modes 4 to 6: the stroke's alpha picks the branch in mode 4, the
    // mask's alpha is the blend value in modes 5 and 6.
    case 4: result = WithCoverage(stroke, HardLight(m, s)); break;
    case 5: result = WithCoverage(stroke, ColorBurn(s, m)); break;
    case 6: result = WithCoverage(stroke, VividLight(s, m)); break;
    case 7: result = WithCoverage(stroke, s * MixF(w, 1.0f, m)); break;
    case 8: result = WithCoverage(stroke, s * MixF(1.0f, w, m)); break;
    case 9: result = WithCoverage(stroke, s * PinLight(w, m)); break;
    case 10:
    case 11: {
        Rgb cm = Unpremultiply(mask);
        float k = mode == 10 ? m : 1.0f;
        for (int i = 0; i < 3; i++)
            result[i] = stroke[i] * MixF(1.0f, cm[i], m) * k;
        result[3] = s * k;
        break;
    }
    default:
        return stroke;
    }
    // The level fades the effect out: 0 is the full alpha mode, 1 the untouched stroke.
    return Mix(result, stroke, Clamp01(level));
}

Rgba ApplyGrain(const Rgba& paint, const Rgba& grain, int mode, int format, float factor,
                float inverseGamma)
{
    if (factor <= 0.0f)
        return paint;
    if (format == 0 || mode == 0) {
        Rgb g = Unpremultiply(grain);
        float pattern = format == 0 ? grain[3] : 0.299f * g[0] + 0.587f * g[1] + 0.114f * g[2];
        pattern = std::pow(std::max(pattern, 0.0f), inverseGamma);
        // A pattern of 0.5 with inverse gamma 2 becomes 0.25; with factor 0.7, k is 0.3 + 0.175 =
        // 0.475. Alpha is scaled too, unlike in the modes further down.
        float k = MixF(1.0f, pattern, factor);
        return {paint[0] * k, paint[1] * k, paint[2] * k, paint[3] * k};
    }
    Rgb source = Unpremultiply(grain);
    for (float& v : source)
        v = std::pow(std::max(v, 0.0f), inverseGamma);
    Rgb backdrop = Unpremultiply(paint);
    Rgb blended = backdrop;
    switch (mode) {
    // Modes 1 and 2 differ only in which side picks the hard light branch: the paint in mode 1,
    // the grain in mode 2.
    case 1: blended = PerChannel(source, backdrop, HardLight); break;
    case 2: blended = PerChannel(backdrop, source, HardLight); break;
    case 3: blended = PerChannel(backdrop, source, SoftLight); break;
    case 4:
        blended = PerChannel(backdrop, source, [](float b, float s) {
            return (1.0f - 2.0f * s) * b * b + 2.0f * s * b;
        });
        break;
    case 5: blended = PerChannel(backdrop, source, [](float b, float s) { return b * s; }); break;
    default: break;
    }
    Rgba out;
    for (int i = 0; i < 3; i++)
        out[i] = MixF(backdrop[i], blended[i], factor) * paint[3];
    out[3] = paint[3];
    return out;
}

float MaskWeight(const Rgba& maskSample, const Rgba& maskColor)
{
    // A negative alpha cannot come from a sampled pixel, so it marks that no mask colour was set.
    if (maskColor[3] < 0.0f)
        return 1.0f;
    float d = 0.0f;
    for (int i = 0; i < 4; i++)
        d = std::max(d, std::fabs(maskSample[i] - maskColor[i]));
    return d <= 2.0f / 255.0f ? 1.0f : 0.0f;
}

Rgba CombineAuxiliary(const Rgba& c, const Rgba& a, int mode)
{
    Rgba r;
    for (int i = 0; i < 4; i++)
        r[i] = mode == 25 ? std::max(c[i], a[i]) : a[i] + c[i] * (1.0f - a[3]);
    return r;
}

Rgba FromBytes(const unsigned char* bytes)
{
    return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

std::array<int, 4> ToBytes(const Rgba& c)
{
    std::array<int, 4> r;
    for (int i = 0; i < 4; i++)
        r[i] = static_cast<int>(std::lround(Clamp01(c[i]) * 255.0f));
    return r;
}

// In mode 9 with s = 1, b = 0 gives 0 but the smallest positive b gives 1.
bool IsDiscontinuous(int mode)
{
    // Hard mix jumps at b + s = 1; the burns and dodges jump at their ends.
    return mode == 17 || mode == 7 || mode == 9 || mode == 14;
}

}  // namespace LayerBlendReference
