/*
 * Builds round, soft-edged dab images and the sizes and texture keys that go with them. The
 * geometry and the renderer derive grid and side through the same helpers, so they agree when
 * given the same pixel size and softness. Rendering blurs the area outside a disc, first along
 * rows and then along columns, and inverts the result into one byte per pixel.
 */
#include "brushes/BrushDab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

const char dabPrefix[] = "brushDab:";

// Blur half-width in whole pixels; a softness that is not a number counts as
// none.
int32_t BlurOf(float softnessPixels)
{
    if (!(softnessPixels > 0.0f))
        return 0;
    double c = std::ceil(2.0 * softnessPixels);
    // Capping before the cast keeps a huge or infinite value from overflowing int32_t; the result
    // one above the maximum is what callers test for.
    return c > BrushDabMaximumGridSize ? BrushDabMaximumGridSize + 1 : static_cast<int32_t>(c);
}

// Side of the work grid for a radius and blur, or a value above the maximum
// when it would not fit.
int64_t GridSizeOf(float radius, int32_t blur)
{
    // Radius 10 with blur 3 gives (3 + 10 + 1) * 2 = 28. The size is even, so the disc's centre
    // falls between pixels.
    double n = (std::max(blur, 1) + std::ceil(static_cast<double>(radius)) + 1.0) * 2.0;
    if (!(n <= BrushDabMaximumGridSize))
        return BrushDabMaximumGridSize + 1;
    return static_cast<int64_t>(n);
}

// The largest power of two not above n, at least 64, doubled once when still
// below n.
int32_t SideOf(int32_t n)
{
    int32_t side = 1;
    while (side * 2 <= n)
        side *= 2;
    side = std::max(side, 64);
    if (side < n)
        side *= 2;
    return side;
}

// Normalised Gaussian weights, 2c + 1 of them; a single 1 without blur.
std::vector<double> Weights(int32_t blur, float softnessPixels)
{
    if (blur <= 0)
        return {1.0};
    std::vector<double> weights(2 * blur + 1);
    double sum = 0;
    // softnessPixels is the standard deviation, and the blur is twice that rounded up, so the
    // weights reach at least two deviations to each side.
    double s2 = 2.0 * softnessPixels * softnessPixels;
    for (int32_t i = 0; i <= 2 * blur; ++i) {
        double x = i - blur;
        weights[i] = std::exp(-(x * x) / s2);
        sum += weights[i];
    }
    for (double& w : weights)
        w /= sum;
    return weights;
}

} // namespace

BrushDabGeometry BrushDab_Geometry(float width, bool tap, float contentScale, float softness)
{
    BrushDabGeometry g{};
    double w = std::isfinite(width) ? width : 1.0;
    // A width of 12.5 becomes 12 for a tap and 13 for a stroke.
    double whole = tap ? std::trunc(w) : std::ceil(w);
    g.diameter = static_cast<int32_t>(std::clamp(whole, 1.0, static_cast<double>(BrushDabMaximumGridSize)));
    double k = std::isfinite(contentScale) ? std::trunc(contentScale) : 1.0;
    g.scale = static_cast<int32_t>(std::clamp(k, 1.0, 64.0));
    g.pixelSize = g.diameter * g.scale;
    g.softnessPixels = std::isfinite(softness) ? static_cast<float>(g.scale) * softness : 0.0f;
    g.blur = BlurOf(g.softnessPixels);
    int64_t n = GridSizeOf(g.pixelSize / 2.0f, g.blur);
    g.valid = n <= BrushDabMaximumGridSize && g.blur <= BrushDabMaximumGridSize;
    // Grid size, side, offset and dabScale stay zero here, so valid has to be checked before they
    // are used.
    if (!g.valid)
        return g;
    g.gridSize = static_cast<int32_t>(n);
    g.side = SideOf(g.gridSize);
    g.offset = (g.side - g.gridSize) / 2;
    // Width 10 at scale 2 with softness 1 has 20 pixels and blur 4, hence grid 30, side 64, offset
    // 17 and dabScale 3.2.
    g.dabScale = static_cast<float>(g.side) / static_cast<float>(g.pixelSize);
    return g;
}

std::string BrushDab_Key(int32_t diameter, float softness)
{
    char key[512];
    std::snprintf(key, sizeof key, "brushDab:%d:%f", diameter, softness);
    return key;
}

bool BrushDab_IsKey(const char* name)
{
    return name && std::strncmp(name, dabPrefix, sizeof dabPrefix - 1) == 0;
}

float BrushDab_SoftnessOfName(const char* name)
{
    float softness = 1.0f;
    // Reads the first number after the prefix as the softness. A full key has the diameter there,
    // so it needs BrushDab_SoftnessOfKey instead.
    if (!name || std::sscanf(name, "brushDab:%f", &softness) != 1)
        return 1.0f;
    return softness;
}

float BrushDab_SoftnessOfKey(const char* key)
{
    int diameter = 0;
    float softness = 1.0f;
    if (!key || std::sscanf(key, "brushDab:%d:%f", &diameter, &softness) != 2)
        return 1.0f;
    return softness;
}

uint8_t* BrushDab_Render(float diameter, float softnessPixels, int32_t* side)
{
    if (side)
        *side = 0;
    if (!std::isfinite(diameter) || diameter < 0 || !std::isfinite(softnessPixels))
        return nullptr;
    const int32_t c = BlurOf(softnessPixels);
    const double r = diameter / 2.0;
    const int64_t grid = GridSizeOf(static_cast<float>(r), c);
    if (grid > BrushDabMaximumGridSize || c > BrushDabMaximumGridSize)
        return nullptr;
    const int32_t n = static_cast<int32_t>(grid);
    const std::vector<double> weights = Weights(c, softnessPixels);
    const double g = (n - 1) / 2.0;
    const double outer = (r + c + 1) * (r + c + 1);
    // Nearer the centre than this, the whole row window lies in the disc and the blur can be
    // skipped. When the blur is too wide for that, 0 turns the shortcut off, as no squared
    // distance is below it.
    const double inner = r > c + 1 ? (r - c - 1) * (r - c - 1) : 0.0;
    auto distance2 = [g](int32_t x, int32_t y) {
        double dx = x - g, dy = y - g;
        return dx * dx + dy * dy;
    };
    // Coverage by the outside of the disc, capped at 1.
    auto outside = [&](int32_t x, int32_t y) {
        double q = distance2(x, y);
        if (q <= r * r)
            return 0.0;
        return std::min(std::sqrt(q) - r, 1.0);
    };
    // Positions on the grid's rim and beyond count as fully outside.
    auto inside = [n](int32_t i) { return i > 0 && i < n; };

    std::vector<double> rows(static_cast<size_t>(n) * n);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            double q = distance2(x, y);
            double v;
            if (q > outer) {
                v = 1.0;
            } else if (q < inner) {
                v = 0.0;
            } else {
                v = 0.0;
                for (size_t i = 0; i < weights.size(); ++i) {
                    int32_t column = x + static_cast<int32_t>(i) - c;
                    v += weights[i] * (inside(column) ? outside(column, y) : 1.0);
                }
            }
            rows[static_cast<size_t>(y) * n + x] = v;
        }
    }

    const int32_t L = SideOf(n);
    const int32_t o = (L - n) / 2;
    uint8_t* image = new (std::nothrow) uint8_t[static_cast<size_t>(L) * L];
    if (!image)
        return nullptr;
    // The loop below fills just the centred n by n area, so the margin needs clearing first.
    std::memset(image, 0, static_cast<size_t>(L) * L);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            double q = distance2(x, y);
            uint8_t byte;
            if (q > outer) {
                byte = 0;
            } else if (q < inner) {
                byte = 255;
            } else {
                double v = 0.0;
                for (size_t i = 0; i < weights.size(); ++i) {
                    int32_t row = y + static_cast<int32_t>(i) - c;
                    v += weights[i] * (inside(row) ? rows[static_cast<size_t>(row) * n + x] : 1.0);
                }
                // Rounds to the nearest level and inverts it: v = 0.25 gives level 64 and byte
                // 191. The clamp absorbs rounding error in the summed weights.
                double level = std::clamp(std::floor(255.0 * v + 0.5), 0.0, 255.0);
                byte = static_cast<uint8_t>(255 - static_cast<int32_t>(level));
            }
            image[static_cast<size_t>(y + o) * L + (x + o)] = byte;
        }
    }
    if (side)
        *side = L;
    return image;
}

// Pairs with the array new in BrushDab_Render, whose caller owns the image; null does nothing.
void BrushDab_FreeImage(uint8_t* image)
{
    delete[] image;
}
