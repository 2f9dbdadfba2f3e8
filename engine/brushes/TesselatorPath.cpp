/*
 * Closes an open lasso with a flattened cubic Bezier and thins closed contours by triangle area.
 * Closing copies the path's points out, finds the first and last of them outside a radius around
 * the midpoint of the ends, rewrites the path with that range and appends the curve. The untrimmed
 * copy has to outlive the rewrite, because the curve's end directions are read from it.
 * Simplification is independent of closing and works on raw float buffers; the two share only
 * small vector helpers and the process-wide settings.
 */
#include "brushes/TesselatorPath.h"

#include "brushes/PointList.h"
#include "brushes/TesselatorSettings.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const char* const kTag = "TESSELATOR";

// Recursion limit of the flattening and its tolerance (the control points
// lie less than this far from the chord, taken together).
constexpr int kMaxCurveDepth = 10;
constexpr float kFlatness = 0.5f;
// The closing curve's ends follow the path over at most this much of it.
constexpr float kSmoothShare = 0.05f;
constexpr float kMaxSmoothLength = 30.0f;

float Length(Point a, Point b)
{
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A zero vector stays zero instead of dividing by zero. A curve handle scaled from it then falls
// on its own end point.
Point NormalizePoint(Point v)
{
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f)
        return PointMake(v.x / length, v.y / length);
    return PointMake(0.0f, 0.0f);
}

// Half the absolute cross product of two sides, worked in double so that large coordinates keep
// their small differences. For (0,0), (10,0), (0,10) it is 0.5 * |10 * 10 - 0 * 0| = 50.
float triangleArea(Point a, Point b, Point c)
{
    double area = 0.5 * std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                  (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
    return static_cast<float>(area);
}

Point Add(Point a, Point b) { return PointMake(a.x + b.x, a.y + b.y); }
Point Sub(Point a, Point b) { return PointMake(a.x - b.x, a.y - b.y); }
Point Scale(Point a, float s) { return PointMake(a.x * s, a.y * s); }
Point Mid(Point a, Point b) { return PointMake((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// The path's points, or false (logged) when its values cannot be points.
bool ReadPath(const Array* path, std::vector<Point>* points)
{
    if (Array_Length(path) % 2 != 0) {
        Log(0, kTag, "Tesselator_ClosePath: refused path of %u values (not x, y pairs)\n", Array_Length(path));
        return false;
    }
    // Points are still collected after a bad one; on false the caller must drop the vector.
    bool finite = true;
    PointList_ForEach(path, [points, &finite](Point p) {
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        points->push_back(p);
    });
    if (!finite)
        Log(0, kTag, "Tesselator_ClosePath: refused path with a non-finite coordinate\n");
    return finite;
}

float PathLength(const std::vector<Point>& p)
{
    float length = 0.0f;
    for (size_t k = 1; k < p.size(); k++)
        length += Length(p[k], p[k - 1]);
    return length;
}

// min(width, height) of the points' bounding box.
float SmallerBoxSide(const std::vector<Point>& p)
{
    // Needs at least one point, which the count test in Tesselator_ClosePath ensures.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (Point q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return std::min(maxX - minX, maxY - minY);
}

// Direction in which the path leaves `from` (index start, walking by step):
// from the average of the nearby points towards `from`; (0, 0) when no
// other point is near enough.
Point EndDirection(const std::vector<Point>& p, long start, long step, float smoothLength)
{
    Point from = p[start];
    Point sum = PointMake(0.0f, 0.0f);
    float walked = 0.0f;
    int taken = 0;
    long n = static_cast<long>(p.size());
    for (long k = start; k >= 0 && k < n; k += step) {
        // Each step adds the straight distance back to `from`, not the step's own length. With
        // points 1 apart on a line and a limit of 5 the sums run 0, 1, 3, 6, so three points are
        // averaged. The first term is 0, so at least one point is taken and the division below
        // never meets a zero.
        walked += Length(p[k], from);
        if (walked > smoothLength)
            break;
        sum = Add(sum, p[k]);
        taken++;
    }
    Point average = Scale(sum, 1.0f / static_cast<float>(taken));
    return NormalizePoint(Sub(from, average));
}

void ReplacePath(Array* path, const std::vector<Point>& p, size_t first, size_t last)
{
    Array_RemoveAll(path);
    for (size_t k = first; k <= last; k++)
        PointList_Add(path, p[k]);
}

}  // namespace

// Splits the curve at its middle until a piece is nearly straight, then adds that piece's end
// point. Leaving out the start keeps the joint of two pieces from appearing twice. The depth limit
// bounds the output to 1024 points.
void Tesselator_AppendCurveToPath(Array* path, int depth, Point p1, Point p2, Point p3, Point p4)
{
    if (!path || depth > kMaxCurveDepth)
        return;
    Point p12 = Mid(p1, p2), p23 = Mid(p2, p3), p34 = Mid(p3, p4);
    Point p123 = Mid(p12, p23);
    Point d = Sub(p4, p1);
    float d2 = std::fabs((p2.x - p4.x) * d.y - (p2.y - p4.y) * d.x);
    float d3 = std::fabs((p3.x - p4.x) * d.y - (p3.y - p4.y) * d.x);
    // d2 and d3 are the control points' distances from the chord times the chord's length, so
    // comparing squares needs no root or division. For a chord from (0,0) to (10,0) with controls
    // at (3,0.2) and (7,0.2), each is 2 and 16 < 0.25 * 100 passes. A chord of zero length never
    // passes the strict test and is split.
    if ((d2 + d3) * (d2 + d3) < kFlatness * kFlatness * (d.x * d.x + d.y * d.y)) {
        PointList_Add(path, p4);
        return;
    }
    Point p234 = Mid(p23, p34);
    Point p1234 = Mid(p123, p234);
    // The first half must go before the second so that the points follow the direction of travel.
    Tesselator_AppendCurveToPath(path, depth + 1, p1, p12, p123, p1234);
    Tesselator_AppendCurveToPath(path, depth + 1, p1234, p234, p34, p4);
}

void Tesselator_ClosePath(Array* path)
{
    if (PointList_Count(path) < 2)
        return;
    std::vector<Point> p;
    if (!ReadPath(path, &p))
        return;
    size_t n = p.size();
    // A path 400 long gives 20; one 1000 long would give 50 and is capped at 30.
    float smoothLength = std::min(PathLength(p) * kSmoothShare, kMaxSmoothLength);
    Point first = p[0], last = p[n - 1];
    Point mid = Scale(Add(first, last), 0.5f);
    // With the initial factors, a box side of 100 and a gap of 30 give min(40, 30) = 30. Each end
    // lies 15 from the midpoint, so both get trimmed.
    float radius = std::min(SmallerBoxSide(p) * Tesselator_CloseMaxRadiusFactor,
                            Length(first, last) * Tesselator_CloseRadiusFactor);

    size_t i = 0;
    // A point exactly on the radius is trimmed too. When the ends coincide the radius is 0, and
    // the points lying on the midpoint still go.
    while (i < n && !(Length(p[i], mid) > radius))
        i++;
    if (i == n)
        return;  // every point is inside the radius: nothing to start the curve from
    size_t j = n - 1;
    // Stops at i at the latest, and p[i] is already known to lie outside the radius, so p[j] does
    // too.
    while (j > i && !(Length(p[j], mid) > radius))
        j--;

    ReplacePath(path, p, i, j);
    Point start = p[i], end = p[j];
    Point startDir = EndDirection(p, static_cast<long>(i), 1, smoothLength);
    Point endDir = EndDirection(p, static_cast<long>(j), -1, smoothLength);

    if (!Tesselator_CloseWithMiddlePoint) {
        float len = Length(end, start);
        // The curve runs from end to start with handles half the gap long. startDir points away
        // from the path, so the curve enters start already heading along the path.
        Tesselator_AppendCurveToPath(path, 0, end, Add(end, Scale(endDir, len / 2.0f)),
                                     Add(start, Scale(startDir, len / 2.0f)), start);
        return;
    }
    // Both halves use this one direction, with a handle on either side of mid, so the curve passes
    // through mid without a corner.
    Point midDir = NormalizePoint(Sub(start, end));
    float len1 = Length(end, mid);
    Tesselator_AppendCurveToPath(path, 0, end, Add(end, Scale(endDir, len1 / 2.0f)),
                                 Sub(mid, Scale(midDir, len1 / 2.0f)), mid);
    float len2 = Length(start, mid);
    Tesselator_AppendCurveToPath(path, 0, mid, Add(mid, Scale(midDir, len2 / 2.0f)),
                                 Add(start, Scale(startDir, len2 / 2.0f)), start);
}

void Tesselator_VisvalingamSimplification(const float* points, int count, float** outPoints, int* outCount)
{
    // Cleared before the checks, so every early return leaves null and 0 behind.
    if (outPoints)
        *outPoints = nullptr;
    if (outCount)
        *outCount = 0;
    if (!points || count < 1 || !outPoints || !outCount)
        return;
    // Indices are thinned instead of coordinates, leaving the caller's buffer untouched.
    std::vector<int> kept(static_cast<size_t>(count));
    for (int k = 0; k < count; k++)
        kept[static_cast<size_t>(k)] = k;
    auto at = [points](int index) { return PointMake(points[2 * index], points[2 * index + 1]); };

    while (kept.size() > 3) {
        size_t m = kept.size();
        size_t smallest = 0;
        float smallestArea = 0.0f;
        for (size_t k = 0; k < m; k++) {
            // The neighbours wrap around because the contour is closed; adding m before
            // subtracting 1 keeps the unsigned index from underflowing at k = 0.
            float area = triangleArea(at(kept[k]), at(kept[(k + m - 1) % m]), at(kept[(k + 1) % m]));
            if (k == 0 || area < smallestArea) {
                smallest = k;
                smallestArea = area;
            }
        }
        // An area equal to the threshold is still dropped. In a square of side 10 each corner's
        // area is 50, so at the initial threshold the first corner goes and the remaining triangle
        // ends the loop.
        if (smallestArea > Tesselator_VisvalingamThresholdArea)
            break;
        kept.erase(kept.begin() + static_cast<long>(smallest));
    }

    size_t total = kept.size() + 1;
    float* out = static_cast<float*>(std::malloc(total * 2 * sizeof(float)));
    if (!out) {
        Log(0, kTag, "Tesselator_VisvalingamSimplification: out of memory\n");
        return;
    }
    for (size_t k = 0; k < kept.size(); k++) {
        out[2 * k] = points[2 * kept[k]];
        out[2 * k + 1] = points[2 * kept[k] + 1];
    }
    // Close on the first point kept: the input's first point may be gone.
    out[2 * kept.size()] = out[0];
    out[2 * kept.size() + 1] = out[1];
    *outPoints = out;
    *outCount = static_cast<int>(total);
    Log(LogLevel_Debug, "", "simplified count = %d\n", *outCount);
}
