// Point lists for the filter tests: build an Array of float words from
// points, read one back, and free it with the scope.
#pragma once

#include "brushes/PointList.h"
#include "runtime/Array.h"

#include <memory>
#include <ostream>
#include <vector>

struct ArrayDeleter {
    void operator()(Array* a) const { Array_Free(a); }
};
using ArrayPtr = std::unique_ptr<Array, ArrayDeleter>;

inline ArrayPtr PointsArray(const std::vector<Point>& points)
{
    ArrayPtr a(Array_Alloc());
    for (Point p : points)
        PointList_Add(a.get(), p);
    return a;
}

inline std::vector<Point> PointsOf(const Array* a)
{
    std::vector<Point> points;
    PointList_ForEach(a, [&points](Point p) { points.push_back(p); });
    return points;
}

inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }

inline void PrintTo(Point p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
