/*
 * Reads a layer back from GL and grows a mask outward from the pixel under a point.
 * DrawingRenderer_FloodFill turns the point into a bottom-up position, derives the seed word and
 * tolerance, and hands both to the scanline fill, which works through a stack of pending spans.
 * The mask doubles as the record of visited cells, so it has to start zeroed. For a transparent
 * seed the mask is dilated afterwards. Nothing is kept between calls.
 */
#include "renderer/FloodFill.h"

#include "api/HostCallback.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t Filled = 0xFFFFFFFFu;
constexpr size_t InitialStackEntries = 2048;

uint32_t Channel(uint32_t word, int index)
{
    return (word >> (8 * index)) & 0xFFu;
}

// The pending spans: unsigned words, so that columns from 32768 on keep
// their value through the shift.
struct SpanStack {
    uint32_t* entries;
    size_t count;
    size_t capacity;
};

bool SpanStack_Init(SpanStack* stack)
{
    stack->entries = static_cast<uint32_t*>(std::malloc(InitialStackEntries * sizeof(uint32_t)));
    stack->count = 0;
    stack->capacity = stack->entries ? InitialStackEntries : 0;
    return stack->entries != nullptr;
}

// Stores first and grows afterwards: count is below capacity on entry and again on return, so the
// slot written always exists. The 2048th entry fills the first block and doubles it to 4096.
bool SpanStack_Push(SpanStack* stack, int32_t x, int32_t y)
{
    // Column 3 and row 5 pack to 0x00030005.
    stack->entries[stack->count++] = (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xFFFFu);
    if (stack->count < stack->capacity)
        return true;
    size_t capacity = stack->capacity * 2;
    auto* grown = static_cast<uint32_t*>(std::realloc(stack->entries, capacity * sizeof(uint32_t)));
    // A failed realloc leaves the old block valid, so it can still be freed by the caller.
    // Dropping the entry just stored brings count back below capacity.
    if (!grown) {
        --stack->count;
        return false;
    }
    stack->entries = grown;
    stack->capacity = capacity;
    return true;
}

// The stack must not be empty, since count is decremented without a check; the fill loop tests it
// first.
void SpanStack_Pop(SpanStack* stack, int32_t* x, int32_t* y)
{
    uint32_t entry = stack->entries[--stack->count];
    *x = static_cast<int32_t>(entry >> 16);
    *y = static_cast<int32_t>(entry & 0xFFFFu);
}

// Truncates toward zero and clamps to 0 .. limit - 1; NaN gives 0.
int32_t ClampedIndex(float value, int32_t limit)
{
    if (!(value >= 0.0f))
        return 0;
    // Tested before the cast, so infinity and values beyond int32_t do not reach it.
    if (value >= static_cast<float>(limit - 1))
        return limit - 1;
    return static_cast<int32_t>(value);
}

bool SizeFits(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= FloodFill_MaxSide && height <= FloodFill_MaxSide;
}

} // namespace

bool DrawingRenderer_FloodFillTest(uint32_t pixel, uint32_t seed, float tolerance)
{
    float pixelAlpha = static_cast<float>(Channel(pixel, 3));
    float seedAlpha = static_cast<float>(Channel(seed, 3));
    // A transparent seed has no colour to compare and would divide by zero below, so alpha alone
    // decides. With a tolerance of 0.07, alpha 17 passes (0.067) and alpha 18 does not (0.071).
    if (seedAlpha == 0.0f)
        return pixelAlpha / 255.0f < tolerance;
    if (pixelAlpha == 0.0f)
        return false;
    for (int c = 0; c < 3; ++c) {
        // Dividing by alpha makes shades of one colour comparable at different opacities: 200 at
        // alpha 255 is 0.784 and 100 at alpha 128 is 0.781, a difference of 0.003.
        float d = std::fabs(static_cast<float>(Channel(seed, c)) / seedAlpha -
                            static_cast<float>(Channel(pixel, c)) / pixelAlpha);
        if (!(d < tolerance))
            return false;
    }
    return true;
}

uint32_t FloodFill_SeedWord(uint32_t pixel)
{
    uint32_t alpha = Channel(pixel, 3);
    if (alpha == 0 || alpha == 255)
        return pixel;
    // Alpha 0 has already returned, so the division is defined. At alpha 128 a channel of 64
    // becomes 127.5 and is cut to 127.
    float f = 255.0f / static_cast<float>(alpha);
    uint32_t word = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        // A channel above its alpha (not premultiplied data) saturates
        // instead of wrapping round to a dark colour.
        auto value = static_cast<uint32_t>(static_cast<float>(Channel(pixel, c)) * f);
        word |= (value > 255u ? 255u : value) << (8 * c);
    }
    return word;
}

void DrawingRenderer_FloodFillScanline(const uint32_t* pixels, uint32_t* mask, int32_t width, int32_t height,
                                       int32_t x, int32_t y, float tolerance, uint32_t seed)
{
    if (!pixels || !mask || !SizeFits(width, height)) {
        Log(0, DrawingRendererTag, "FloodFill: refused a %d x %d image (sides 1 to %d).\n", width, height,
            FloodFill_MaxSide);
        return;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        Log(0, DrawingRendererTag, "FloodFill: seed (%d, %d) outside the %d x %d image.\n", x, y, width, height);
        return;
    }
    SpanStack stack;
    if (!SpanStack_Init(&stack)) {
        Log(0, DrawingRendererTag, "FloodFill: out of memory for the span stack.\n");
        return;
    }
    // The mask check is also what makes the fill end: a cell once written no longer passes, so
    // spans cannot go round in circles.
    auto passes = [&](int32_t column, int32_t row) {
        size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
        return mask[i] == 0 && DrawingRenderer_FloodFillTest(pixels[i], seed, tolerance);
    };
    // Pushes the first passing cell of each run in a neighbouring row.
    auto scanNeighbour = [&](int32_t column, int32_t row, bool* inSpan) {
        // One entry per run is enough, because the popped cell finds both ends of its run itself.
        // A row whose cells pass, pass, fail, pass pushes its first and fourth columns. Only the
        // colour test ends a run here, so cells already filled do not split it.
        size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
        if (!*inSpan && passes(column, row)) {
            if (!SpanStack_Push(&stack, column, row))
                return false;
            *inSpan = true;
        } else if (*inSpan && !DrawingRenderer_FloodFillTest(pixels[i], seed, tolerance)) {
            *inSpan = false;
        }
        return true;
    };
    bool ok = SpanStack_Push(&stack, x, y);
    while (ok && stack.count > 0) {
        int32_t column = 0;
        int32_t row = 0;
        SpanStack_Pop(&stack, &column, &row);
        // Walks left until a cell fails, which is one step too far; the increment after the loop
        // returns to the first passing column. When another span has already filled the popped
        // cell, nothing is walked and the forward loop starts one column further on.
        while (column >= 0 && passes(column, row))
            --column;
        ++column;
        bool spanBelow = false;
        bool spanAbove = false;
        // The left end is known now, so one sweep to the right fills the whole run while both
        // neighbouring rows are searched. A failed push clears ok and stops both loops, leaving
        // the cells written so far in the mask.
        while (ok && column < width && passes(column, row)) {
            mask[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] = Filled;
            if (row > 0)
                ok = scanNeighbour(column, row - 1, &spanBelow);
            if (ok && row < height - 1)
                ok = scanNeighbour(column, row + 1, &spanAbove);
            ++column;
        }
    }
    if (!ok)
        Log(0, DrawingRendererTag, "FloodFill: out of memory for the span stack; the region is partial.\n");
    std::free(stack.entries);
}

// The result is gathered in scratch first, because a cell filled directly in mask would spread
// again when its neighbours are examined. A single filled cell becomes a 3 x 3 block, or 2 x 2 in
// a corner.
void FloodFill_Dilate(uint32_t* mask, uint32_t* scratch, int32_t width, int32_t height)
{
    if (!mask || !scratch || width < 1 || height < 1)
        return;
    auto index = [width](int32_t column, int32_t row) {
        return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    };
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            bool covered = false;
            for (int32_t dy = -1; dy <= 1 && !covered; ++dy) {
                for (int32_t dx = -1; dx <= 1 && !covered; ++dx) {
                    int32_t c = column + dx;
                    int32_t r = row + dy;
                    if (c >= 0 && r >= 0 && c < width && r < height)
                        covered = (mask[index(c, r)] & 0xFFu) >= 128u;
                }
            }
            scratch[index(column, row)] = covered ? 255u : 0u;
        }
    }
    size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < cells; ++i)
        mask[i] = scratch[i] ? Filled : 0u;
}

bool DrawingRenderer_FloodFill(uint32_t* mask, Layer* layer, void*, Point point)
{
    if (!mask || !layer)
        return false;
    float layerWidth = Layer_GetWidth(layer);
    float layerHeight = Layer_GetHeight(layer);
    // The negated form refuses NaN as well. The upper bound is exclusive at one above the maximum
    // because the size is truncated next: 65536.5 still gives 65536.
    if (!(layerWidth >= 1.0f && layerHeight >= 1.0f && layerWidth < FloodFill_MaxSide + 1.0f &&
          layerHeight < FloodFill_MaxSide + 1.0f)) {
        Log(0, DrawingRendererTag, "FloodFill: refused a layer of %g x %g pixels.\n", layerWidth, layerHeight);
        return false;
    }
    auto width = static_cast<int32_t>(layerWidth);
    auto height = static_cast<int32_t>(layerHeight);
    size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* pixels = static_cast<uint32_t*>(std::malloc(cells * sizeof(uint32_t)));
    if (!pixels) {
        Log(0, DrawingRendererTag, "FloodFill: out of memory for %d x %d pixels.\n", width, height);
        return false;
    }
    Layer_Use(layer);
    // An alignment of 8 left by other code would pad rows of odd width and write past the buffer;
    // with 4, RGBA rows need no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

    // The point counts rows from the top; the pixels from the bottom.
    int32_t x = ClampedIndex(point.x, width);
    // In a layer 100 rows high, a point at y = 10 from the top lands on row 89.
    int32_t y = ClampedIndex(static_cast<float>(height - 1) - point.y, height);
    uint32_t seed = FloodFill_SeedWord(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                              static_cast<size_t>(x)]);
    // The seed word has alpha 0 only for a fully transparent pixel, since partly transparent ones
    // were raised to 255.
    bool transparent = Channel(seed, 3) == 0;
    float tolerance = transparent ? FloodFill_TransparentTolerance : FloodFill_ColorTolerance;
    DrawingRenderer_FloodFillScanline(pixels, mask, width, height, x, y, tolerance, seed);
    // The pixels are no longer needed once the fill is done, so their buffer serves as the scratch
    // space.
    if (transparent)
        FloodFill_Dilate(mask, pixels, width, height);
    std::free(pixels);
    return transparent;
}
