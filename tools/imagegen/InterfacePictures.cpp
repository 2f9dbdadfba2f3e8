#include "imagegen/InterfacePictures.h"

#include <algorithm>
#include <cmath>

namespace {

// The diameter of size `index`'s disc as a share of the picture's side.
double TipDiameterShare(int index)
{
    const int clamped = std::clamp(index, 1, InterfacePictures_TipSizeCount);
    return 0.2 + 0.7 * (clamped - 1) / (InterfacePictures_TipSizeCount - 1);
}

// Coverage of a pixel by a disc (or a ring of `width` inside the disc's
// edge when width > 0), antialiased over one pixel.
double DiscCoverage(double distance, double radius, double width)
{
    double outside = std::clamp(radius - distance + 0.5, 0.0, 1.0);
    if (width <= 0.0)
        return outside;
    double inside = std::clamp(distance - (radius - width) + 0.5, 0.0, 1.0);
    return std::min(outside, inside);
}

void PaintDisc(Raster* raster, double share, double ringWidth, double grey)
{
    const double centre = raster->width / 2.0;
    const double radius = raster->width * share / 2.0;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            double coverage = DiscCoverage(distance, radius, ringWidth);
            for (int channel = 0; channel < 3; ++channel)
                Raster_At(*raster, x, y, channel) = Raster_Byte(grey);
            Raster_At(*raster, x, y, 3) = Raster_Byte(coverage);
        }
    }
}

} // namespace

void InterfacePictures_PaintTipOn(Raster* raster, int sizeIndex)
{
    PaintDisc(raster, TipDiameterShare(sizeIndex), 0.0, 0.0);
}

void InterfacePictures_PaintTipOff(Raster* raster, int sizeIndex)
{
    PaintDisc(raster, TipDiameterShare(sizeIndex), 2.0, 0.0);
}

void InterfacePictures_PaintImportResize(Raster* raster)
{
    const double side = raster->width;
    const double centre = side / 2.0;
    const double radius = side / 2.0 - 1.0;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double distance = std::hypot(px - centre, py - centre);
            const double disc = DiscCoverage(distance, radius, 0.0);
            const double rim = DiscCoverage(distance, radius, 2.0);
            // The double arrow along the diagonal from top left to bottom
            // right: a bar, with heads near both ends.
            const double along = ((px - centre) + (py - centre)) / std::sqrt(2.0);
            const double across = std::fabs((px - centre) - (py - centre)) / std::sqrt(2.0);
            const double reach = radius * 0.6;
            const double bar = std::fabs(along) < reach && across < 1.2 ? 1.0 : 0.0;
            const double head = std::fabs(along) < reach && across < (std::fabs(along) - reach * 0.45) * 0.9 ? 1.0 : 0.0;
            const double dark = std::max({rim, bar, head});
            const double grey = 1.0 - 0.8 * dark;
            for (int channel = 0; channel < 3; ++channel)
                Raster_At(*raster, x, y, channel) = Raster_Byte(grey);
            Raster_At(*raster, x, y, 3) = Raster_Byte(disc);
        }
    }
}
