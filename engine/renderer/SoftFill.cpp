/*
 * Measures how closely pixels match a reference colour, spreads that coverage along one row into a
 * mask, and separately widens a finished mask. The row search tests its starting pixel first, then
 * walks left and right from it, and both steps share one coverage function. Widening runs the same
 * pass twice, out to the scratch buffer and back. Nothing is kept between calls.
 */
#include "renderer/SoftFill.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float CornerWeight = 0.077847f;
constexpr float EdgeWeight = 0.123317f;
constexpr float CentreWeight = 0.195346f;

// The pixel as floats 0 .. 1, un-premultiplied when it has alpha.
void Sample(uint32_t word, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<float>((word >> (8 * c)) & 0xFFu) / 255.0f;
    // Dividing by alpha recovers the straight colour: red byte 64 with alpha byte 128 gives 0.5.
    // Alpha 0 is skipped, as there is nothing to divide by.
    if (out[3] > 0.0f)
        for (int c = 0; c < 3; ++c)
            out[c] /= out[3];
}

float Coverage(const float reference[4], uint32_t word, bool alphaOnly, float tolerance)
{
    float sample[4];
    Sample(word, sample);
    float c = DrawingRenderer_PixelDifference(reference, sample, alphaOnly, tolerance);
    // Partial alpha coverage is raised to 1, so in this mode the mask has no soft ramp.
    return alphaOnly && c > 0.0f ? 1.0f : c;
}

uint32_t CoverageWord(float coverage)
{
    float scaled = coverage * 255.0f;
    // The fraction is cut off, so 0.5 becomes 127. Coverage under 1/255 stores 0 although the walk
    // still goes on past that pixel.
    uint32_t byte = scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled > 0.0f ? scaled : 0.0f);
    return byte * 0x01010101u;
}

// Walks from start in direction step (-1 or +1) while the last coverage was
// above 0; answers the first column outside the segment.
int32_t Walk(const float reference[4], const uint32_t* row, uint32_t* maskRow, int32_t width, bool alphaOnly,
             float tolerance, int32_t start, int32_t step)
{
    int32_t column = start;
    // Starting above 0 lets the first cell be tested; a start outside the row skips both loops and
    // is returned as it is.
    float last = 1.0f;
    while (column >= 0 && column < width && last > 0.0f) {
        last = Coverage(reference, row[column], alphaOnly, tolerance);
        maskRow[column] = CoverageWord(last);
        if (last > 0.0f)
            column += step;
    }
    if (alphaOnly) {
        // Begins on the cell that ended the walk, replacing its 0: a walk right that stops at
        // column 7 fills 7 and 8 and answers 9, if the row is that wide.
        for (int extra = 0; extra < 2 && column >= 0 && column < width; ++extra) {
            maskRow[column] = 0xFFFFFFFFu;
            column += step;
        }
    }
    return column;
}

// The two buffers must differ, since later cells still read the neighbours of earlier ones from
// the source.
void BlurPass(const uint32_t* from, uint32_t* to, int32_t height, int32_t width)
{
    auto at = [&](int32_t column, int32_t row) {
        column = std::clamp(column, 0, width - 1);
        row = std::clamp(row, 0, height - 1);
        return static_cast<float>(from[static_cast<size_t>(row) * static_cast<size_t>(width) +
                                       static_cast<size_t>(column)] & 0xFFu);
    };
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            float sum = CentreWeight * at(column, row) +
                        EdgeWeight * (at(column - 1, row) + at(column + 1, row) + at(column, row - 1) +
                                      at(column, row + 1)) +
                        CornerWeight * (at(column - 1, row - 1) + at(column + 1, row - 1) +
                                        at(column - 1, row + 1) + at(column + 1, row + 1));
            // One corner neighbour of 255 adds about 19.9, enough to fill the cell, while a lone
            // byte of 2 at the centre adds about 0.39 and vanishes.
            to[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                sum > 0.5f ? 0xFFFFFFFFu : 0u;
        }
    }
}

} // namespace

float DrawingRenderer_PixelDifference(const float reference[4], const float sample[4], bool alphaOnly,
                                      float tolerance)
{
    // A fully transparent pixel has no colour of its own and would otherwise compare as black.
    if (!alphaOnly && sample[3] == 0.0f)
        return 0.0f;
    float d = 0.0f;
    if (alphaOnly) {
        d = std::fabs(reference[3] - sample[3]);
    } else {
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::fabs(reference[c] - sample[c]));
    }
    if (tolerance > 0.0f) {
        // With tolerance 0.2, d = 0.2 gives v = 0.5 and full coverage, d = 0.25 gives 0.25 and
        // half, and d = 0.3 gives none.
        float v = 1.5f - d / tolerance;
        if (v <= 0.0f)
            return 0.0f;
        return v < 0.5f ? 2.0f * v : 1.0f;
    }
    return d <= tolerance ? 1.0f : 0.0f;
}

bool DrawingRenderer_FindContiguousSegment(const float reference[4], const uint32_t* pixels, uint32_t* mask,
                                           int32_t width, bool alphaOnly, int32_t x, float tolerance, float,
                                           int32_t y, int32_t* left, int32_t* right)
{
    if (!reference || !pixels || !mask || !left || !right || width < 1 || x < 0 || x >= width || y < 0)
        return false;
    size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(width);
    const uint32_t* row = pixels + rowStart;
    uint32_t* maskRow = mask + rowStart;
    float c = Coverage(reference, row[x], alphaOnly, tolerance);
    if (c == 0.0f)
        return false;
    maskRow[x] = CoverageWord(c);
    *left = Walk(reference, row, maskRow, width, alphaOnly, tolerance, x - 1, -1);
    *right = Walk(reference, row, maskRow, width, alphaOnly, tolerance, x + 1, +1);
    return true;
}

void DrawingRenderer_FloodFillBlur(uint32_t* mask, uint32_t* scratch, int32_t height, int32_t width)
{
    // The pass clamps neighbours to 0 .. size - 1, a range that needs at least one row and one
    // column.
    if (!mask || !scratch || width < 1 || height < 1)
        return;
    BlurPass(mask, scratch, height, width);
    // The second pass leaves the result in the mask: a single filled cell away from the edges ends
    // as a 5 x 5 block.
    BlurPass(scratch, mask, height, width);
}
