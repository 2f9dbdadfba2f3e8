#include "imagegen/Surfaces.h"

#include "imagegen/Noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A paper's relief is its tooth (fine bumps a few pixels across, what a dry
// medium catches on), a faint cloud of larger, shallow undulations, and
// fibres.
struct PaperRecipe {
    int cellSize;        // pixels per lattice cell of the tooth's first octave
    int octaves;
    uint32_t seed;
    int cloudCellSize;   // pixels per lattice cell of the cloud
    double cloudWeight;  // the cloud's share, in deviations of the tooth
    int fibres;          // fibre count for a 512 x 512 image
    double fibreWeight;  // relief a fibre adds along its middle, in deviations
    double tint[3];      // the paper's colour at its peaks
    double depth;        // how much darker the deepest pit is
    double greyLow;      // the grey grain's value at the deepest pit
};

const PaperRecipe& RecipeFor(SurfacePaper paper)
{
    static const PaperRecipe recipes[] = {
        {4, 2, 7001u, 64, 0.35, 160, 1.2, {0.975, 0.968, 0.945}, 0.10, 0.30},
        {2, 2, 7002u, 64, 0.25, 100, 0.8, {0.985, 0.980, 0.965}, 0.06, 0.45},
        {32, 3, 7003u, 64, 0.0, 60, 0.5, {0.992, 0.990, 0.985}, 0.02, 0.88},
    };
    return recipes[paper];
}

double Clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

int Wrap(int value, int period)
{
    int wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
}

// Fibres: gently curving strands laid with a Gaussian cross-section, raised
// (or, for a few, pressed in) over the base relief; wrapped at the edges so
// the surface tiles.
void AddFibres(std::vector<double>* relief, int width, int height, const PaperRecipe& recipe)
{
    NoiseRandom random = NoiseRandom_Make(recipe.seed * 31ull + 5ull);
    int count = static_cast<int>(static_cast<long long>(recipe.fibres) * width * height / (512 * 512));
    for (int fibre = 0; fibre < count; ++fibre) {
        double x = NoiseRandom_Next(&random) * width;
        double y = NoiseRandom_Next(&random) * height;
        double angle = NoiseRandom_Next(&random) * 2.0 * kPi;
        double bend = (NoiseRandom_Next(&random) - 0.5) * 0.08;
        double length = 12.0 + NoiseRandom_Next(&random) * 60.0;
        double weight = recipe.fibreWeight * (NoiseRandom_Next(&random) < 0.8 ? 1.0 : -0.7);
        for (double walked = 0.0; walked < length; walked += 0.5) {
            double fade = std::sin(kPi * walked / length);
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
                    double ox = px + 0.5 - x, oy = py + 0.5 - y;
                    double falloff = std::exp(-(ox * ox + oy * oy) / 0.8);
                    (*relief)[static_cast<size_t>(Wrap(py, height)) * width + Wrap(px, width)] +=
                        0.25 * weight * fade * falloff;
                }
            }
            x += std::cos(angle) * 0.5;
            y += std::sin(angle) * 0.5;
            angle += bend;
        }
    }
}

// Noise sums gather around their mean: rescale to mean 0 and standard
// deviation 1, so recipes speak in deviations whatever the octaves.
void Standardise(std::vector<double>* values)
{
    double mean = 0.0;
    for (double v : *values)
        mean += v;
    mean /= static_cast<double>(values->size());
    double variance = 0.0;
    for (double v : *values)
        variance += (v - mean) * (v - mean);
    double deviation = std::sqrt(variance / static_cast<double>(values->size()));
    for (double& v : *values)
        v = deviation > 0.0 ? (v - mean) / deviation : 0.0;
}

// Standardised fractal noise over a width x height image, cellSize pixels
// per first-octave cell (a divisor of width and height keeps it tiling).
std::vector<double> StandardNoise(int width, int height, int cellSize, int octaves, uint32_t seed)
{
    std::vector<double> values(static_cast<size_t>(width) * height);
    int period = std::max(1, width / cellSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(y) * width + x] = Noise_Fractal(
                static_cast<double>(x) / cellSize, static_cast<double>(y) / cellSize, period, octaves, seed);
    Standardise(&values);
    return values;
}

// Heights 0..1 for every pixel, row by row: two deviations either side of
// the middle span the range.
std::vector<double> Relief(int width, int height, SurfacePaper paper)
{
    const PaperRecipe& recipe = RecipeFor(paper);
    std::vector<double> relief = StandardNoise(width, height, recipe.cellSize, recipe.octaves, recipe.seed);
    if (recipe.cloudWeight > 0.0) {
        std::vector<double> cloud = StandardNoise(width, height, recipe.cloudCellSize, 2, recipe.seed + 17u);
        for (size_t i = 0; i < relief.size(); ++i)
            relief[i] += recipe.cloudWeight * cloud[i];
    }
    AddFibres(&relief, width, height, recipe);
    for (double& h : relief)
        h = Clamp01(0.5 + h / 4.0);
    return relief;
}

template <typename Value> void FillGrey(Raster* raster, Value value)
{
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            uint8_t byte = Raster_Byte(value(x, y));
            for (int c = 0; c < raster->channels; ++c)
                Raster_At(*raster, x, y, c) = byte;
        }
    }
}

} // namespace

void Surfaces_PaintPaper(Raster* raster, SurfacePaper paper)
{
    const PaperRecipe& recipe = RecipeFor(paper);
    std::vector<double> relief = Relief(raster->width, raster->height, paper);
    for (int y = 0; y < raster->height; ++y) {
        for (int x = 0; x < raster->width; ++x) {
            double h = relief[static_cast<size_t>(y) * raster->width + x];
            double shade = 1.0 - recipe.depth * (1.0 - h);
            for (int c = 0; c < 3; ++c)
                Raster_At(*raster, x, y, c) = Raster_Byte(recipe.tint[c] * shade);
        }
    }
}

void Surfaces_PaintPaperGreyGrain(Raster* raster, SurfacePaper paper)
{
    const PaperRecipe& recipe = RecipeFor(paper);
    std::vector<double> relief = Relief(raster->width, raster->height, paper);
    FillGrey(raster, [&](int x, int y) {
        return recipe.greyLow + (1.0 - recipe.greyLow) * relief[static_cast<size_t>(y) * raster->width + x];
    });
}

void Surfaces_PaintPaperAlphaGrain(Raster* raster, SurfacePaper paper)
{
    Surfaces_PaintPaperGreyGrain(raster, paper);
}

void Surfaces_PaintPaperColorGrain(Raster* raster, SurfacePaper paper)
{
    const PaperRecipe& recipe = RecipeFor(paper);
    std::vector<double> relief = Relief(raster->width, raster->height, paper);
    double swing = 0.5 * (1.0 - recipe.greyLow);
    FillGrey(raster, [&](int x, int y) {
        return 0.5 + swing * (relief[static_cast<size_t>(y) * raster->width + x] - 0.5);
    });
}

void Surfaces_PaintBlurredGrain(Raster* raster)
{
    std::vector<double> blotches = StandardNoise(raster->width, raster->height, 32, 4, 7101u);
    FillGrey(raster, [&](int x, int y) {
        return Clamp01(0.5 + blotches[static_cast<size_t>(y) * raster->width + x] / 4.0);
    });
}

void Surfaces_PaintGraphiteGrain(Raster* raster)
{
    std::vector<double> tooth = StandardNoise(raster->width, raster->height, 4, 2, 7201u);
    int across = std::max(1, raster->width / 32), down = std::max(1, raster->height / 2);
    FillGrey(raster, [&](int x, int y) {
        double streak = Noise_ValueXY(x / 32.0, y / 2.0, across, down, 7202u) - 0.5;
        double z = tooth[static_cast<size_t>(y) * raster->width + x] + 1.2 * streak;
        // Mostly tooth that takes graphite, with pits that stay bare.
        return Clamp01(0.68 + z / 3.5);
    });
}
