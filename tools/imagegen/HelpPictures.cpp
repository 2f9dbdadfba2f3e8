/*
 * Draws the small illustrations of the help pages by evaluating shapes at each pixel. An index
 * selects a list of shapes, each pairing a colour with a function that turns a position into a
 * coverage. Most of these functions measure a signed distance, negative inside the shape, and pass
 * it through one soft threshold. The painter walks the raster and blends the shapes over a paper
 * colour in list order, so later shapes lie on top. Coordinates are in picture units and are
 * scaled to the raster only in the painter. The page id table and the picture switch share the
 * same index and must keep the same order.
 */
#include "imagegen/HelpPictures.h"

#include "imagegen/Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct RGB {
    double r, g, b;
};

// Colour components run from 0 to 1 until they are written to the raster. Paper is the background
// and also serves as a shape colour where a picture needs something to look cut out.
const RGB Paper{0.97, 0.95, 0.91};
const RGB Ink{0.18, 0.20, 0.22};
const RGB Red{0.86, 0.20, 0.27};
const RGB Blue{0.17, 0.42, 0.78};
const RGB Yellow{0.96, 0.74, 0.18};
const RGB Green{0.22, 0.62, 0.42};
const RGB Violet{0.50, 0.32, 0.70};
const RGB Grey{0.62, 0.63, 0.64};

// One shape: its colour and its coverage (0..1) at a pixel centre.
struct Shape {
    RGB colour;
    // The functions built below capture their values by copy or move, because they are called
    // after the builder that made them has returned.
    std::function<double(double x, double y)> coverage;
};

// Turns a signed distance into coverage: 0.5 on the outline, rising to 1 inside and falling to 0
// outside over a band `soft` units wide. With soft 14, a point 7 units inside gives 1 and one 7
// units outside gives 0. A soft below 1 counts as 1, which also keeps the division away from zero.
double Edge(double distance, double soft = 1.0) { return std::clamp(0.5 - distance / std::max(soft, 1.0), 0.0, 1.0); }

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // This is the squared length, which is what the projection divides by. A segment whose ends
    // coincide has zero here, so t stays 0 and the result is the distance to that single point.
    const double length = dx * dx + dy * dy;
    // Clamping t to the segment rounds the ends: beyond an end, the distance is measured to the
    // end point.
    const double t = length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

struct Point2 {
    double x, y;
};

double PolylineDistance(const std::vector<Point2>& points, double x, double y)
{
    // With fewer than two points the loop does not run and this large distance remains, so a
    // stroke of them covers nothing.
    double best = 1e9;
    for (size_t i = 1; i < points.size(); ++i)
        best = std::min(best, SegmentDistance(x, y, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    return best;
}

// A wave from (x0, y) to (x1, y) of the amplitude and number of periods.
std::vector<Point2> Wave(double x0, double x1, double y, double amplitude, double periods, double phase = 0)
{
    std::vector<Point2> points;
    // Includes both ends: 49 points make 48 straight pieces.
    for (int i = 0; i <= 48; ++i) {
        const double t = i / 48.0;
        points.push_back({x0 + (x1 - x0) * t, y + amplitude * std::sin(2 * M_PI * periods * t + phase)});
    }
    return points;
}

// The same points turned by `angle` about (cx, cy), or mirrored across
// the upright line through cx.
std::vector<Point2> Turned(const std::vector<Point2>& points, double cx, double cy, double angle)
{
    std::vector<Point2> turned;
    // For a quarter turn c is 0 and s is 1, so a point 15 right of the centre lands at cy + 15.
    const double c = std::cos(angle), s = std::sin(angle);
    for (const Point2& p : points)
        turned.push_back({cx + (p.x - cx) * c - (p.y - cy) * s, cy + (p.x - cx) * s + (p.y - cy) * c});
    return turned;
}

std::vector<Point2> Mirrored(const std::vector<Point2>& points, double cx)
{
    std::vector<Point2> mirrored;
    for (const Point2& p : points)
        mirrored.push_back({2 * cx - p.x, p.y});
    return mirrored;
}

Shape Stroke(std::vector<Point2> points, double width, RGB colour, double grain = 0.0, double soft = 1.0)
{
    return {colour, [points = std::move(points), width, grain, soft](double x, double y) {
                // Taking off half the width turns the distance from the centre line into a signed
                // distance from the edge of the stroke.
                double c = Edge(PolylineDistance(points, x, y) - width / 2, soft);
                // Noise of 0.5 leaves the coverage as it is, lower noise thins it and higher noise
                // is clamped. With grain 0.8, noise 0 leaves 0.2 of the coverage. Points outside
                // the stroke skip the noise lookup.
                if (grain > 0 && c > 0)
                    c *= std::clamp(1.0 - grain + grain * 2.0 * Noise_Value(x / 2.5, y / 2.5, 64, 11u), 0.0, 1.0);
                return c;
            }};
}

Shape Disc(double cx, double cy, double radius, RGB colour, double soft = 1.0)
{
    return {colour, [=](double x, double y) { return Edge(std::hypot(x - cx, y - cy) - radius, soft); }};
}

Shape Ring(double cx, double cy, double radius, double width, RGB colour, double dash = 0)
{
    return {colour, [=](double x, double y) {
                // The absolute value folds the disc's distance around its outline, so the band
                // lies half inside and half outside the radius.
                double c = Edge(std::fabs(std::hypot(x - cx, y - cy) - radius) - width / 2);
                if (dash > 0) {
                    // Arc length around the ring, counted from its leftmost point. Adding pi moves
                    // the angle from -pi..pi to 0..2 pi, so fmod never sees a negative value.
                    const double along = (std::atan2(y - cy, x - cx) + M_PI) * radius;
                    if (std::fmod(along, 2 * dash) > dash)
                        c = 0;
                }
                return c;
            }};
}

double RoundedBoxDistance(double x, double y, double cx, double cy, double halfW, double halfH, double radius)
{
    // Folds the point into one quadrant and measures it from the centre of the corner arc. For
    // half sizes 34 and radius 4, the box centre gives -30 on both axes and a final distance of
    // -34, while the middle of a side gives 4 and -30, hence 0.
    const double qx = std::fabs(x - cx) - halfW + radius, qy = std::fabs(y - cy) - halfH + radius;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

Shape Box(double cx, double cy, double halfW, double halfH, double radius, RGB colour, double alpha = 1.0)
{
    // Alpha scales the coverage after the edge is computed, so a translucent box keeps the same
    // soft border.
    return {colour, [=](double x, double y) { return alpha * Edge(RoundedBoxDistance(x, y, cx, cy, halfW, halfH, radius)); }};
}

Shape BoxOutline(double cx, double cy, double halfW, double halfH, double radius, double width, RGB colour, double dash = 0)
{
    return {colour, [=](double x, double y) {
                double c = Edge(std::fabs(RoundedBoxDistance(x, y, cx, cy, halfW, halfH, radius)) - width / 2);
                // Along a straight side one of the two terms is constant, so the sum grows by one
                // per unit and the dashes have their full length. The pattern mirrors about both
                // centre lines.
                if (dash > 0 && std::fmod(std::fabs(x - cx) + std::fabs(y - cy), 2 * dash) > dash)
                    c = 0;
                return c;
            }};
}

// Dots on a square lattice, inside a region given by its coverage.
Shape Dotted(std::function<double(double, double)> region, double pitch, double radius, RGB colour)
{
    return {colour, [=](double x, double y) {
                // Finds the nearest lattice point. The lattice starts at the picture's origin, not
                // at the region, so regions of equal pitch share one grid; with pitch 10, x = 47
                // belongs to the dot at 50. Dots crossing the region's border are cut by it.
                const double gx = std::round(x / pitch) * pitch, gy = std::round(y / pitch) * pitch;
                return region(x, y) * Edge(std::hypot(x - gx, y - gy) - radius);
            }};
}

Shape GridLines(double x0, double y0, double x1, double y1, double pitch, RGB colour)
{
    return {colour, [=](double x, double y) {
                if (x < x0 || x > x1 || y < y0 || y > y1)
                    return 0.0;
                // Distance to the nearest grid line, the first being at x0. The half pitch shift
                // centres the remainder on a line: with x0 20 and pitch 26, x = 46 gives 13 - 13 =
                // 0. The bounds check above keeps the argument of fmod positive.
                const double dx = std::fabs(std::fmod(x - x0 + pitch / 2, pitch) - pitch / 2);
                const double dy = std::fabs(std::fmod(y - y0 + pitch / 2, pitch) - pitch / 2);
                return 0.6 * Edge(std::min(dx, dy) - 0.5);
            }};
}

Shape DashedLine(double ax, double ay, double bx, double by, double width, double dash, RGB colour)
{
    return {colour, [=](double x, double y) {
                // Measured from the starting point, so the line begins with a dash.
                const double along = std::hypot(x - ax, y - ay);
                if (std::fmod(along, 2 * dash) > dash)
                    return 0.0;
                return Edge(SegmentDistance(x, y, ax, ay, bx, by) - width / 2);
            }};
}

// A soft wash: a disc with a wide, noisy edge.
Shape Wash(double cx, double cy, double radius, RGB colour, double alpha)
{
    return {colour, [=](double x, double y) {
                // Shifts the outline in and out by position; noise of 0.5 leaves the radius
                // unchanged.
                const double wobble = 10 * (Noise_Value(x / 18, y / 18, 32, 7u) - 0.5);
                return alpha * Edge(std::hypot(x - cx, y - cy) - radius + wobble, 14.0);
            }};
}

// Lists the shapes of one picture from back to front. An index without a case gives an empty list,
// which paints as bare paper.
std::vector<Shape> Picture(int index)
{
    const double W = HelpPictures_Width, H = HelpPictures_Height, cx = W / 2, cy = H / 2;
    auto inDisc = [](double cx0, double cy0, double r) {
        return [=](double x, double y) { return Edge(std::hypot(x - cx0, y - cy0) - r); };
    };
    switch (index) {
    case 0: // welcome
        return {Stroke(Wave(40, 260, 70, 18, 1.2), 10, Red, 0.0), Stroke(Wave(40, 260, 110, 14, 1.6, 1.0), 6, Blue),
                Stroke(Wave(40, 260, 150, 20, 0.9, 2.0), 14, Yellow, 0.5)};
    case 1: { // tools
        std::vector<Shape> shapes{Box(40, cy, 24, 96, 8, Grey, 0.35)};
        for (int i = 0; i < 5; ++i)
            shapes.push_back(Box(i == 2 ? 56 : 40, 38 + i * 36, 14, 14, 4, i == 2 ? Red : Ink));
        shapes.push_back(Stroke(Wave(110, 270, 120, 22, 1.0), 8, Red));
        return shapes;
    }
    case 2: { // brushes
        std::vector<Shape> shapes;
        for (int i = 0; i < 5; ++i)
            shapes.push_back(Disc(50 + i * 50, cy, 5 + i * 5, i == 3 ? Red : Ink));
        return shapes;
    }
    case 3: { // colors
        const RGB swatches[] = {Red, Yellow, Green, Blue, Violet};
        std::vector<Shape> shapes;
        for (int i = 0; i < 5; ++i)
            shapes.push_back(Disc(50 + i * 50, 70, 18, swatches[i]));
        shapes.push_back(Box(cx, 150, 110, 12, 12, Red));
        // Covers the right half of the red bar, from cx to cx + 110, and lets some red through.
        shapes.push_back(Box(cx + 55, 150, 55, 12, 12, Blue, 0.6));
        shapes.push_back(Ring(cx + 20, 150, 16, 3, Ink));
        return shapes;
    }
    case 4: // layers
        return {Box(cx - 40, cy + 30, 70, 45, 8, Blue, 0.85), Box(cx, cy, 70, 45, 8, Yellow, 0.85),
                Box(cx + 40, cy - 30, 70, 45, 8, Red, 0.85)};
    case 5: // more help
        // The second shape is the tail of the speech bubble, a triangle 32 wide at cy + 30 that
        // narrows to nothing at cy + 70. Its top overlaps the box, whose lower edge is at cy + 45,
        // so the two join without a gap.
        return {Box(cx, cy - 10, 90, 55, 24, Blue),
                {Blue, [=](double x, double y) { return (y > cy + 30 && y < cy + 70 && x > cx - 50 && x < cx - 50 + (cy + 70 - y) * 0.8) ? 1.0 : 0.0; }},
                Disc(cx - 35, cy - 10, 8, Paper), Disc(cx, cy - 10, 8, Paper), Disc(cx + 35, cy - 10, 8, Paper)};
    case 6: // pattern 1
        return {Box(cx, cy, 110, 80, 10, Grey, 0.25),
                Dotted([=](double x, double y) { return Edge(RoundedBoxDistance(x, y, cx, cy, 100, 70, 6)); }, 14, 4, Violet)};
    case 7: // pattern 2: fill, draw, area
        return {Dotted(inDisc(60, cy, 36), 10, 3, Violet), Ring(60, cy, 36, 2, Ink),
                Dotted([](double x, double y) { return Edge(PolylineDistance(Wave(112, 188, 110, 20, 1.0), x, y) - 12); }, 8, 2.5, Violet),
                Dotted([=](double x, double y) { return Edge(RoundedBoxDistance(x, y, 240, cy, 34, 34, 4)); }, 10, 3, Violet),
                BoxOutline(240, cy, 34, 34, 4, 1.5, Ink, 5)};
    case 8: // cutter
        return {Disc(cx, cy, 45, Yellow), Stroke(Wave(90, 210, cy, 10, 1.5), 6, Red), Ring(cx, cy, 72, 2, Ink, 6)};
    case 9: // pastel 1
        return {Stroke(Wave(40, 260, 90, 20, 1.0), 26, Violet, 0.8, 3.0), Stroke(Wave(40, 260, 150, 14, 1.3, 1.5), 18, Yellow, 0.8, 3.0)};
    case 10: // pastel 2
        return {Stroke(Wave(40, 260, 70, 16, 1.0), 24, Violet, 0.8, 3.0), Box(cx, 140, 100, 2, 2, Grey),
                Disc(cx - 30, 140, 9, Ink), Box(cx, 180, 100, 2, 2, Grey), Disc(cx + 40, 180, 9, Ink)};
    case 11: // watercolor 1
        return {Wash(110, 100, 60, Blue, 0.55), Wash(180, 120, 60, Yellow, 0.55), Wash(150, 80, 45, Red, 0.4)};
    case 12: // watercolor 2
        // The paper disc hides the blue wash before the red one is laid over the same circle, so
        // the colours do not mix there.
        return {Wash(120, 110, 65, Blue, 0.5), Disc(190, 110, 45, Paper, 1.0), Wash(190, 110, 45, Red, 0.45),
                Ring(190, 110, 45, 1.5, Red)};
    case 13: // watercolor 3
        return {Box(cx, cy, 110, 75, 6, Grey, 0.2), Stroke(Wave(70, 230, cy, 25, 1.0), 3, Ink),
                Wash(cx, cy, 70, Blue, 0.45)};
    case 14: // fill
        return {Dotted(inDisc(cx, cy, 70), 12, 4, Violet), Ring(cx, cy, 70, 3, Ink)};
    case 15: // draw with a pattern
        return {Dotted([](double x, double y) { return Edge(PolylineDistance(Wave(40, 260, 110, 40, 1.0), x, y) - 20); }, 9, 3, Violet)};
    case 16: // area
        return {Dotted([=](double x, double y) { return Edge(RoundedBoxDistance(x, y, cx, cy, 90, 65, 30)); }, 12, 4, Violet),
                BoxOutline(cx, cy, 90, 65, 30, 2, Ink, 7)};
    case 17: // ruler settings: symmetry
    case 21: { // symmetry 1
        std::vector<Point2> wave = Wave(40, 135, 100, 30, 0.8);
        return {DashedLine(cx, 15, cx, H - 15, 1.5, 6, Grey), Stroke(wave, 8, Red), Stroke(Mirrored(wave, cx), 8, Red)};
    }
    case 18: // ruler settings: straight line
    case 22: // straight line
        return {Stroke({{50, 170}, {250, 50}}, 6, Blue), Disc(50, 170, 9, Ink), Disc(250, 50, 9, Ink)};
    case 19: // ruler settings: grid
    case 23: // grid
        // The strokes follow the grid that starts at (20, 15) with pitch 26: 46 is 20 + 26 and 171
        // is 15 + 6 * 26. The green one runs diagonally through crossings. Changing the origin or
        // pitch means moving these ends too.
        return {GridLines(20, 15, 280, 205, 26, Grey), Stroke({{46, 171}, {254, 171}}, 6, Red), Stroke({{72, 41}, {72, 197}}, 6, Blue),
                Stroke({{124, 197}, {254, 67}}, 6, Green)};
    case 20: { // symmetry 2: the axes
        std::vector<Shape> shapes{Disc(cx, cy, 4, Ink)};
        std::vector<Point2> arm = Wave(cx + 15, cx + 95, cy, 10, 0.7);
        // Six copies of one arm, 60 degrees apart, in alternating colours.
        for (int i = 0; i < 6; ++i)
            shapes.push_back(Stroke(Turned(arm, cx, cy, i * M_PI / 3), 6, i % 2 ? Blue : Red));
        return shapes;
    }
    default:
        return {};
    }
}

// Entry i names the page whose picture is case i above, including symmetry.2 standing before
// symmetry.1. Too many entries fail to compile, but too few would leave null pointers at the end.
const char* const PageIds[HelpPictures_Count] = {
    "help.welcome",        "help.tools",           "help.brushes",         "help.colors",
    "help.layers",         "help.morehelp",        "help.pattern.1",       "help.pattern.2",
    "help.cutter.1",       "help.pastel.1",        "help.pastel.2",        "help.watercolor.1",
    "help.watercolor.2",   "help.watercolor.3",    "help.fill.1",          "help.draw.1",
    "help.area.1",         "help.rulersettings.1", "help.rulersettings.2", "help.rulersettings.3",
    "help.symmetry.2",     "help.symmetry.1",      "help.straightline.1",  "help.grid.1",
};

} // namespace

// An index outside the table gives an empty string, not null.
const char* HelpPictures_PageId(int index) { return index >= 0 && index < HelpPictures_Count ? PageIds[index] : ""; }

void HelpPictures_Paint(Raster* raster, int index)
{
    const std::vector<Shape> shapes = Picture(index);
    // Picture units per raster pixel. A raster half as wide as the picture gives 2, so its first
    // pixel samples x = 1. Soft edges are in picture units as well and scale with the rest.
    const double sx = static_cast<double>(HelpPictures_Width) / raster->width;
    const double sy = static_cast<double>(HelpPictures_Height) / raster->height;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            const double px = (x + 0.5) * sx, py = (y + 0.5) * sy;
            // A faint grain in the paper.
            const double grain = 0.03 * (Noise_Value(px / 3, py / 3, 100, 3u) - 0.5);
            // The same grain goes to all three channels, so the paper varies in brightness and not
            // in hue.
            RGB colour{Paper.r + grain, Paper.g + grain, Paper.b + grain};
            for (const Shape& shape : shapes) {
                const double c = std::clamp(shape.coverage(px, py), 0.0, 1.0);
                // Moves the colour towards the shape's by the coverage: from 0.97 to 0.18 at half
                // coverage gives 0.575. Full coverage replaces what lies below, grain included.
                colour.r += (shape.colour.r - colour.r) * c;
                colour.g += (shape.colour.g - colour.g) * c;
                colour.b += (shape.colour.b - colour.b) * c;
            }
            Raster_At(*raster, x, y, 0) = Raster_Byte(colour.r);
            Raster_At(*raster, x, y, 1) = Raster_Byte(colour.g);
            Raster_At(*raster, x, y, 2) = Raster_Byte(colour.b);
            Raster_At(*raster, x, y, 3) = 255;
        }
    }
}
