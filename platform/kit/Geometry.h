// Geometry: the kit's points, sizes and rectangles, in doubles.
//
// The kit keeps the platform's view geometry: y grows upwards, frames and
// bounds are in points, and backing pixels are points times the window's
// backing scale. Rectangles are origin plus size; a rectangle with a negative
// size is not standardised (RectStandardize makes it so). The engine's float
// geometry (runtime/Geometry.h) is for the engine's side of the PE calls; the
// kit never includes engine headers.
#pragma once

namespace kit {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
};

struct Rect {
    Point origin;
    Size size;
};

inline Point PointMake(double x, double y) { return Point{x, y}; }
inline Size SizeMake(double width, double height) { return Size{width, height}; }
inline Rect RectMake(double x, double y, double width, double height) { return Rect{{x, y}, {width, height}}; }

inline double RectMinX(Rect r) { return r.origin.x; }
inline double RectMinY(Rect r) { return r.origin.y; }
inline double RectMaxX(Rect r) { return r.origin.x + r.size.width; }
inline double RectMaxY(Rect r) { return r.origin.y + r.size.height; }
inline double RectMidX(Rect r) { return r.origin.x + r.size.width * 0.5; }
inline double RectMidY(Rect r) { return r.origin.y + r.size.height * 0.5; }

bool PointEqual(Point a, Point b);
bool SizeEqual(Size a, Size b);
bool RectEqual(Rect a, Rect b);
// True for a zero or negative width or height.
bool RectIsEmpty(Rect r);
// Positive width and height, covering the same area.
Rect RectStandardize(Rect r);
// Half-open, as the platform's mouse-in-rect test: the minimum edges belong to
// the rectangle, the maximum edges do not. An empty rectangle holds nothing.
bool RectContainsPoint(Rect r, Point p);
Rect RectOffset(Rect r, double dx, double dy);
// The common area; the zero rectangle when they do not overlap.
Rect RectIntersection(Rect a, Rect b);
// The smallest rectangle holding both; an empty one counts for nothing.
Rect RectUnion(Rect a, Rect b);

} // namespace kit
