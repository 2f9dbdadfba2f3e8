/*
 * Converts distances along the band into turns of hue and wraps: 90 points right of centre adds
 * 0.1.
 */
#include "panels/color-layers/PenolithHueBand.h"

#include "panels/color-layers/ColorSpaceRGBA.h"

double PenolithHueBand_HueAtColumn(double hue, double i, double w)
{
    return ColorSpaceRGBA_WrapHue(hue + (i - w / 2.0) / PenolithHueBand_PointsPerTurn);
}

double PenolithHueBand_Moved(double hue, double points)
{
    return ColorSpaceRGBA_WrapHue(hue - points / PenolithHueBand_PointsPerTurn);
}
