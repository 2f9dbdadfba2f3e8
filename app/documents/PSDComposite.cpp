/*
 * Composites an RGBA bitmap onto an RGBA canvas with a chosen blend operation.
 * PSDComposite_DrawBitmap clips the bitmap to the canvas, divides alpha out of both pixels, has
 * PSDComposite_Blend mix the colours and then weights the result by coverage. Most operations
 * treat each channel alone through Separable, while hue, saturation, colour and luminosity need
 * all three channels together. In the helpers `cb` is the canvas colour and `cs` the bitmap's,
 * both in 0..1.
 */
#include "documents/PSDComposite.h"

#include <algorithm>
#include <cmath>

namespace {

float HardLight(float cb, float cs)
{
    if (cs <= 0.5f)
        return cb * 2.0f * cs;
    // The upper half of `cs` is stretched to 0..1 and screened: 0.75 becomes 0.5, which over a
    // `cb` of 0.5 gives 0.75.
    float s = 2.0f * cs - 1.0f;
    return cb + s - cb * s;
}

float SoftLight(float cb, float cs)
{
    if (cs <= 0.5f)
        return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
    float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
    return cb + (2.0f * cs - 1.0f) * (d - cb);
}

float ColorDodge(float cb, float cs)
{
    // Tested before `cs`, so black stays black even under a full source; the next test keeps the
    // divisor above zero.
    if (cb == 0.0f)
        return 0.0f;
    if (cs >= 1.0f)
        return 1.0f;
    return std::min(1.0f, cb / (1.0f - cs));
}

float ColorBurn(float cb, float cs)
{
    // Mirrors ColorDodge: white stays white whatever the source, and a zero source is handled
    // before the division.
    if (cb >= 1.0f)
        return 1.0f;
    if (cs <= 0.0f)
        return 0.0f;
    return 1.0f - std::min(1.0f, (1.0f - cb) / cs);
}

float Separable(PSDBlendOperation operation, float cb, float cs)
{
    switch (operation) {
    case PSDBlendMultiply: return cb * cs;
    case PSDBlendScreen: return cb + cs - cb * cs;
    // Overlay is hard light with the arguments swapped, so the canvas colour decides between
    // multiply and screen.
    case PSDBlendOverlay: return HardLight(cs, cb);
    case PSDBlendDarken: return std::min(cb, cs);
    case PSDBlendLighten: return std::max(cb, cs);
    case PSDBlendColorDodge: return ColorDodge(cb, cs);
    case PSDBlendColorBurn: return ColorBurn(cb, cs);
    case PSDBlendSoftLight: return SoftLight(cb, cs);
    case PSDBlendHardLight: return HardLight(cb, cs);
    case PSDBlendDifference: return std::fabs(cb - cs);
    case PSDBlendExclusion: return cb + cs - 2.0f * cb * cs;
    default: return cs;
    }
}

float Lum(const float c[3]) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

void ClipColor(float c[3])
{
    // Luminosity and extremes are taken once, before the loop alters any channel. Out-of-range
    // channels are pulled towards `l`, which keeps the luminosity: with `l` 0.5 and `x` 1.25, the
    // top channel becomes 0.5 + 0.75 * 0.5 / 0.75 = 1.
    float l = Lum(c);
    float n = std::min({c[0], c[1], c[2]});
    float x = std::max({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) {
        if (n < 0.0f && l - n > 0.0f)
            c[i] = l + (c[i] - l) * l / (l - n);
        if (x > 1.0f && x - l > 0.0f)
            c[i] = l + (c[i] - l) * (1.0f - l) / (x - l);
    }
}

void SetLum(const float c[3], float l, float out[3])
{
    // The weights in Lum add up to 1, so shifting all channels by `d` moves the luminosity by
    // exactly `d`; ClipColor then handles overshoot.
    float d = l - Lum(c);
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] + d;
    ClipColor(out);
}

float Sat(const float c[3]) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

void SetSat(const float c[3], float s, float out[3])
{
    // Sorts channel indices, not values, so each result returns to its own channel. For (0.2, 0.6,
    // 1.0) and `s` 0.4 the result is (0, 0.2, 0.4). A grey has no spread to divide by and becomes
    // all zero.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return c[a] < c[b]; });
    int lo = order[0], mid = order[1], hi = order[2];
    if (c[hi] > c[lo]) {
        out[mid] = (c[mid] - c[lo]) * s / (c[hi] - c[lo]);
        out[hi] = s;
    } else {
        out[mid] = 0.0f;
        out[hi] = 0.0f;
    }
    out[lo] = 0.0f;
}

uint8_t ToByte(float value)
{
    float v = value * 255.0f + 0.5f;
    // Written as a negation so that NaN also gives 0 and never reaches the cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return uint8_t(v);
}

} // namespace

void PSDComposite_Blend(PSDBlendOperation operation, const float cb[3], const float cs[3], float result[3])
{
    float temp[3];
    switch (operation) {
    case PSDBlendHue:
        SetSat(cs, Sat(cb), temp);
        SetLum(temp, Lum(cb), result);
        return;
    case PSDBlendSaturation:
        SetSat(cb, Sat(cs), temp);
        SetLum(temp, Lum(cb), result);
        return;
    case PSDBlendColor:
        SetLum(cs, Lum(cb), result);
        return;
    case PSDBlendLuminosity:
        SetLum(cb, Lum(cs), result);
        return;
    default:
        for (int i = 0; i < 3; ++i)
            result[i] = Separable(operation, cb[i], cs[i]);
        return;
    }
}

void PSDComposite_DrawBitmap(uint8_t* canvas, int64_t canvas_width, int64_t canvas_height, const PSDBitmap& bitmap,
                             int64_t x, int64_t y, float opacity, PSDBlendOperation operation)
{
    if (!canvas || !bitmap.pixels)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    // Limits are in bitmap rows: `y` of -3 starts at row 3, and `y` of 8 on a canvas 10 high stops
    // before row 2. A bitmap wholly outside gives an empty range.
    const int64_t first_row = std::max<int64_t>(0, -y), last_row = std::min(bitmap.height, canvas_height - y);
    const int64_t first_column = std::max<int64_t>(0, -x), last_column = std::min(bitmap.width, canvas_width - x);
    for (int64_t r = first_row; r < last_row; ++r) {
        const uint8_t* source = bitmap.pixels + size_t(r) * bitmap.stride;
        uint8_t* target = canvas + size_t((y + r) * canvas_width) * 4;
        for (int64_t c = first_column; c < last_column; ++c) {
            const uint8_t* s = source + c * 4;
            uint8_t* d = target + (x + c) * 4;
            float as = s[3] / 255.0f * opacity;
            // A pixel that contributes nothing is skipped, which leaves the canvas bytes exactly
            // as they were instead of rounding them again.
            if (as <= 0.0f)
                continue;
            float ab = d[3] / 255.0f;
            float cs[3], cb[3], blended[3];
            for (int i = 0; i < 3; ++i) {
                // Straight colours for the blend function; premultiplied for the mix.
                cs[i] = s[3] ? std::min(1.0f, s[i] / float(s[3])) : 0.0f;
                cb[i] = d[3] ? std::min(1.0f, d[i] / float(d[3])) : 0.0f;
            }
            PSDComposite_Blend(operation, cb, cs, blended);
            for (int i = 0; i < 3; ++i) {
                // The terms are source alone, canvas alone and their overlap; only the overlap
                // uses the blended colour. With both alphas at 1 just `blended` remains. The sum
                // is already premultiplied, as the canvas stores it.
                float value = as * (1.0f - ab) * cs[i] + ab * (1.0f - as) * cb[i] + as * ab * blended[i];
                d[i] = ToByte(value);
            }
            // Coverage of the two together: 0.5 over 0.5 gives 0.75.
            d[3] = ToByte(as + ab - as * ab);
        }
    }
}
