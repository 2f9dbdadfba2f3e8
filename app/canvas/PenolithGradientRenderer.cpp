/*
 * Paints a two-colour gradient by working out, for each pixel centre, how far it lies along or
 * around the drawing's axis. PenolithGradient_Render clears the buffer, rejects input that would
 * spoil the arithmetic, and passes the axis or radius to one painter per kind. The linear and
 * radial painters blend straight colours and premultiply the result, while the dot screen
 * premultiplies both colours first and mixes them through a mask. The painters divide by the axis
 * length without checking it, so they rely on the checks made before the call.
 */
#include "canvas/PenolithGradientRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Premultiplied {
    double r, g, b, a;
};

double Unit(double value) { return std::clamp(value, 0.0, 1.0); }

Premultiplied Premultiply(kit::Color color)
{
    double a = Unit(color.alpha);
    return Premultiplied{Unit(color.red) * a, Unit(color.green) * a, Unit(color.blue) * a, a};
}

// Clamping comes before rounding so that the cast can't wrap; 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(double value) { return static_cast<uint8_t>(std::lround(Unit(value) * 255.0)); }

// Component-wise blend of the unpremultiplied colours, premultiplied on
// writing (both ends of one colour fading in alpha keep that colour).
void Write(uint8_t* pixel, kit::Color c0, kit::Color c1, double t)
{
    // Opaque red fading to clear red at t = 0.5 gives a = 0.5 and r = 1, written as 128, 0, 0,
    // 128.
    double a = Unit(c0.alpha) + (Unit(c1.alpha) - Unit(c0.alpha)) * t;
    double r = Unit(c0.red) + (Unit(c1.red) - Unit(c0.red)) * t;
    double g = Unit(c0.green) + (Unit(c1.green) - Unit(c0.green)) * t;
    double b = Unit(c0.blue) + (Unit(c1.blue) - Unit(c0.blue)) * t;
    pixel[0] = Byte(r * a);
    pixel[1] = Byte(g * a);
    pixel[2] = Byte(b * a);
    pixel[3] = Byte(a);
}

// A mask between two premultiplied colours: `under` where the mask is 0,
// `over` where it is 1.
void WriteMasked(uint8_t* pixel, const Premultiplied& under, const Premultiplied& over, double mask)
{
    pixel[0] = Byte(under.r + (over.r - under.r) * mask);
    pixel[1] = Byte(under.g + (over.g - under.g) * mask);
    pixel[2] = Byte(under.b + (over.b - under.b) * mask);
    pixel[3] = Byte(under.a + (over.a - under.a) * mask);
}

bool Finite(kit::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Finite(kit::Color c)
{
    return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && std::isfinite(c.alpha);
}

// Pixel centres in the drawing's coordinates (y upwards).
double CentreX(int x) { return x + 0.5; }
// Memory rows run downwards while y runs upwards: with height 4, row 0 is at 3.5 and row 3 at 0.5.
double CentreY(int row, int height) { return height - row - 0.5; }

void RenderLinear(uint8_t* rgba, int width, int height, const PenolithGradientDrawing& d, double axisX, double axisY,
                  double lengthSquared)
{
    for (int row = 0; row < height; ++row) {
        // The cast makes the whole product size_t, so large buffers don't overflow int.
        uint8_t* pixel = rgba + static_cast<size_t>(row) * width * 4;
        double py = CentreY(row, height) - d.from.y;
        for (int x = 0; x < width; ++x, pixel += 4) {
            double px = CentreX(x) - d.from.x;
            // Projects the pixel onto the axis. With an axis of (10, 0), a pixel 2.5 to the right
            // of the start gives 25 / 100 = 0.25. Clamping t is what extends the end colours past
            // both points.
            double t = Unit((px * axisX + py * axisY) / lengthSquared);
            Write(pixel, d.c0, d.c1, t);
        }
    }
}

void RenderRadial(uint8_t* rgba, int width, int height, const PenolithGradientDrawing& d, double radius)
{
    for (int row = 0; row < height; ++row) {
        uint8_t* pixel = rgba + static_cast<size_t>(row) * width * 4;
        double py = CentreY(row, height) - d.from.y;
        for (int x = 0; x < width; ++x, pixel += 4) {
            double px = CentreX(x) - d.from.x;
            // Distance is measured in every direction from the centre, so only the length of the
            // axis matters here, not its direction.
            double t = Unit(std::sqrt(px * px + py * py) / radius);
            Write(pixel, d.c0, d.c1, t);
        }
    }
}

void RenderDotScreen(uint8_t* rgba, int width, int height, const PenolithGradientDrawing& d, double axisX,
                     double axisY, double lengthSquared)
{
    Premultiplied dots = Premultiply(d.c0);
    Premultiplied paper = Premultiply(d.c1);
    double period = std::max(d.dotWidth, 1.0);
    double frequency = 2.0 * Pi / period;
    double cosAngle = std::cos(d.dotAngle);
    double sinAngle = std::sin(d.dotAngle);
    // How far from the threshold a value is fully one side: a sharper screen
    // has harder dot edges.
    double softness = std::max(1.0 - d.dotSharpness, 0.001);
    for (int row = 0; row < height; ++row) {
        uint8_t* pixel = rgba + static_cast<size_t>(row) * width * 4;
        double cy = CentreY(row, height);
        for (int x = 0; x < width; ++x, pixel += 4) {
            double cx = CentreX(x);
            // The black-to-white ramp.
            double level = Unit(((cx - d.from.x) * axisX + (cy - d.from.y) * axisY) / lengthSquared);
            // The screen, turned about its centre: 1 at the dot centres, 0
            // between them.
            double dx = cx - d.dotCenter.x;
            double dy = cy - d.dotCenter.y;
            double u = dx * cosAngle + dy * sinAngle;
            double v = dy * cosAngle - dx * sinAngle;
            // The cosine sum runs from -2 to 2, so the scaling and offset bring the screen into
            // 0..1.
            double screen = 0.5 + 0.25 * (std::cos(u * frequency) + std::cos(v * frequency));
            // The threshold keeps half the softness from either end, so the
            // ramp's black end is all dots and its white end has none.
            double threshold = softness * 0.5 + screen * (1.0 - softness);
            // With sharpness 0.95 the softness is 0.05, and a screen value of 0.5 gives a
            // threshold of 0.5: level 0.475 yields mask 0, 0.5 yields 0.5 and 0.525 yields 1. At a
            // dot centre the threshold is 0.975, so the dot colour lasts longest there as the ramp
            // rises.
            double mask = Unit((level - threshold) / softness + 0.5);
            WriteMasked(pixel, dots, paper, mask);
        }
    }
}

} // namespace

void PenolithGradient_Render(uint8_t* rgba, int width, int height, const PenolithGradientDrawing& drawing)
{
    if (!rgba || width <= 0 || height <= 0)
        return;
    // Clearing before the checks means that a rejected drawing leaves a transparent buffer, not
    // stale pixels.
    std::memset(rgba, 0, static_cast<size_t>(width) * height * 4);
    if (!Finite(drawing.from) || !Finite(drawing.to) || !Finite(drawing.c0) || !Finite(drawing.c1))
        return;
    double axisX = drawing.to.x - drawing.from.x;
    double axisY = drawing.to.y - drawing.from.y;
    double lengthSquared = axisX * axisX + axisY * axisY;
    // The negated test also catches NaN, and the second one catches finite points so far apart
    // that the square overflows.
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared))
        return; // no axis: nothing to draw
    switch (drawing.kind) {
    case PenolithGradientKind::Linear:
        RenderLinear(rgba, width, height, drawing, axisX, axisY, lengthSquared);
        break;
    case PenolithGradientKind::Radial:
        RenderRadial(rgba, width, height, drawing, std::sqrt(lengthSquared));
        break;
    case PenolithGradientKind::DotScreen:
        // Checked only for this kind, since the other painters never read the dot fields.
        if (!std::isfinite(drawing.dotWidth) || !std::isfinite(drawing.dotAngle) || !Finite(drawing.dotCenter))
            return;
        RenderDotScreen(rgba, width, height, drawing, axisX, axisY, lengthSquared);
        break;
    }
}
