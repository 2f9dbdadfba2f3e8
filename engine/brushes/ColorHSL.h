// ColorHSL: RGB to HSL and back, for brush colour jitter.
//
// Hue in degrees, saturation and lightness 0 to 1, RGB 0 to 1. The forward
// conversion answers the raw formulas: a hue may come out negative (callers
// add 360 before their own fmod) and the saturation of pure black or white
// is 0/0, not a number; ColorHSL_Saturation gives the value stamping uses.
// A hue outside [0, 360) converts back to grey. Plain functions.
#pragma once

void RGBToHSL(const float rgb[3], float hsl[3]);
void HSLToRGB(const float hsl[3], float rgb[3]);
// s clamped to [0, 1], a saturation that is not a number becoming 0.
float ColorHSL_ClampUnit(float s);
