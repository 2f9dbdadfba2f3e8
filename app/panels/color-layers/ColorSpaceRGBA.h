// ColorSpaceRGBA: the colour helpers every colour panel shares: colours made
// from components or from hue, saturation and brightness, the HSB
// components of a colour, and the palette order.
//
// The kit draws in sRGB only (kit/Color.h), so every colour here is sRGB
// and the constructors take no colour space: components are kept as given.
// HSB is the standard hexcone model (also called HSV): brightness is the
// largest of red, green and blue, saturation (largest - smallest) / largest
// (0 for black), hue a fraction of a turn from red (0 for greys).
//
// Palette order (ColorSpaceRGBA_Compare): chromatic colours first, by hue
// key (the hue in whole degrees minus 4, wrapped into 0..359, so reds of
// 3.5 degrees or less sort last), then brightness, then saturation; then the
// greys (saturation under 10 % or brightness under 15 %), brightest first,
// then by hue key and saturation. Percentages and keys are rounded half away
// from zero. Pure functions, any thread.
#pragma once

#include "kit/Color.h"

struct ColorSpaceRGBA_HSBComponents {
    double hue = 0.0;        // 0 <= hue < 1
    double saturation = 0.0; // 0..1
    double brightness = 0.0; // 0..1
    double alpha = 1.0;
};

kit::Color ColorSpaceRGBA_ColorWithComponents(double red, double green, double blue, double alpha);
// White, white, white, alpha.
kit::Color ColorSpaceRGBA_ColorWithWhite(double white, double alpha);
// The hexcone conversion; a hue outside 0..1 is brought into it by whole
// turns, saturation and brightness are limited to 0..1.
kit::Color ColorSpaceRGBA_ColorWithSRGBHue(double hue, double saturation, double brightness, double alpha);
// Components are limited to 0..1 first, as drawing does.
ColorSpaceRGBA_HSBComponents ColorSpaceRGBA_HSB(kit::Color color);
// -1 when `a` comes first, 0 for the same place, +1 when `a` comes after.
int ColorSpaceRGBA_Compare(kit::Color a, kit::Color b);
// Brings a hue into 0 <= hue < 1 by whole turns.
double ColorSpaceRGBA_WrapHue(double hue);
