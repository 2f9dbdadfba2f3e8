/*
 * Turns shapes into point lists in canvas fractions, then plays such a list with the mouse and
 * hands back the resulting canvas image.
 */
#include "acceptance/CanvasStrokes.h"

#include <cmath>

namespace acceptance {

std::vector<StrokePoint> Acceptance_Scribble(double x, double y, double half)
{
    std::vector<StrokePoint> points;
    for (int row = 0; row <= 6; ++row) {
        const double py = y - half + row * (2 * half / 6);
        // Odd rows run right to left, so each row starts at the x where the last one ended.
        const double from = row % 2 ? x + half : x - half, to = row % 2 ? x - half : x + half;
        for (int step = 0; step <= 10; ++step)
            points.push_back({from + (to - from) * step / 10.0, py});
    }
    return points;
}

std::vector<StrokePoint> Acceptance_Ring(const QImage& canvas, double x, double y, double r, int steps)
{
    // Fractions of width and height differ in pixels: on a canvas twice as wide as high, r = 0.1
    // becomes 0.05 across.
    const double aspect = static_cast<double>(canvas.width()) / canvas.height();
    std::vector<StrokePoint> points;
    // With 60 steps, i = 60 closes the ring and 61 to 64 overlap its start.
    for (int i = 0; i <= steps + 4; ++i) {
        const double angle = 2 * M_PI * i / steps;
        points.push_back({x + r * std::cos(angle) / aspect, y + r * std::sin(angle)});
    }
    return points;
}

QImage Acceptance_DrawStroke(User& user, const QImage& before, const std::vector<StrokePoint>& points,
                             const std::string& what, int pixels)
{
    user.DrawMouseStroke(points);
    if (user.WaitForCanvasChange(before, what, pixels).isNull())
        return QImage();
    return user.SettledCanvasImage();
}

} // namespace acceptance
