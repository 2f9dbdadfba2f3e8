#include "imagegen/TipPictures.h"

#include "imagegen/Tips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int PictureSide = 32;
// Larger than any box it lands in, so the tip is only ever shrunk: 4 tip pixels per picture pixel
// at share 1.0, 16 at share 0.25.
constexpr int TipSide = 128;

enum class Look { Graphite, Round, Chisel, Wax, Chalk, Watercolor, Spray, Ring };

struct TipPicture {
    const char* tool;
    int size;
    Look look;
    double share; // the tip's diameter as a share of the picture's side
};

// Tool and size form the file name, so each pair must be unique. The look is chosen per row, not
// per tool: watercolor 3 uses the chalk tip.
const TipPicture Pictures[] = {
    {"pencil", 1, Look::Graphite, 0.4},      {"pencil", 2, Look::Graphite, 0.62},
    {"pencil", 3, Look::Graphite, 0.9},      {"technicalpen", 1, Look::Round, 0.25},
    {"technicalpen", 2, Look::Round, 0.45},  {"technicalpen", 3, Look::Round, 0.65},
    {"inkpen", 1, Look::Round, 0.35},        {"inkpen", 2, Look::Round, 0.6},
    {"inkpen", 3, Look::Round, 0.9},         {"ink", 1, Look::Round, 0.3},
    {"ink", 2, Look::Round, 0.5},            {"ink", 3, Look::Round, 0.75},
    {"marker", 1, Look::Chisel, 0.5},        {"marker", 2, Look::Chisel, 0.72},
    {"marker", 3, Look::Chisel, 0.95},       {"crayon", 1, Look::Wax, 0.45},
    {"crayon", 2, Look::Wax, 0.68},          {"crayon", 3, Look::Wax, 0.95},
    {"pastel", 1, Look::Chalk, 0.5},         {"pastel", 2, Look::Chalk, 0.72},
    {"pastel", 3, Look::Chalk, 0.98},        {"watercolor", 1, Look::Watercolor, 0.35},
    {"watercolor", 2, Look::Watercolor, 0.55}, {"watercolor", 3, Look::Chalk, 0.6},
    {"watercolor", 4, Look::Watercolor, 0.75}, {"watercolor", 5, Look::Watercolor, 0.98},
    {"watercolor", 6, Look::Watercolor, 0.82}, {"airbrush", 1, Look::Spray, 0.5},
    {"airbrush", 2, Look::Spray, 0.75},      {"airbrush", 3, Look::Spray, 1.0},
    {"eraser", 1, Look::Round, 0.35},        {"eraser", 2, Look::Round, 0.6},
    {"eraser", 3, Look::Round, 0.9},         {"smudge", 1, Look::Spray, 0.5},
    {"smudge", 2, Look::Spray, 0.75},        {"smudge", 3, Look::Spray, 1.0},
    {"cutter", 1, Look::Ring, 0.8},          {"fill", 1, Look::Ring, 0.8},
    {"text", 1, Look::Ring, 0.8},
};
constexpr size_t PictureCount = sizeof Pictures / sizeof Pictures[0];

void PaintRing(Raster* raster)
{
    const double half = raster->width / 2.0, radius = half * 0.85, width = raster->width / 14.0;
    for (int y = 0; y < raster->height; ++y)
        for (int x = 0; x < raster->width; ++x) {
            double d = std::hypot(x + 0.5 - half, y + 0.5 - half);
            // The smaller of the signed distances to the outer and inner circles, plus half a
            // pixel, gives soft rims one pixel wide. At side 128 the band lies about 45.3 to 54.4
            // pixels from the centre.
            double coverage = std::clamp(std::min(radius - d, d - (radius - width)) + 0.5, 0.0, 1.0);
            Raster_At(*raster, x, y, 0) = Raster_Byte(coverage);
        }
}

Raster PaintTip(Look look)
{
    Raster tip = Raster_Make(TipSide, TipSide, 1);
    // There is no default, so a new look needs its own case here.
    switch (look) {
    case Look::Graphite: Tips_PaintPencilGraphite(&tip); break;
    case Look::Round: Tips_PaintInkRound(&tip); break;
    case Look::Chisel: Tips_PaintMarkerChisel(&tip); break;
    case Look::Wax: Tips_PaintCrayonWax(&tip); break;
    case Look::Chalk: Tips_PaintPastelChalk(&tip); break;
    case Look::Watercolor: Tips_PaintWatercolorRound(&tip); break;
    case Look::Spray: Tips_PaintAirbrushSoft(&tip); break;
    case Look::Ring: PaintRing(&tip); break;
    }
    return tip;
}

// The tip scaled into a box of the picture, each picture pixel the mean
// of the tip pixels it covers; black, the coverage (times strength) as
// alpha.
void PaintPicture(Raster* raster, const TipPicture& picture, double strength)
{
    Raster tip = PaintTip(picture.look);
    // The box holds the tip's whole square, bare border included. Share 0.5 gives a box of 16, an
    // origin of 8 and 8 tip pixels per picture pixel.
    const double box = picture.share * raster->width;
    const double origin = (raster->width - box) / 2.0;
    const double perPixel = TipSide / box;
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            double u0 = (x - origin) * perPixel, v0 = (y - origin) * perPixel;
            double sum = 0, count = 0;
            // Two samples per axis, a quarter and three quarters of the way across the pixel: 2
            // and 6 tip pixels in when perPixel is 8.
            for (double v = v0 + 0.25 * perPixel; v < v0 + perPixel; v += 0.5 * perPixel)
                for (double u = u0 + 0.25 * perPixel; u < u0 + perPixel; u += 0.5 * perPixel) {
                    count += 1;
                    // A plain cast would turn -0.3 into 0 and smear the tip's first column outside
                    // the box. Samples outside still count, as bare, so pixels the box partly
                    // covers fade.
                    int tu = static_cast<int>(std::floor(u)), tv = static_cast<int>(std::floor(v));
                    if (tu >= 0 && tv >= 0 && tu < TipSide && tv < TipSide)
                        sum += Raster_Get(tip, tu, tv, 0) / 255.0;
                }
            for (int c = 0; c < 3; ++c)
                Raster_At(*raster, x, y, c) = 0;
            Raster_At(*raster, x, y, 3) = Raster_Byte(strength * sum / count);
        }
    }
}

template <size_t I> void PaintOn(Raster* raster) { PaintPicture(raster, Pictures[I], 1.0); }
template <size_t I> void PaintOff(Raster* raster) { PaintPicture(raster, Pictures[I], 0.45); }

// Asset paths live as long as the process (entries keep pointers to them).
const std::vector<std::string>& PicturePaths()
{
    // Built on the first call and not changed afterwards, which keeps the c_str() pointers valid.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> list;
        for (const TipPicture& p : Pictures) {
            char name[96];
            std::snprintf(name, sizeof name, "images/tip.%s.%02d", p.tool, p.size);
            list.push_back(std::string(name) + ".on.png");
            list.push_back(std::string(name) + ".off.png");
        }
        return list;
    }();
    return paths;
}

template <size_t... I>
void Append(std::vector<ImageCatalogueEntry>* entries, std::index_sequence<I...>)
{
    ((entries->push_back({PicturePaths()[2 * I].c_str(), PictureSide, PictureSide, 4, false, &PaintOn<I>}),
      entries->push_back({PicturePaths()[2 * I + 1].c_str(), PictureSide, PictureSide, 4, false, &PaintOff<I>})),
     ...);
}

} // namespace

void TipPictures_AppendEntries(std::vector<ImageCatalogueEntry>* entries)
{
    Append(entries, std::make_index_sequence<PictureCount>());
}
