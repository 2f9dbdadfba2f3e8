/*
 * Converts between RGB and HSB and ranks colours for palettes. The ranking first turns each colour
 * into whole-number keys by way of the HSB conversion, then compares the keys one after another.
 * Both conversions share the same hue wrapping and the same limiting, so odd input is tamed before
 * any arithmetic depends on it.
 */
#include "panels/color-layers/ColorSpaceRGBA.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp01(double value)
{
    if (!(value > 0.0)) // NaN reads as 0
        return 0.0;
    return value < 1.0 ? value : 1.0;
}

struct OrderKeys {
    long hueKey;
    long saturationPercent;
    long brightnessPercent;
    bool gray;
};

OrderKeys KeysOf(kit::Color color)
{
    ColorSpaceRGBA_HSBComponents hsb = ColorSpaceRGBA_HSB(color);
    OrderKeys keys;
    // Pure red gives -4 and wraps to 356; a hue of 359.9 degrees also rounds to 356, so reds on
    // both sides of the zero point stay together. A hue of 4 degrees gives key 0 and sorts first.
    keys.hueKey = std::lround(hsb.hue * 360.0 - 4.0);
    if (keys.hueKey < 0)
        keys.hueKey += 360;
    keys.saturationPercent = std::lround(hsb.saturation * 100.0);
    keys.brightnessPercent = std::lround(hsb.brightness * 100.0);
    // The limits apply to the rounded percentages: a saturation of 9.6 % becomes 10 and still
    // counts as chromatic.
    keys.gray = keys.saturationPercent < 10 || keys.brightnessPercent < 15;
    return keys;
}

int Order(long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

kit::Color ColorSpaceRGBA_ColorWithComponents(double red, double green, double blue, double alpha)
{
    return kit::Color_MakeSRGB(red, green, blue, alpha);
}

kit::Color ColorSpaceRGBA_ColorWithWhite(double white, double alpha) { return kit::Color_MakeWhite(white, alpha); }

double ColorSpaceRGBA_WrapHue(double hue)
{
    if (!std::isfinite(hue))
        return 0.0;
    double wrapped = hue - std::floor(hue);
    // For -1e-20 the floor is -1 and the subtraction rounds to exactly 1.0, which would break the
    // range below 1.
    return wrapped < 1.0 ? wrapped : 0.0; // floor of values just below an integer
}

kit::Color ColorSpaceRGBA_ColorWithSRGBHue(double hue, double saturation, double brightness, double alpha)
{
    double h = ColorSpaceRGBA_WrapHue(hue) * 6.0;
    double s = Clamp01(saturation);
    double v = Clamp01(brightness);
    // The sector picks which channel is largest and `f` is the position inside it. Hue 0.25 at
    // full saturation and brightness gives h = 1.5, sector 1, f = 0.5, p = 0 and q = 0.5, so the
    // colour is (0.5, 1, 0).
    int sector = static_cast<int>(std::floor(h)) % 6;
    double f = h - std::floor(h);
    double p = v * (1.0 - s);
    double q = v * (1.0 - s * f);
    double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0:
        return kit::Color_MakeSRGB(v, t, p, alpha);
    case 1:
        return kit::Color_MakeSRGB(q, v, p, alpha);
    case 2:
        return kit::Color_MakeSRGB(p, v, t, alpha);
    case 3:
        return kit::Color_MakeSRGB(p, q, v, alpha);
    case 4:
        return kit::Color_MakeSRGB(t, p, v, alpha);
    default:
        return kit::Color_MakeSRGB(v, p, q, alpha);
    }
}

ColorSpaceRGBA_HSBComponents ColorSpaceRGBA_HSB(kit::Color color)
{
    double r = Clamp01(color.red), g = Clamp01(color.green), b = Clamp01(color.blue);
    double largest = std::max({r, g, b});
    double smallest = std::min({r, g, b});
    double range = largest - smallest;
    ColorSpaceRGBA_HSBComponents hsb;
    hsb.alpha = color.alpha;
    hsb.brightness = largest;
    hsb.saturation = largest > 0.0 ? range / largest : 0.0;
    if (range > 0.0) {
        double sixths;
        // Ties may take either branch: yellow gives 1 through red and 2 - 1 = 1 through green.
        // Magenta gives -1 through red, which wraps from -1/6 to 5/6.
        if (largest == r)
            sixths = (g - b) / range;
        else if (largest == g)
            sixths = 2.0 + (b - r) / range;
        else
            sixths = 4.0 + (r - g) / range;
        hsb.hue = ColorSpaceRGBA_WrapHue(sixths / 6.0);
    }
    return hsb;
}

// Alpha takes no part, and colours whose keys round alike answer 0, so a 0 does not mean that the
// colours are equal.
int ColorSpaceRGBA_Compare(kit::Color a, kit::Color b)
{
    OrderKeys ka = KeysOf(a);
    OrderKeys kb = KeysOf(b);
    if (ka.gray != kb.gray)
        return ka.gray ? 1 : -1;
    int order;
    if (!ka.gray) {
        if ((order = Order(ka.hueKey, kb.hueKey)) != 0)
            return order;
        if ((order = Order(ka.brightnessPercent, kb.brightnessPercent)) != 0)
            return order;
        return Order(ka.saturationPercent, kb.saturationPercent);
    }
    // The arguments are swapped to reverse the direction: for greys of 80 and 20 percent,
    // Order(20, 80) is -1 and the brighter `a` comes first.
    if ((order = Order(kb.brightnessPercent, ka.brightnessPercent)) != 0) // brighter first
        return order;
    if ((order = Order(ka.hueKey, kb.hueKey)) != 0)
        return order;
    return Order(ka.saturationPercent, kb.saturationPercent);
}
