/*
 * Converts colours between RGB and HSL by way of chroma, the spread between the largest and
 * smallest channel. The clamp turns the NaN saturation that the forward conversion can yield into
 * a number the reverse conversion can use.
 */
#include "brushes/ColorHSL.h"

#include <algorithm>
#include <cmath>

void RGBToHSL(const float rgb[3], float hsl[3])
{
    float r = rgb[0], g = rgb[1], b = rgb[2];
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float c = max - min;
    float l = (max + min) / 2.0f;
    float h = 0.0f;
    // A smaller spread counts as grey and keeps hue 0, which also avoids dividing by a zero c.
    if (std::fabs(c) >= 0.00001f) {
        // fmod keeps the sign of its first operand: (1, 0, 0.5) gives -0.5 and so a hue of -30.
        if (std::fabs(max - r) < 0.00001f)
            h = 60.0f * std::fmod((g - b) / c, 6.0f);
        else if (std::fabs(max - g) < 0.00001f)
            h = 60.0f * ((b - r) / c + 2.0f);
        else
            h = 60.0f * ((r - g) / c + 4.0f);
    }
    hsl[0] = h;
    hsl[1] = c / (1.0f - std::fabs(2.0f * l - 1.0f));
    hsl[2] = l;
}

void HSLToRGB(const float hsl[3], float rgb[3])
{
    float h = hsl[0], s = hsl[1], l = hsl[2];
    float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
    // Hue 60 with s = 1 and l = 0.5 gives c = 1, x = 1 and m = 0, hence yellow (1, 1, 0).
    float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    float m = l - c / 2.0f;
    float r = 0, g = 0, b = 0;
    if (h >= 0 && h < 60)
        r = c, g = x;
    else if (h >= 60 && h < 120)
        r = x, g = c;
    else if (h >= 120 && h < 180)
        g = c, b = x;
    else if (h >= 180 && h < 240)
        g = x, b = c;
    else if (h >= 240 && h < 300)
        r = x, b = c;
    else if (h >= 300 && h < 360)
        r = c, b = x;
    rgb[0] = r + m;
    rgb[1] = g + m;
    rgb[2] = b + m;
}

float ColorHSL_ClampUnit(float s)
{
    // Comparisons with NaN are false, so the clamp alone would let it through.
    if (std::isnan(s))
        return 0.0f;
    return std::clamp(s, 0.0f, 1.0f);
}
