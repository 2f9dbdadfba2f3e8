/*
 * Keeps one process-wide grid of float RGBA cells and an equally large snapshot in a single static
 * state. ColorMap_Init has to run first to allocate both. A deposit divides document coordinates
 * by the scale, clips a box of cells to the grid and blends each cell by type and mask. Storing
 * copies the live grid and its clean flag to the snapshot; rectangles are read from the snapshot
 * but written to the live grid.
 */
#include "brushes/ColorMap.h"

#include "runtime/HostFiles.h"
#include "runtime/Log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char* const Tag = "COLOR_MAP";

// cells and stackCells are allocated and freed as a pair, so code that has found cells non-null
// uses stackCells without testing it.
struct ColorMapState {
    float* cells = nullptr;
    float* stackCells = nullptr;
    // Measured in cells and possibly fractional: 1023 document pixels at scale 4 are stored as
    // 255.75, and Width() answers 255.
    Point size = {0.0f, 0.0f};
    float scale = 0.0f;
    bool clean = true;
    bool stackClean = true;
    int32_t mask = 0;
};

ColorMapState map;

int32_t Width()
{
    return map.cells ? static_cast<int32_t>(map.size.x) : 0;
}

int32_t Height()
{
    return map.cells ? static_cast<int32_t>(map.size.y) : 0;
}

size_t FloatCount()
{
    return static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4;
}

void FillEmpty(float* cells, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        cells[i] = -1.0f;
}

// Nulling the pointers lets this run repeatedly, since free accepts null, and makes Width() and
// Height() answer 0.
void FreeBuffers()
{
    std::free(map.cells);
    std::free(map.stackCells);
    map.cells = nullptr;
    map.stackCells = nullptr;
}

bool FitsMap(int32_t x, int32_t y, int32_t w, int32_t h, const void* buffer, const char* caller)
{
    // Comparing x with Width() - w instead of adding x and w avoids integer overflow, and the sign
    // tests must come first for the subtraction to hold. In a map 10 cells wide, w = 4 allows x up
    // to 6. A zero w or h passes and copies nothing.
    bool fits = map.cells && buffer && x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= Width() - w &&
                y <= Height() - h;
    if (!fits)
        Log(0, Tag, "%s: refused rectangle (%d, %d, %d, %d) of a %d x %d map\n", caller, x, y, w, h, Width(),
            Height());
    return fits;
}

// Strides count cells, hence the factor 4 for floats. A tightly packed caller buffer has stride w,
// the map has its own width.
void CopyRect(const float* from, int32_t fromStride, float* to, int32_t toStride, int32_t w, int32_t h)
{
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(to + static_cast<size_t>(row) * toStride * 4, from + static_cast<size_t>(row) * fromStride * 4,
                    static_cast<size_t>(w) * 4 * sizeof(float));
}

// One deposit step on one cell, by type and mask.
void BlendCell(float* cell, const float colour[4], int32_t type, bool insideDisc)
{
    float a = colour[3];
    float rest = 1.0f - a;
    // Must be read before the writes below, which replace the red that marks an empty cell.
    bool empty = cell[0] < 0.0f;
    // Multiplies by the colour faded toward 1: cell 0.5, colour 0.4 and a = 0.5 give 0.5 * 0.7 =
    // 0.35. The disc and the mask play no part, so the whole box is affected.
    if (type == 1) {
        for (int i = 0; i < 3; ++i)
            cell[i] = empty ? colour[i] : cell[i] * (a * colour[i] + rest);
        cell[3] = 1.0f;
        return;
    }
    // The old colour is weighted for each channel by 1 - colour[i] instead of rest. Like type 1,
    // this ignores the disc and the mask.
    if (type == 2) {
        if (empty) {
            std::memcpy(cell, colour, 4 * sizeof(float));
            return;
        }
        float alpha = a + rest * cell[3];
        for (int i = 0; i < 3; ++i)
            cell[i] = alpha > 0.0f ? (a * colour[i] + (1.0f - colour[i]) * cell[3] * cell[i]) / alpha : 0.0f;
        cell[3] = alpha;
        return;
    }
    // Mask 0 shares the colour code of mask 2 once the disc test has passed; the inner tests for
    // mask 0 keep mask 2 from writing alpha. Any other mask value changes nothing.
    switch (map.mask) {
    case 0:
        if (!insideDisc)
            return;
        [[fallthrough]];
    case 2:
        if (empty) {
            for (int i = 0; i < 3; ++i)
                cell[i] = colour[i];
            if (map.mask == 0)
                cell[3] = a;
            return;
        }
        {
            // Over blending with colour not premultiplied: a = 0.5 over a cell alpha of 0.5 gives
            // alpha 0.75, and colour 1 over 0 gives 0.5 / 0.75, about 0.67. The test on alpha
            // prevents a division by 0.
            float alpha = a + rest * cell[3];
            for (int i = 0; i < 3; ++i)
                cell[i] = alpha > 0.0f ? (a * colour[i] + rest * cell[3] * cell[i]) / alpha : 0.0f;
            if (map.mask == 0)
                cell[3] = alpha;
        }
        return;
    case 1:
        // Tests alpha, not red, because this mask writes alpha alone: a cell can hold alpha while
        // its red still marks it empty.
        cell[3] = cell[3] < 0.0f ? a : a + rest * cell[3];
        return;
    default:
        return;
    }
}

} // namespace

void ColorMap_Init(Point size, float scale)
{
    // The negated comparison also refuses NaN. A refused call leaves the existing map as it was.
    if (!(scale > 0.0f)) {
        Log(0, Tag, "ColorMap_Init: refused scale %g\n", scale);
        return;
    }
    Point cells = PointMake(size.x / scale, size.y / scale);
    // Compares unrounded sizes, so 255.5 and 255.75 cells count as different although both have
    // 255 columns.
    bool sameSize = map.cells && std::fabs(cells.x - map.size.x) <= 0.00001f &&
                    std::fabs(cells.y - map.size.y) <= 0.00001f;
    if (!sameSize) {
        FreeBuffers();
        float wholeX = std::floor(cells.x > 0.0f ? cells.x : 0.0f);
        float wholeY = std::floor(cells.y > 0.0f ? cells.y : 0.0f);
        size_t count = static_cast<size_t>(wholeX) * static_cast<size_t>(wholeY) * 4;
        // A map of zero cells still gets one float, because malloc(0) may return null and would
        // look like a failure.
        map.cells = static_cast<float*>(std::malloc(count ? count * sizeof(float) : sizeof(float)));
        map.stackCells = static_cast<float*>(std::malloc(count ? count * sizeof(float) : sizeof(float)));
        if (!map.cells || !map.stackCells) {
            Log(0, Tag, "ColorMap_Init: out of memory for %zu cells\n", count / 4);
            FreeBuffers();
            map.size = PointMake(0.0f, 0.0f);
            return;
        }
    }
    map.size = cells;
    map.scale = scale;
    FillEmpty(map.cells, FloatCount());
    // The flag must be set before the snapshot is stored, which copies it along with the cells.
    map.clean = true;
    ColorMap_StoreStackTemp();
}

void ColorMap_DeInit()
{
    FreeBuffers();
    map.size = PointMake(0.0f, 0.0f);
    map.scale = 0.0f;
}

void ColorMap_Clear()
{
    if (map.cells)
        FillEmpty(map.cells, FloatCount());
    map.clean = true;
}

void ColorMap_GetColor(Point point, float colour[4])
{
    int32_t width = Width();
    int32_t height = Height();
    // Also protects the divisions below: whenever cells exist, the scale is above 0.
    if (width <= 0 || height <= 0) {
        for (int i = 0; i < 4; ++i)
            colour[i] = -1.0f;
        return;
    }
    float x = point.x / map.scale;
    float y = point.y / map.scale;
    // Clamped while still a float, because casting an out-of-range float to an integer is
    // undefined. At scale 4 in a map 256 cells wide, x = 2000 becomes 500 and then 255.
    x = x < 0.0f ? 0.0f : (x > width - 1 ? static_cast<float>(width - 1) : x);
    y = y < 0.0f ? 0.0f : (y > height - 1 ? static_cast<float>(height - 1) : y);
    const float* cell = map.cells + (static_cast<size_t>(x) + static_cast<size_t>(width) * static_cast<size_t>(y)) * 4;
    std::memcpy(colour, cell, 4 * sizeof(float));
}

void ColorMap_BlendColor(Point point, float size, const float colour[4], int32_t type)
{
    int32_t width = Width();
    int32_t height = Height();
    if (size <= 0.0f || colour[3] <= 0.0f || width <= 0 || height <= 0)
        return;
    Point centre = PointMake(point.x / map.scale, point.y / map.scale);
    float radius = (size / map.scale) / 2.0f;
    // Far outside coordinates would overflow the integer box: they are outside anyway.
    float limit = 1e9f;
    // Written as a negation so that a NaN centre or radius returns as well.
    if (!(std::fabs(centre.x) + radius < limit && std::fabs(centre.y) + radius < limit))
        return;
    // Both end cells belong to the box: centre 10.5 and radius 2.5 cover columns 8 to 13.
    int32_t x0 = static_cast<int32_t>(centre.x - radius);
    int32_t y0 = static_cast<int32_t>(centre.y - radius);
    int32_t x1 = static_cast<int32_t>(centre.x + radius);
    int32_t y1 = static_cast<int32_t>(centre.y + radius);
    // Has to precede the clipping, which would otherwise pull a box lying outside onto the edge
    // cells.
    if (x0 > width - 1 || y0 > height - 1 || x1 < 0 || y1 < 0)
        return;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > width - 1 ? width - 1 : x1;
    y1 = y1 > height - 1 ? height - 1 : y1;
    if (x1 < x0)
        x0 = x1 = (x0 + x1) / 2;
    if (y1 < y0)
        y0 = y1 = (y0 + y1) / 2;
    // The disc test runs on whole numbers: offsets and radius truncated toward zero.
    int64_t r = static_cast<int64_t>(radius);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            // With centre 10.5 and radius 2.5, column 8 gives dx = -2 and r is 2, so on the centre
            // row that cell is inside.
            int64_t dx = static_cast<int64_t>(x - centre.x);
            int64_t dy = static_cast<int64_t>(y - centre.y);
            bool insideDisc = dx * dx + dy * dy <= r * r;
            float* cell = map.cells + (static_cast<size_t>(x) + static_cast<size_t>(width) * y) * 4;
            BlendCell(cell, colour, type, insideDisc);
        }
    }
    // Set for every deposit that reaches the grid, even if the mask left the cells unchanged.
    map.clean = false;
}

bool ColorMap_IsClean()
{
    return map.clean;
}

void ColorMap_SetClean(bool clean)
{
    map.clean = clean;
}

int32_t ColorMap_GetMask()
{
    return map.mask;
}

void ColorMap_SetMask(int32_t mask)
{
    map.mask = mask;
}

int32_t ColorMap_GetWidth()
{
    return Width();
}

int32_t ColorMap_GetHeight()
{
    return Height();
}

float ColorMap_GetScale()
{
    return map.scale;
}

void ColorMap_StoreStackTemp()
{
    if (map.cells)
        std::memcpy(map.stackCells, map.cells, FloatCount() * sizeof(float));
    // Copied even when there are no cells, so the two flags agree after each store.
    map.stackClean = map.clean;
}

bool ColorMap_IsStackTempClean()
{
    return map.stackClean;
}

bool ColorMap_GetTempStackBytes(int32_t x, int32_t y, int32_t w, int32_t h, float* out)
{
    if (!FitsMap(x, y, w, h, out, "ColorMap_GetTempStackBytes"))
        return false;
    const float* from = map.stackCells + (static_cast<size_t>(x) + static_cast<size_t>(Width()) * y) * 4;
    CopyRect(from, Width(), out, w, w, h);
    return true;
}

// The clean flag is not updated here; ColorMap_SetClean does that.
bool ColorMap_SetBytes(int32_t x, int32_t y, int32_t w, int32_t h, const float* in)
{
    if (!FitsMap(x, y, w, h, in, "ColorMap_SetBytes"))
        return false;
    float* to = map.cells + (static_cast<size_t>(x) + static_cast<size_t>(Width()) * y) * 4;
    CopyRect(in, w, to, Width(), w, h);
    return true;
}

// The caller must provide one byte for each float of the map, width * height * 4; the room in out
// is not checked.
void ColorMap_CopyBytes(uint8_t* out)
{
    if (!out)
        return;
    size_t count = FloatCount();
    for (size_t i = 0; i < count; ++i) {
        // The whole part of value * 255, kept to its low 8 bits (-255 gives 1).
        auto whole = static_cast<int64_t>(map.cells[i] * 255.0f);
        // 0.5 gives 127.5 and so 127, while 1.01 gives 257 and wraps to 1 instead of saturating.
        out[i] = static_cast<uint8_t>(whole & 0xff);
    }
}

// Works on a temporary byte copy, and writes no image if that copy cannot be allocated.
void ColorMap_Dump()
{
    if (!map.cells || FloatCount() == 0)
        return;
    auto* bytes = static_cast<uint8_t*>(std::malloc(FloatCount()));
    if (!bytes)
        return;
    ColorMap_CopyBytes(bytes);
    WritePixels(bytes, Width(), Height(), "Colormap.png");
    std::free(bytes);
}
