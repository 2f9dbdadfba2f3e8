/*
 * Computes each tip's coverage pixel by pixel as a formula of position. Every painter hands Fill a
 * function that receives the pixel both as a point in -1..1 and as raw indices, and returns 0..1.
 * Outlines use the point, so they scale with the raster; textures use the indices, so their specks
 * keep their size in pixels. Each noise has its own seed, which keeps rims and textures from
 * sharing a pattern.
 */
#include "imagegen/Tips.h"

#include "imagegen/Noise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct TipPoint {
    double u, v; // -1..1 across the square, centre 0
    double r;    // distance from the centre in the same units
};

// Measures from pixel centres, so opposite columns mirror each other: at width 128, u runs from
// -0.992 to 0.992. Both axes divide by the width, hence the square raster.
TipPoint TipPointAt(const Raster& raster, int x, int y)
{
    double half = raster.width / 2.0;
    TipPoint p;
    p.u = (x + 0.5 - half) / half;
    p.v = (y + 0.5 - half) / half;
    p.r = std::sqrt(p.u * p.u + p.v * p.v);
    return p;
}

double Clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double Smooth(double t)
{
    t = Clamp01(t);
    return t * t * (3.0 - 2.0 * t);
}

// Rims are kept within a pixel or so at every size: the small mip levels a
// thin stroke samples must keep their core covered, not average it into
// grey.
template <typename Coverage> void Fill(Raster* raster, Coverage coverage)
{
    for (int y = 0; y < raster->height; ++y)
        for (int x = 0; x < raster->width; ++x)
            Raster_At(*raster, x, y, 0) = Raster_Byte(coverage(TipPointAt(*raster, x, y), x, y));
}

} // namespace

void Tips_PaintPencilGraphite(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    const double cells = raster->width / 4.0; // specks about 4 pixels wide
    Fill(raster, [&](const TipPoint& p, int x, int y) {
        double angle = std::atan2(p.v, p.u) / (2.0 * kPi) + 0.5; // 0..1 around
        double rim = 0.80 * (1.0 + 0.2 * (Noise_Value(angle * 8.0, 0.5, 8, 11u) - 0.5));
        double shape = Smooth((rim - p.r) / (0.14 + pixel));
        double speck = Noise_Fractal(x / 4.0, y / 4.0, static_cast<int>(cells), 3, 12u);
        // Specks at 0.22 or below give no grain, at 0.72 or above full grain; the 0.35 below keeps
        // the gaps grey instead of bare.
        double grain = Clamp01((speck - 0.22) / 0.5);
        double density = 1.0 - 0.3 * p.r * p.r;
        return shape * density * (0.35 + 0.65 * grain);
    });
}

void Tips_PaintInkRound(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    Fill(raster, [&](const TipPoint& p, int, int) { return Clamp01((0.9 - p.r) / (0.75 * pixel) + 0.5); });
}

void Tips_PaintMarkerChisel(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    const double halfWidth = 0.9, halfHeight = 0.46, corner = 0.2;
    Fill(raster, [&](const TipPoint& p, int x, int y) {
        double dx = std::fabs(p.u) - (halfWidth - corner);
        double dy = std::fabs(p.v) - (halfHeight - corner);
        double outside = std::sqrt(std::max(dx, 0.0) * std::max(dx, 0.0) + std::max(dy, 0.0) * std::max(dy, 0.0));
        // Signed distance to the rounded rectangle, negative inside. At the centre dx is -0.7 and
        // dy -0.26, giving -0.46, the half height; at u 0.9, v 0 it is 0, so edge is one half.
        double distance = outside + std::min(std::max(dx, dy), 0.0) - corner;
        double edge = Clamp01(-distance / (0.75 * pixel) + 0.5);
        int across = std::max(1, raster->width / 16), down = std::max(1, raster->height / 2);
        double felt = Noise_ValueXY(x / 16.0, y / 2.0, across, down, 21u);
        return edge * (0.94 + 0.06 * felt);
    });
}

void Tips_PaintAirbrushSoft(Raster* raster)
{
    const double sigma = 0.36;
    const double rim = std::exp(-1.0 / (2.0 * sigma * sigma));
    Fill(raster, [&](const TipPoint& p, int, int) {
        if (p.r >= 1.0)
            return 0.0;
        // The bare Gaussian is still about 0.021 at radius 1. Subtracting that and rescaling gives
        // exactly 1 at the centre and 0 at the rim, with no visible step.
        double g = std::exp(-p.r * p.r / (2.0 * sigma * sigma));
        return (g - rim) / (1.0 - rim);
    });
}

void Tips_PaintCrayonWax(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    const int side = raster->width;
    Fill(raster, [&](const TipPoint& p, int x, int y) {
        double angle = std::atan2(p.v, p.u) / (2.0 * kPi) + 0.5;
        // Chips: a rim pushed in at random places around the circle.
        double chips = Noise_Fractal(angle * 12.0, 0.5, 12, 3, 31u);
        // Only chips above 0.45 cut into the rim: 0.45 leaves it at 0.86, 1.0 pushes it in to
        // 0.64.
        double rim = 0.86 - 0.22 * std::max(0.0, chips - 0.45) / 0.55;
        double shape = Smooth((rim - p.r) / (0.05 + pixel));
        // Streaks: wax smeared in one direction, fine across, long along.
        int across = std::max(1, side / 2), along = std::max(1, side / 24);
        // y is divided finely and x coarsely, so streaks run horizontally, about 24 pixels long
        // and 2 high.
        double streak = Noise_ValueXY(y / 2.0, x / 24.0, across, along, 32u);
        double speck = Noise_Fractal(x / 3.0, y / 3.0, std::max(1, side / 3), 2, 33u);
        double wax = Clamp01(0.55 + 0.6 * (streak - 0.5) + 0.5 * (speck - 0.5));
        return shape * (0.55 + 0.45 * Smooth(wax * 1.6));
    });
}

void Tips_PaintPastelChalk(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    const int side = raster->width;
    Fill(raster, [&](const TipPoint& p, int x, int y) {
        // A rounded oblong, wider than high.
        double u = p.u / 0.88, v = p.v / 0.62;
        // The exponent 3 lies between an ellipse (2) and a rectangle; r is 1 on the oblong's
        // outline.
        double r = std::pow(std::pow(std::fabs(u), 3.0) + std::pow(std::fabs(v), 3.0), 1.0 / 3.0);
        double erosion = Noise_Fractal(x / 6.0, y / 6.0, std::max(1, side / 6), 3, 41u);
        double edge = 1.0 - 0.25 * erosion;
        double shape = Smooth((edge - r) / (0.18 + pixel));
        double speck = Noise_Fractal(x / 2.0, y / 2.0, std::max(1, side / 2), 2, 42u);
        // The bias falls with r: a speck of 0.5 is full chalk at the centre but about 0.44 at r =
        // 1.
        double chalk = Clamp01((speck - 0.3 + 0.35 * (1.0 - r)) / 0.45);
        return shape * (0.25 + 0.75 * chalk);
    });
}

void Tips_PaintWatercolorRound(Raster* raster)
{
    const double pixel = 2.0 / raster->width;
    const int side = raster->width;
    Fill(raster, [&](const TipPoint& p, int x, int y) {
        double angle = std::atan2(p.v, p.u) / (2.0 * kPi) + 0.5;
        double rim = 0.92 * (1.0 + 0.08 * (Noise_Fractal(angle * 6.0, 0.5, 6, 2, 51u) - 0.5));
        // On large rasters a rim of 0.92 gives full pigment up to about r = 0.57.
        double shoulder = Smooth((rim - p.r) / (0.35 + pixel));
        double granules = Noise_Fractal(x / 3.0, y / 3.0, std::max(1, side / 3), 2, 52u);
        return shoulder * (0.82 + 0.18 * granules);
    });
}
