/*
 * Draws the fill textures, the button pictures made from them and the picker's icons, and writes
 * the texture descriptors. Two tables drive the first two: a Textures row gives a shape and two
 * numbers, a Buttons row names a texture and an angle. Coverage turns a texture and a point into
 * 0..1, and both PaintTexture and PaintButton use the average of four such samples per pixel. The
 * icons go another way, from a yes-or-no test on 0..1 coordinates through PaintIcon to Plot.
 * Patterns_AppendEntries just registers the painters; pixels appear when one is called with a
 * raster.
 */
#include "imagegen/Patterns.h"

#include "imagegen/Noise.h"
#include "imagegen/Raster.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The pitches in Textures divide this side, so the grids meet themselves at the edges; a pitch of
// 24 would leave a cut cell there.
constexpr int TileSide = 128;
constexpr int ButtonSide = 60;
constexpr int IconSide = 40;
constexpr double Pi = 3.14159265358979323846;

// How a texture covers the tile: the shape and its two numbers (a period
// in pixels dividing the tile, and a size or density).
enum class Shape {
    Solid,       // all white
    Watercolor,  // soft blotches (a = noise period, b = seed)
    Grit,        // fine specks
    Pastel,      // vertical streaks
    Halftone,    // a grid of discs (a = pitch, b = radius)
    CrossHatch,  // ruled both ways (a = pitch, b = line width)
    Hatch,       // ruled across (a = pitch, b = line width)
    Flower,      // five-petal flowers in a grid (a = pitch, b = radius)
    WaveRings,   // concentric half rings in a grid (a = pitch, b = ring count)
    Squares,     // nested squares in a grid (a = pitch, b = nesting count)
    Dots,        // scattered dots (a = cell, b = density)
    Triangles,   // a grid of triangles (a = pitch, b = fill of the cell)
    Stripes,     // diagonal stripes (a = period, b = white share)
    Waves,       // wavy rules (a = period, b = wave height)
};

// For Watercolor and Grit, a counts lattice cells across the tile, so 4 means cells of 32 pixels;
// for the grid shapes it is a pitch in pixels.
struct Texture {
    const char* name;
    Shape shape;
    double a;
    double b;
};

// Names become file names and the keys of TextureNamed, so they must be unique: of two equal ones
// the lookup finds the first. Painters and paths are paired by row position.
const Texture Textures[] = {
    {"plain.01", Shape::Solid, 0, 0},
    {"plain.02", Shape::Solid, 0, 0},
    {"plain.03", Shape::Solid, 0, 0},
    {"plain.04", Shape::Solid, 0, 0},
    {"plain.05", Shape::Solid, 0, 0},
    {"A_Watercolor_B1.large", Shape::Watercolor, 4, 11},
    {"A_Watercolor_C1.large", Shape::Watercolor, 8, 12},
    {"101-Texture Grit 02", Shape::Grit, 32, 21},
    {"102-Pastel 02", Shape::Pastel, 16, 22},
    {"103-halftone", Shape::Halftone, 8, 2.5},
    {"104-halftone", Shape::Halftone, 16, 5.5},
    {"hatch.g.0", Shape::CrossHatch, 8, 1.5},
    {"hatch.g", Shape::Hatch, 8, 1.5},
    {"hatch.h.0", Shape::CrossHatch, 16, 3},
    {"hatch.h", Shape::Hatch, 16, 3},
    {"hatch.i.0", Shape::CrossHatch, 32, 8},
    {"hatch.i", Shape::Hatch, 32, 8},
    {"jap.flower.01", Shape::Flower, 16, 6},
    {"jap.flower.02", Shape::Flower, 32, 12},
    {"jap.flower.03", Shape::Flower, 32, 9},
    {"jap.flower.04", Shape::Flower, 64, 26},
    {"jap.flower.05", Shape::Flower, 64, 18},
    {"jap.round.01", Shape::WaveRings, 16, 2},
    {"jap.round.02", Shape::WaveRings, 32, 3},
    {"jap.round.03", Shape::WaveRings, 32, 4},
    {"jap.round.04", Shape::WaveRings, 64, 4},
    {"jap.round.05", Shape::WaveRings, 64, 6},
    {"jap.squre.01", Shape::Squares, 16, 2},
    {"jap.squre.02", Shape::Squares, 32, 2},
    {"jap.squre.03", Shape::Squares, 32, 3},
    {"jap.squre.04", Shape::Squares, 64, 3},
    {"jap.squre.05", Shape::Squares, 64, 5},
    {"RA01", Shape::Dots, 8, 0.3},
    {"RA02", Shape::Dots, 8, 0.6},
    {"RA03", Shape::Dots, 16, 0.5},
    {"RA04", Shape::Dots, 16, 0.9},
    {"RA05", Shape::Dots, 32, 0.8},
    {"T01", Shape::Triangles, 16, 0.8},
    {"T02", Shape::Triangles, 16, 0.5},
    {"T03", Shape::Triangles, 32, 0.8},
    {"T04", Shape::Triangles, 32, 0.5},
    {"T05", Shape::Triangles, 64, 0.7},
    {"S01", Shape::Stripes, 8, 0.5},
    {"S02", Shape::Stripes, 16, 0.3},
    {"S03", Shape::Stripes, 16, 0.6},
    {"S04", Shape::Stripes, 32, 0.25},
    {"S05", Shape::Stripes, 32, 0.6},
    {"V01", Shape::Waves, 8, 2},
    {"V02", Shape::Waves, 16, 3},
    {"V03", Shape::Waves, 16, 6},
    {"V04", Shape::Waves, 32, 6},
    {"V05", Shape::Waves, 32, 12},
};
constexpr size_t TextureCount = sizeof(Textures) / sizeof(Textures[0]);

// A button picture: the pattern, its texture and its turn.
struct Button {
    const char* pattern;
    const char* texture;
    double angle;
};

// The texture must match a Textures name exactly. One ruled texture serves four pictures, as
// hatch.g does at 0, Pi / 4, Pi / 2 and 3 * Pi / 4.
const Button Buttons[] = {
    {"grit.01", "A_Watercolor_B1.large", 0},
    {"grit.02", "101-Texture Grit 02", 0},
    {"grit.03", "102-Pastel 02", 0},
    {"grit.04", "103-halftone", 0},
    {"grit.05", "104-halftone", 0},
    {"hatch.g.01", "hatch.g.0", 0},
    {"hatch.g.02", "hatch.g", Pi / 4},
    {"hatch.g.03", "hatch.g", 3 * Pi / 4},
    {"hatch.g.04", "hatch.g", Pi / 2},
    {"hatch.g.05", "hatch.g", 0},
    {"hatch.h.01", "hatch.h.0", 0},
    {"hatch.h.02", "hatch.h", Pi / 4},
    {"hatch.h.03", "hatch.h", 3 * Pi / 4},
    {"hatch.h.04", "hatch.h", Pi / 2},
    {"hatch.h.05", "hatch.h", 0},
    {"hatch.i.01", "hatch.i.0", 0},
    {"hatch.i.02", "hatch.i", Pi / 4},
    {"hatch.i.03", "hatch.i", 3 * Pi / 4},
    {"hatch.i.04", "hatch.i", Pi / 2},
    {"hatch.i.05", "hatch.i", 0},
    {"jap.flower.01.bt", "jap.flower.01", 0},
    {"jap.flower.02.bt", "jap.flower.02", 0},
    {"jap.flower.03.bt", "jap.flower.03", 0},
    {"jap.flower.04.bt", "jap.flower.04", 0},
    {"jap.flower.05.bt", "jap.flower.05", 0},
    {"jap.round.01.bt", "jap.round.01", 0},
    {"jap.round.02.bt", "jap.round.02", 0},
    {"jap.round.03.bt", "jap.round.03", 0},
    {"jap.round.04.bt", "jap.round.04", 0},
    {"jap.round.05.bt", "jap.round.05", 0},
    {"jap.squre.01.bt", "jap.squre.01", 0},
    {"jap.squre.02.bt", "jap.squre.02", 0},
    {"jap.squre.03.bt", "jap.squre.03", 0},
    {"jap.squre.04.bt", "jap.squre.04", 0},
    {"jap.squre.05.bt", "jap.squre.05", 0},
    {"RA01", "RA01", 0},
    {"RA02", "RA02", 0},
    {"RA03", "RA03", 0},
    {"RA04", "RA04", 0},
    {"RA05", "RA05", 0},
    {"T01", "T01", 0},
    {"T02", "T02", 0},
    {"T03", "T03", 0},
    {"T04", "T04", 0},
    {"T05", "T05", 0},
    {"S01", "S01", 0},
    {"S02", "S02", 0},
    {"S03", "S03", 0},
    {"S04", "S04", 0},
    {"S05", "S05", 0},
    {"V01", "V01", 0},
    {"V02", "V02", 0},
    {"V03", "V03", 0},
    {"V04", "V04", 0},
    {"V05", "V05", 0},
};
constexpr size_t ButtonCount = sizeof(Buttons) / sizeof(Buttons[0]);

// Floor rather than truncation keeps negative input in range too: -0.25 gives 0.75.
double Fract(double v) { return v - std::floor(v); }

// The position inside a grid cell of `pitch`, from its centre.
void CellOffset(double x, double y, double pitch, double* dx, double* dy)
{
    *dx = (Fract(x / pitch) - 0.5) * pitch;
    *dy = (Fract(y / pitch) - 0.5) * pitch;
}

// Brings a coordinate into the tile: -3 becomes 125 and 130 becomes 2. PaintButton depends on it,
// as its samples lie on both sides of zero.
double Wrap(double v) { return v - std::floor(v / TileSide) * TileSide; }

// The coverage 0..1 at a point of the tile (tile pixels, wrapped).
double Coverage(const Texture& t, double x, double y)
{
    x = Wrap(x);
    y = Wrap(y);
    // Gives rows with different numbers different noise: a = 8 with b = 0.3 makes 1050, with b =
    // 0.6 it makes 1052. The fraction is cut off, so very close b values share a seed.
    const uint32_t seed = static_cast<uint32_t>(t.b * 7 + t.a * 131);
    switch (t.shape) {
    case Shape::Solid:
        return 1.0;
    case Shape::Watercolor: {
        // The tile spans exactly a lattice cells, the same number passed as the period, so the
        // noise closes at the edges.
        double n = Noise_Fractal(x / TileSide * t.a, y / TileSide * t.a, static_cast<int>(t.a), 4,
                                 static_cast<uint32_t>(t.b));
        // Noise from 0.25 to 0.75 is stretched over the full range, above a floor that keeps every
        // point partly covered: 0.5 gives 0.725.
        return 0.45 + 0.55 * std::clamp((n - 0.25) * 2.0, 0.0, 1.0);
    }
    case Shape::Grit: {
        double n = Noise_Value(x / TileSide * t.a, y / TileSide * t.a, static_cast<int>(t.a), seed);
        return n > 0.35 ? 1.0 : 0.25;
    }
    case Shape::Pastel: {
        // Cells are made finer across and longer down. With a = 16 they are 2 pixels wide and 32
        // tall, 64 and 4 to the tile; an a below 4 would make the period down zero.
        double n = Noise_ValueXY(x / TileSide * t.a * 4, y / TileSide * t.a / 4, static_cast<int>(t.a * 4),
                                 static_cast<int>(t.a / 4), seed);
        return 0.3 + 0.7 * n;
    }
    case Shape::Halftone: {
        double dx, dy;
        CellOffset(x, y, t.a, &dx, &dy);
        return std::hypot(dx, dy) <= t.b ? 1.0 : 0.0;
    }
    // The rules lie mid-period, so the tile's edges fall between them.
    case Shape::CrossHatch:
        // Half a pitch is added so that a line starts mid-cell: with a = 8 and b = 1.5 it covers 4
        // to 5.5. Either direction is enough, so crossings are no heavier than the lines.
        return Fract((x + t.a / 2) / t.a) * t.a < t.b || Fract((y + t.a / 2) / t.a) * t.a < t.b ? 1.0 : 0.0;
    case Shape::Hatch:
        return Fract((y + t.a / 2) / t.a) * t.a < t.b ? 1.0 : 0.0;
    case Shape::Flower: {
        double dx, dy;
        CellOffset(x, y, t.a, &dx, &dy);
        double r = std::hypot(dx, dy);
        // A petal's reach swings between 0.1 and 1.0 of b, five times round. Between petals it
        // falls below the 0.18 of the centre hole, which parts the petals from each other.
        double petal = t.b * (0.55 + 0.45 * std::cos(5.0 * std::atan2(dy, dx)));
        return r <= petal && r >= t.b * 0.18 ? 1.0 : 0.0;
    }
    case Shape::WaveRings: {
        // Rings centred on the bottom of each cell, each cell covering the
        // ones below it.
        double cx = Fract(x / t.a) * t.a - t.a / 2;
        double cy = Fract((y + t.a / 2) / t.a) * t.a;
        // r reaches 1 at half a pitch, so b counts the rings within that radius. With a = 16 and b
        // = 2, white runs from 0 to 2 and from 4 to 6 pixels.
        double r = std::hypot(cx, cy) / (t.a / 2);
        if (r > 1.0)
            return 0.0;
        return Fract(r * t.b) < 0.5 ? 1.0 : 0.0;
    }
    case Shape::Squares: {
        double dx, dy;
        CellOffset(x, y, t.a, &dx, &dy);
        // The larger offset is constant along a square's outline. With a = 16 and b = 2, a centre
        // square reaching 2 pixels out and a frame from 4 to 6 are white.
        double d = std::max(std::fabs(dx), std::fabs(dy)) / (t.a / 2);
        return Fract(d * t.b) < 0.5 ? 1.0 : 0.0;
    }
    case Shape::Dots: {
        int cx = static_cast<int>(std::floor(x / t.a));
        int cy = static_cast<int>(std::floor(y / t.a));
        int cells = static_cast<int>(TileSide / t.a);
        cx = (cx % cells + cells) % cells;
        cy = (cy % cells + cells) % cells;
        // The lattice value lies in [0, 1), so b is roughly the share of cells holding a dot.
        if (Noise_Lattice(cx, cy, seed) >= t.b)
            return 0.0;
        // The centre lies 0.3 to 0.7 of the way into the cell and the radius stays below 0.3 of
        // it, so a dot never leaves its cell. Testing the point's own cell is therefore enough;
        // wider ranges would cut dots off at the borders.
        double px = (cx + 0.3 + 0.4 * Noise_Lattice(cx, cy, seed + 1)) * t.a;
        double py = (cy + 0.3 + 0.4 * Noise_Lattice(cx, cy, seed + 2)) * t.a;
        double radius = t.a * (0.15 + 0.15 * Noise_Lattice(cx, cy, seed + 3));
        return std::hypot(x - px, y - py) <= radius ? 1.0 : 0.0;
    }
    case Shape::Triangles: {
        double u = Fract(x / t.a);
        double v = Fract(y / t.a);
        double inset = (1.0 - t.b) / 2;
        if (v < inset || v > 1.0 - inset)
            return 0.0;
        // h grows from 0 at the top to 1 at the bottom while the allowed width shrinks, so the
        // triangle points down. With b = 0.8 the inset is 0.1, and v = 0.5 gives h = 0.5, half the
        // cell's width.
        double h = (v - inset) / t.b;
        return std::fabs(u - 0.5) * 2.0 <= 1.0 - h ? 1.0 : 0.0;
    }
    case Shape::Stripes:
        // The sum is constant along diagonals rising to the right; a step of one tile either way
        // adds whole periods.
        return Fract((x + y) / t.a) < t.b ? 1.0 : 0.0;
    case Shape::Waves: {
        // Four whole cycles fit across the tile whatever a is, so the left and right edges meet.
        double wave = t.b * std::sin(2.0 * Pi * x / TileSide * 4.0);
        return Fract((y + wave) / t.a) < 0.5 ? 1.0 : 0.0;
    }
    }
    return 0.0;
}

// Four samples a pixel, for soft edges.
double Sampled(const Texture& t, double x, double y)
{
    // A shape that is just on or off thus ends as byte 0, 64, 128, 191 or 255.
    double sum = 0.0;
    for (double sx : {0.25, 0.75})
        for (double sy : {0.25, 0.75})
            sum += Coverage(t, x + sx, y + sy);
    return sum / 4.0;
}

// The pointer leads into the static table, so it stays valid; null means that no row has the name.
const Texture* TextureNamed(const char* name)
{
    for (const Texture& t : Textures) {
        if (std::strcmp(t.name, name) == 0)
            return &t;
    }
    return nullptr;
}

// A painter receives nothing but the raster, so its table row is fixed as a template argument and
// each row gets a function of its own.
template <size_t Index>
void PaintTexture(Raster* r)
{
    const Texture& t = Textures[Index];
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x)
            Raster_At(*r, x, y, 0) = Raster_Byte(Sampled(t, x, y));
}

// Maps each sample back onto the tile, turned about the picture's middle. An unknown texture name
// leaves the raster as it was.
template <size_t Index>
void PaintButton(Raster* r)
{
    const Button& button = Buttons[Index];
    const Texture* t = TextureNamed(button.texture);
    if (!t)
        return;
    const double c = std::cos(button.angle);
    const double s = std::sin(button.angle);
    const double half = r->width / 2.0;
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x) {
            // Half size: a button shows twice its side of the tile.
            double sum = 0.0;
            for (double sx : {0.25, 0.75})
                for (double sy : {0.25, 0.75}) {
                    // For a side of 60 these run from -59.5 to 59.5, which puts the tile's origin
                    // at the middle of the button.
                    double px = (x + sx - half) * 2.0;
                    double py = (y + sy - half) * 2.0;
                    // Turning the sample point turns the picture: at Pi / 2 the second coordinate
                    // becomes px, so rules that ran across run down.
                    sum += Coverage(*t, c * px - s * py, s * px + c * py);
                }
            Raster_At(*r, x, y, 0) = Raster_Byte(sum / 4.0);
        }
}

// --- The picker's pictures (RGBA, straight alpha) ---------------------------

struct Rgba {
    double r, g, b;
};
constexpr Rgba Red{1.0, 0.0, 68.0 / 255.0};
constexpr Rgba Grey{0.45, 0.45, 0.45};
constexpr Rgba Black{0.0, 0.0, 0.0};

// Soft edges live in alpha alone; the colour is stored at full strength. Pixels without coverage
// stay untouched, and an alpha already there is never lowered.
void Plot(Raster* r, int x, int y, Rgba color, double alpha)
{
    if (alpha <= 0.0)
        return;
    Raster_At(*r, x, y, 0) = Raster_Byte(color.r);
    Raster_At(*r, x, y, 1) = Raster_Byte(color.g);
    Raster_At(*r, x, y, 2) = Raster_Byte(color.b);
    Raster_At(*r, x, y, 3) = std::max(Raster_At(*r, x, y, 3), Raster_Byte(alpha));
}

// Paints the shape `inside` (icon coordinates 0..1, y down) antialiased.
template <class Inside>
void PaintIcon(Raster* r, Rgba color, Inside inside)
{
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x) {
            // Sixteen samples on an even 4 x 4 grid: 8 hits give an alpha of 0.5.
            int hits = 0;
            for (double sx : {0.125, 0.375, 0.625, 0.875})
                for (double sy : {0.125, 0.375, 0.625, 0.875})
                    hits += inside((x + sx) / r->width, (y + sy) / r->height) ? 1 : 0;
            Plot(r, x, y, color, hits / 16.0);
        }
}

bool GridOfSquares(double u, double v)
{
    if (u < 0.2 || u > 0.8 || v < 0.2 || v > 0.8)
        return false;
    // The middle 0.6 holds three cells each way, each three quarters square and one quarter gap.
    // At 40 pixels that is 6 on, 2 off.
    double cu = Fract((u - 0.2) / 0.2);
    double cv = Fract((v - 0.2) / 0.2);
    return cu < 0.75 && cv < 0.75;
}

bool LetterT(double u, double v)
{
    bool bar = v >= 0.2 && v <= 0.32 && u >= 0.22 && u <= 0.78;
    bool stem = u >= 0.44 && u <= 0.56 && v >= 0.2 && v <= 0.8;
    return bar || stem;
}

bool Drop(double u, double v)
{
    // A disc under a point.
    double dx = u - 0.5, dy = v - 0.6;
    if (std::hypot(dx, dy) <= 0.22)
        return true;
    // The point widens from nothing at v = 0.18 to 0.2 either side at v = 0.6, where the disc's
    // 0.22 takes over.
    return v >= 0.18 && v <= 0.6 && std::fabs(dx) <= (v - 0.18) / 0.42 * 0.2;
}

bool WavyStroke(double u, double v)
{
    if (u < 0.15 || u > 0.85)
        return false;
    // One full sine cycle between the two ends. v runs down, so the stroke dips first and then
    // rises.
    double centre = 0.5 + 0.15 * std::sin((u - 0.15) / 0.7 * 2.0 * Pi);
    return std::fabs(v - centre) <= 0.06;
}

bool DashedOutline(double u, double v)
{
    double d = std::max(std::fabs(u - 0.5), std::fabs(v - 0.5));
    if (d < 0.26 || d > 0.33)
        return false;
    // On the left and right sides the dashes are counted along v, on the top and bottom along u. A
    // dash takes 0.6 of every 0.16.
    double along = std::fabs(u - 0.5) > std::fabs(v - 0.5) ? v : u;
    return Fract(along / 0.16) < 0.6;
}

void PatternTabOn(Raster* r) { PaintIcon(r, Red, GridOfSquares); }
void PatternTabOff(Raster* r) { PaintIcon(r, Grey, GridOfSquares); }
void TextTabOn(Raster* r) { PaintIcon(r, Red, LetterT); }
void TextTabOff(Raster* r) { PaintIcon(r, Grey, LetterT); }
void FillMode(Raster* r) { PaintIcon(r, Black, Drop); }
void DrawMode(Raster* r) { PaintIcon(r, Black, WavyStroke); }
void AreaMode(Raster* r) { PaintIcon(r, Black, DashedOutline); }

// Asset paths live as long as the process (entries keep pointers to them).
const std::vector<std::string>& TexturePaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> list;
        for (const Texture& t : Textures)
            list.push_back(std::string("patterns/") + t.name + ".png");
        return list;
    }();
    return paths;
}

// The images folder keeps these paths apart from textures of the same name, such as RA01.
const std::vector<std::string>& ButtonPaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> list;
        for (const Button& b : Buttons)
            list.push_back(std::string("images/") + b.pattern + ".png");
        return list;
    }();
    return paths;
}

// The fold makes one push_back per index, in ascending order.
template <size_t... I>
void AppendTextures(std::vector<ImageCatalogueEntry>* entries, std::index_sequence<I...>)
{
    (entries->push_back({TexturePaths()[I].c_str(), TileSide, TileSide, 1, false, &PaintTexture<I>}), ...);
}

template <size_t... I>
void AppendButtons(std::vector<ImageCatalogueEntry>* entries, std::index_sequence<I...>)
{
    (entries->push_back({ButtonPaths()[I].c_str(), ButtonSide, ButtonSide, 1, false, &PaintButton<I>}), ...);
}

} // namespace

const std::vector<std::string>& Patterns_TextureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Texture& t : Textures)
            list.emplace_back(t.name);
        return list;
    }();
    return names;
}

const std::vector<std::string>& Patterns_ButtonNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Button& b : Buttons)
            list.emplace_back(b.pattern);
        return list;
    }();
    return names;
}

// Entries already in the list stay in front. The icons ask for 4 channels because Plot writes
// channels 0 to 3; the other painters write channel 0 alone.
void Patterns_AppendEntries(std::vector<ImageCatalogueEntry>* entries)
{
    AppendTextures(entries, std::make_index_sequence<TextureCount>{});
    AppendButtons(entries, std::make_index_sequence<ButtonCount>{});
    entries->push_back({"images/icon.pattern.red.png", IconSide, IconSide, 4, false, PatternTabOn});
    entries->push_back({"images/icon.pattern.off.png", IconSide, IconSide, 4, false, PatternTabOff});
    entries->push_back({"images/icon.text.red.png", IconSide, IconSide, 4, false, TextTabOn});
    entries->push_back({"images/icon.text.off.png", IconSide, IconSide, 4, false, TextTabOff});
    entries->push_back({"images/pattern.mode.fill.png", IconSide, IconSide, 4, false, FillMode});
    entries->push_back({"images/pattern.mode.draw.png", IconSide, IconSide, 4, false, DrawMode});
    entries->push_back({"images/pattern.mode.area.png", IconSide, IconSide, 4, false, AreaMode});
}

// Names enter the XML as they stand, so a table name must not contain characters that need
// escaping there.
std::vector<GeneratedText> Patterns_Descriptors()
{
    std::vector<GeneratedText> descriptors;
    for (const Texture& t : Textures) {
        GeneratedText descriptor;
        descriptor.path = std::string("patterns/") + t.name + ".xml";
        descriptor.text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Image file=\"patterns/") + t.name +
                          ".png\" width=\"" + std::to_string(TileSide) + "\" height=\"" + std::to_string(TileSide) +
                          "\"/>\n";
        descriptors.push_back(std::move(descriptor));
    }
    return descriptors;
}

bool Patterns_WriteDescriptors(const std::string& folder)
{
    // A failure is remembered but doesn't stop the loop, so the remaining descriptors are still
    // tried.
    bool ok = true;
    for (const GeneratedText& descriptor : Patterns_Descriptors()) {
        std::string path = folder + "/" + descriptor.path;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file && std::fwrite(descriptor.text.data(), 1, descriptor.text.size(), file) ==
                                   descriptor.text.size();
        // Closing can fail when buffered text is written out, so it counts towards the result.
        if (file && std::fclose(file) != 0)
            written = false;
        if (!written) {
            std::fprintf(stderr, "penolith-imagegen: could not write %s: %s\n", path.c_str(), std::strerror(errno));
            ok = false;
        }
    }
    return ok;
}
