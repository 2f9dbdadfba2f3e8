/*
 * Paints the small interface pictures pixel by pixel from distance formulas. Each painter measures
 * how far a pixel's centre lies from a shape, turns that into a coverage from 0 to 1 and stores it
 * as the alpha, so edges come out smooth without oversampling. The tool buttons take their shape
 * from a table indexed by tool, and GlyphCoverage draws it in a fixed 40 x 40 frame whatever the
 * raster's size. All painters expect a square raster with four channels, since they derive the
 * centre or scale from the width and write channel 3.
 */
#include "imagegen/InterfacePictures.h"

#include <algorithm>
#include <cmath>

namespace {

// The diameter of size `index`'s disc as a share of the picture's side.
double TipDiameterShare(int index)
{
    // Sizes outside 1 .. 12 get the nearest valid disc. Size 1 gives 0.2 and size 12 gives 0.9, so
    // on a 32-pixel button the diameter runs from 6.4 to 28.8 pixels and the largest still clears
    // the border.
    const int clamped = std::clamp(index, 1, InterfacePictures_TipSizeCount);
    return 0.2 + 0.7 * (clamped - 1) / (InterfacePictures_TipSizeCount - 1);
}

// Coverage of a pixel by a disc (or a ring of `width` inside the disc's
// edge when width > 0), antialiased over one pixel.
double DiscCoverage(double distance, double radius, double width)
{
    // With a radius of 10 the coverage is 1 at distance 9.5, 0.5 at 10 and 0 at 10.5.
    double outside = std::clamp(radius - distance + 0.5, 0.0, 1.0);
    if (width <= 0.0)
        return outside;
    // The same ramp turned round for the ring's inner edge: radius 10 and width 2 give 0 at 7.5
    // and 1 at 8.5. The smaller of the two ramps leaves only the ring.
    double inside = std::clamp(distance - (radius - width) + 0.5, 0.0, 1.0);
    return std::min(outside, inside);
}

// The colour goes into every pixel, also where the alpha is 0, so that scaling the picture later
// can't draw a foreign colour into the edge.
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
    // One pixel less than half the side leaves a clear margin for the antialiased edge.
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
            // Along and across are the pixel's coordinates in a frame turned by 45 degrees;
            // dividing by the root of 2 keeps them in pixels, so the bar's 1.2 is a true half
            // width.
            const double across = std::fabs((px - centre) - (py - centre)) / std::sqrt(2.0);
            const double reach = radius * 0.6;
            const double bar = std::fabs(along) < reach && across < 1.2 ? 1.0 : 0.0;
            const double head = std::fabs(along) < reach && across < (std::fabs(along) - reach * 0.45) * 0.9 ? 1.0 : 0.0;
            const double dark = std::max({rim, bar, head});
            // White where nothing is drawn and 0.2 where the rim or arrow is; the disc alone
            // decides the alpha.
            const double grey = 1.0 - 0.8 * dark;
            for (int channel = 0; channel < 3; ++channel)
                Raster_At(*raster, x, y, channel) = Raster_Byte(grey);
            Raster_At(*raster, x, y, 3) = Raster_Byte(disc);
        }
    }
}

namespace {

// Each value picks one case in GlyphCoverage.
enum class Glyph { Stroke, Block, Blob, Drop, Letter, Loop, Ruler };

// Only Glyph::Stroke reads width and softness; the other shapes have fixed measures and leave both
// at 0.
struct ToolGlyph {
    const char* tool;
    Glyph glyph;
    double width;    // stroke width in pixels of a 40-pixel button
    double softness; // 0 hard edge .. 1 soft all across
};

// The order is the tool index that callers pass, and the image catalogue's ToolOff and ToolOn
// numbers depend on it.
const ToolGlyph ToolGlyphs[InterfacePictures_ToolCount] = {
    {"pencil", Glyph::Stroke, 2.0, 0.1},       {"technicalpen", Glyph::Stroke, 1.5, 0.0},
    {"inkpen", Glyph::Stroke, 3.0, 0.0},       {"marker", Glyph::Stroke, 6.0, 0.05},
    {"crayon", Glyph::Stroke, 5.0, 0.3},       {"pastel", Glyph::Stroke, 8.0, 0.4},
    {"watercolor", Glyph::Stroke, 9.0, 0.8},   {"airbrush", Glyph::Stroke, 10.0, 1.0},
    {"fill", Glyph::Drop, 0.0, 0.0},           {"text", Glyph::Letter, 0.0, 0.0},
    {"eraser", Glyph::Block, 0.0, 0.0},        {"smudge", Glyph::Blob, 0.0, 0.0},
    {"ink", Glyph::Stroke, 4.0, 0.15},         {"cutter", Glyph::Loop, 0.0, 0.0},
    {"ruler", Glyph::Ruler, 0.0, 0.0},
};

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // Clamping t to the segment gives the stroke round ends. The two end points must differ, or
    // this divides by zero.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Coverage of a shape at signed distance `d` (negative inside), with a soft
// edge of `soft` pixels.
double EdgeCoverage(double d, double soft) { return std::clamp(0.5 - d / std::max(1.0, soft), 0.0, 1.0); }

// The glyph's coverage at a pixel centre, in a 40 x 40 frame.
double GlyphCoverage(const ToolGlyph& glyph, double x, double y)
{
    // Lengths below are units of the 40 x 40 frame. A union of two shapes is the smaller of their
    // signed distances, an intersection the larger.
    switch (glyph.glyph) {
    case Glyph::Stroke: {
        const double d = SegmentDistance(x, y, 11, 29, 29, 11) - glyph.width / 2;
        // The soft edge grows with the stroke. The airbrush (width 10, softness 1) fades over 11
        // units, from about 0.95 on the centre line to 0 at 10.5 units from it.
        return EdgeCoverage(d, 1.0 + glyph.softness * glyph.width);
    }
    case Glyph::Block: {
        const double d = std::max(std::fabs(x - 20) - 11, std::fabs(y - 20) - 6);
        // The part left of x = 16 is solid and the rest fainter, which gives the block two tones.
        return EdgeCoverage(d, 1.0) * (x < 16 ? 1.0 : 0.55);
    }
    case Glyph::Blob:
        return EdgeCoverage(std::hypot((x - 20) / 1.3, y - 20) - 7, 6.0);
    case Glyph::Drop: {
        const double round = std::hypot(x - 20, y - 23) - 8;
        // The wedge starts at its tip at y = 9 and is 7.7 to each side where it meets the circle
        // of radius 8 at y = 23. Below that, 1e9 takes it out of the union.
        const double point = y < 23 ? std::fabs(x - 20) - (y - 9) * 0.55 : 1e9;
        return EdgeCoverage(std::min(round, point), 1.0);
    }
    case Glyph::Letter: {
        const double bar = std::max(std::fabs(x - 20) - 10, std::fabs(y - 11) - 2);
        const double stem = std::max(std::fabs(x - 20) - 2, std::fabs(y - 20) - 11);
        return EdgeCoverage(std::min(bar, stem), 1.0);
    }
    case Glyph::Loop: {
        const double ring = std::fabs(std::hypot(x - 20, y - 20) - 11) - 1;
        const double angle = std::atan2(y - 20, x - 20);
        // One dash of 18 degrees in every 30 makes twelve. Adding two full turns keeps fmod's
        // argument positive, as atan2 goes down to minus pi.
        const bool dash = std::fmod(angle + 4 * M_PI, M_PI / 6) < M_PI / 10;
        return dash ? EdgeCoverage(ring, 1.0) : 0.0;
    }
    case Glyph::Ruler: {
        // A diagonal rule, its outline and five ticks along one edge.
        const double along = ((x - 20) + (y - 20)) / M_SQRT2;
        const double across = ((x - 20) - (y - 20)) / M_SQRT2;
        const double body = std::max(std::fabs(along) - 15, std::fabs(across) - 5);
        const double outline = std::fabs(body) - 0.75;
        // Ticks repeat every 6 units and are 1.2 thick; the added 100 keeps fmod's argument
        // positive over the whole frame.
        const double tickPlace = std::fabs(std::fmod(along + 15 + 100, 6) - 3) - 0.6;
        const double tick = std::max(tickPlace, std::max(std::fabs(across + 2) - 3, std::fabs(along) - 13));
        return EdgeCoverage(std::min(outline, tick), 1.0);
    }
    }
    return 0.0;
}

} // namespace

void InterfacePictures_PaintTipSelected(Raster* raster)
{
    const double half = raster->width / 2.0;
    const double radius = 6.0;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double inset = half - 1.0 - radius;
            // Distance beyond an inner square, 0 inside it. On a 50-pixel button the inner square
            // reaches 18 from the centre and the radius adds 6, so the plate stops 1 pixel before
            // the border.
            const double corner = std::hypot(std::max(std::fabs(px - half) - inset, 0.0),
                                             std::max(std::fabs(py - half) - inset, 0.0));
            const double alpha = EdgeCoverage(corner - radius, 1.0);
            for (int channel = 0; channel < 3; ++channel)
                Raster_At(*raster, x, y, channel) = Raster_Byte(0.82);
            Raster_At(*raster, x, y, 3) = Raster_Byte(alpha);
        }
    }
}

const char* InterfacePictures_ToolName(int index)
{
    return index >= 0 && index < InterfacePictures_ToolCount ? ToolGlyphs[index].tool : "";
}

void InterfacePictures_PaintToolButton(Raster* raster, int toolIndex, bool selected)
{
    const ToolGlyph& glyph = ToolGlyphs[std::clamp(toolIndex, 0, InterfacePictures_ToolCount - 1)];
    // Maps pixels into the glyph frame: an 80-pixel button has a scale of 0.5.
    const double scale = 40.0 / raster->width;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            const double px = (x + 0.5) * scale, py = (y + 0.5) * scale;
            const double ink = GlyphCoverage(glyph, px, py);
            // The selected plate: a light rounded square under the glyph.
            const double corner = std::hypot(std::max(std::fabs(px - 20) - 14, 0.0), std::max(std::fabs(py - 20) - 14, 0.0));
            const double plate = selected ? EdgeCoverage(corner - 4, 1.0) : 0.0;
            // Ink over the plate, straight alpha.
            const double alpha = ink + plate * (1 - ink);
            // Dividing by alpha turns the weighted sum back into straight colour, and the test
            // avoids 0 / 0 on clear pixels. Half ink on a full plate gives (0.075 + 0.44) / 1 =
            // 0.515.
            const double grey = alpha > 0 ? (0.15 * ink + 0.88 * plate * (1 - ink)) / alpha : 0.0;
            for (int channel = 0; channel < 3; ++channel)
                Raster_At(*raster, x, y, channel) = Raster_Byte(grey);
            Raster_At(*raster, x, y, 3) = Raster_Byte(alpha);
        }
    }
}
