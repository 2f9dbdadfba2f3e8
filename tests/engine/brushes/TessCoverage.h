// Coverage oracles for tessellation tests: what a set of triangles covers,
// and what the contours themselves cover under the nonzero rule, both
// sampled once per pixel of a small grid.
//
// Samples sit just off the pixel centres (by amounts no test coordinate
// shares), so no sample lies on an edge and every sample is inside a
// triangle or not, without tie rules. A tessellation is right when every
// sample is covered by exactly the number of triangles the winding rule
// asks for: 1 inside, 0 outside (2 would be overlapping triangles).
#pragma once

#include "brushes/TessTesselator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct TessGrid {
    int width;
    int height;
};

inline double TessSampleX(int x) { return x + 0.5 + 0.0013; }
inline double TessSampleY(int y) { return y + 0.5 + 0.0029; }

// Triangles covering each sample, row by row.
inline std::vector<int> TessCoverage(const float* vertices, int vertexCount, const TessIndex* elements,
                                     int elementCount, TessGrid grid)
{
    std::vector<int> count(static_cast<size_t>(grid.width * grid.height), 0);
    for (int t = 0; t < elementCount; t++) {
        double px[3], py[3];
        bool valid = true;
        for (int c = 0; c < 3; c++) {
            TessIndex index = elements[3 * t + c];
            if (index >= static_cast<TessIndex>(vertexCount)) {
                valid = false;
                break;
            }
            px[c] = vertices[2 * index];
            py[c] = vertices[2 * index + 1];
        }
        if (!valid)
            continue;
        double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (area == 0.0)
            continue;
        for (int y = 0; y < grid.height; y++) {
            for (int x = 0; x < grid.width; x++) {
                double sx = TessSampleX(x), sy = TessSampleY(y);
                bool inside = true;
                for (int e = 0; e < 3 && inside; e++) {
                    int f = (e + 1) % 3;
                    double side = (px[f] - px[e]) * (sy - py[e]) - (py[f] - py[e]) * (sx - px[e]);
                    inside = area > 0 ? side > 0 : side < 0;
                }
                if (inside)
                    count[static_cast<size_t>(y * grid.width + x)]++;
            }
        }
    }
    return count;
}

inline std::vector<int> TessCoverage(const TessTesselator* tess, TessGrid grid)
{
    return TessCoverage(tessGetVertices(tess), tessGetVertexCount(tess), tessGetElements(tess),
                        tessGetElementCount(tess), grid);
}

// Winding number of the closed contours (x, y floats each) around (x, y).
inline int TessWinding(const std::vector<std::vector<float>>& contours, double x, double y)
{
    int winding = 0;
    for (const std::vector<float>& c : contours) {
        size_t n = c.size() / 2;
        for (size_t k = 0; k < n; k++) {
            double ax = c[2 * k], ay = c[2 * k + 1];
            double bx = c[2 * ((k + 1) % n)], by = c[2 * ((k + 1) % n) + 1];
            double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            if (ay <= y && by > y && cross > 0)
                winding++;
            else if (ay > y && by <= y && cross < 0)
                winding--;
        }
    }
    return winding;
}

// Distance from (x, y) to the nearest edge of the closed contours.
inline double TessDistanceToEdges(const std::vector<std::vector<float>>& contours, double x, double y)
{
    double best = 1e30;
    for (const std::vector<float>& c : contours) {
        size_t n = c.size() / 2;
        for (size_t k = 0; k < n; k++) {
            double ax = c[2 * k], ay = c[2 * k + 1];
            double bx = c[2 * ((k + 1) % n)], by = c[2 * ((k + 1) % n) + 1];
            double dx = bx - ax, dy = by - ay;
            double length2 = dx * dx + dy * dy;
            double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
        }
    }
    return best;
}

// 1 where the nonzero rule fills the contours, else 0.
inline std::vector<int> TessNonzeroMask(const std::vector<std::vector<float>>& contours, TessGrid grid)
{
    std::vector<int> mask(static_cast<size_t>(grid.width * grid.height), 0);
    for (int y = 0; y < grid.height; y++)
        for (int x = 0; x < grid.width; x++)
            mask[static_cast<size_t>(y * grid.width + x)] = TessWinding(contours, TessSampleX(x), TessSampleY(y)) != 0;
    return mask;
}

inline int TessAt(const std::vector<int>& values, TessGrid grid, int x, int y)
{
    return values[static_cast<size_t>(y * grid.width + x)];
}
