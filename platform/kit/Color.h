// Color: an opaque-or-not colour in the sRGB colour space, components 0..1.
//
// The kit draws only in sRGB, so every colour it takes is already sRGB; a
// grey is a colour with three equal components. Components outside 0..1 are
// clamped when the colour is used for drawing.
#pragma once

#include <QColor>

namespace kit {

struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

inline Color Color_MakeSRGB(double red, double green, double blue, double alpha = 1.0)
{
    return Color{red, green, blue, alpha};
}
inline Color Color_MakeWhite(double white, double alpha = 1.0) { return Color{white, white, white, alpha}; }
inline Color Color_Clear() { return Color{0.0, 0.0, 0.0, 0.0}; }
bool Color_Equal(Color a, Color b);
// The toolkit's colour, in sRGB.
QColor Color_ToQColor(Color color);
// A pixel read back (unpremultiplied 8-bit components).
Color Color_FromQColor(const QColor& color);

} // namespace kit
