// TesselatorPath: the CPU side of lasso filling: closing an open lasso
// smoothly, flattening cubic Beziers into points, and simplifying a closed
// contour.
//
// Paths are stroke point lists (PointList.h: an Array of float words x, y,
// x, y ... in layer points). Closing trims the points of both ends that lie
// within a radius of the ends' midpoint (the overlap of a lasso drawn past
// its start) and bridges the gap with a cubic Bezier that leaves the end
// along its incoming direction and arrives at the start along its outgoing
// one. The radius comes from the settings (TesselatorSettings.h): the
// smaller of CloseMaxRadiusFactor x the bounding box's smaller side and
// CloseRadiusFactor x the gap between the ends.
//
// Refusals: a path with fewer than two points, an odd number of values or a
// non-finite value is left as it was (the last two logged); so is a path
// whose points all lie within the radius, which has no point to start the
// closing curve from.
//
// Ownership: the functions borrow the arrays and buffers they are given;
// Tesselator_VisvalingamSimplification answers a new buffer the caller
// frees with free(). Engine thread only.
#pragma once

#include "runtime/Array.h"
#include "runtime/Geometry.h"

#include <cstdint>

// Closes the path in place: it then ends on its (possibly trimmed) first point.
void Tesselator_ClosePath(Array* path);

// Appends the cubic Bezier p1 .. p4 flattened to within 0.5 points, without
// its start p1; recursion stops below depth 10 (callers pass 0). A null
// path does nothing.
void Tesselator_AppendCurveToPath(Array* path, int depth, Point p1, Point p2, Point p3, Point p4);

// Visvalingam-Whyatt on a closed contour of count points (x, y floats):
// drops the point of the smallest triangle with its neighbours while that
// area is at most Tesselator_VisvalingamThresholdArea and more than three
// points remain. *outPoints gets a new buffer of the remaining points and a
// closing copy of the first of them (the input's first point, unless that
// was dropped), *outCount their number; logs "simplified count = %d". Null
// points or a count below 1 answer null and 0.
void Tesselator_VisvalingamSimplification(const float* points, int count, float** outPoints, int* outCount);
