/*
 * Compares, tests and combines rectangles passed by value, keeping no state. The functions differ
 * on negative sizes: RectIntersection standardises both inputs, while RectUnion and
 * RectContainsPoint count such a rectangle as empty. Standardise before calling those two if a
 * negative size is meant to cover an area.
 */
#include "kit/Geometry.h"

#include <algorithm>

namespace kit {

bool PointEqual(Point a, Point b) { return a.x == b.x && a.y == b.y; }

bool SizeEqual(Size a, Size b) { return a.width == b.width && a.height == b.height; }

bool RectEqual(Rect a, Rect b) { return PointEqual(a.origin, b.origin) && SizeEqual(a.size, b.size); }

// The negated comparisons make a width or height that is not a number count as empty too.
bool RectIsEmpty(Rect r) { return !(r.size.width > 0.0) || !(r.size.height > 0.0); }

Rect RectStandardize(Rect r)
{
    // An origin x of 10 with width -4 becomes 6 with width 4.
    if (r.size.width < 0.0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0.0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

bool RectContainsPoint(Rect r, Point p)
{
    if (RectIsEmpty(r))
        return false;
    return p.x >= RectMinX(r) && p.x < RectMaxX(r) && p.y >= RectMinY(r) && p.y < RectMaxY(r);
}

Rect RectOffset(Rect r, double dx, double dy) { return RectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height); }

Rect RectIntersection(Rect a, Rect b)
{
    a = RectStandardize(a);
    b = RectStandardize(b);
    double minX = std::max(RectMinX(a), RectMinX(b));
    double minY = std::max(RectMinY(a), RectMinY(b));
    double maxX = std::min(RectMaxX(a), RectMaxX(b));
    double maxY = std::min(RectMaxY(a), RectMaxY(b));
    // Touching edges are no overlap: 0..10 and 10..20 give minX = maxX = 10.
    if (maxX <= minX || maxY <= minY)
        return Rect{};
    return RectMake(minX, minY, maxX - minX, maxY - minY);
}

Rect RectUnion(Rect a, Rect b)
{
    if (RectIsEmpty(b))
        return a;
    if (RectIsEmpty(a))
        return b;
    double minX = std::min(RectMinX(a), RectMinX(b));
    double minY = std::min(RectMinY(a), RectMinY(b));
    return RectMake(minX, minY, std::max(RectMaxX(a), RectMaxX(b)) - minX, std::max(RectMaxY(a), RectMaxY(b)) - minY);
}

} // namespace kit
