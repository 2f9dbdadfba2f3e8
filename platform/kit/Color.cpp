/*
 * Compares colours and converts them to and from QColor, limiting components to 0..1 on the way
 * out only.
 */
#include "kit/Color.h"

#include <algorithm>

namespace kit {

bool Color_Equal(Color a, Color b)
{
    // Exact and unclamped: reds of 1.0 and 1.2 differ here, though they draw alike.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

QColor Color_ToQColor(Color c)
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(clamp(c.red)), static_cast<float>(clamp(c.green)),
                            static_cast<float>(clamp(c.blue)), static_cast<float>(clamp(c.alpha)));
}

Color Color_FromQColor(const QColor& color)
{
    return Color{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

} // namespace kit
