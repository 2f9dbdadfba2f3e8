/*
 * Converts lasso outlines between packed float pairs and vectors of points. One function unpacks a
 * single outline and drops unusable points; the other packs many outlines into a coordinate buffer
 * and a table locating each path in it. Packing counts everything first, so that limits are
 * checked and memory is reserved before any point is copied.
 */
#include "canvas/PenolithLassoPaths.h"

#include "foundation/ConsoleLog.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Both fields count points, not floats or bytes.
struct PathInfo {
    int64_t start;
    int64_t count;
};
static_assert(sizeof(PathInfo) == 16, "the engine reads 16 bytes per path");

constexpr size_t BytesPerPoint = 2 * sizeof(float);

} // namespace

PenolithLassoPath PenolithLassoPaths_PointsFromData(const foundation::Data* data)
{
    PenolithLassoPath points;
    if (!data || !data->Bytes())
        return points;
    size_t count = data->Length() / BytesPerPoint;
    if (data->Length() % BytesPerPoint != 0)
        foundation::ConsoleLog("PenolithLassoPaths: an outline of %zu bytes ends in part of a point; the part is "
                               "ignored",
                               data->Length());
    points.reserve(count);
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i) {
        float xy[2];
        // Copying avoids reading floats through a byte pointer that may not be aligned for them.
        std::memcpy(xy, data->Bytes() + i * BytesPerPoint, sizeof xy);
        // The tessellator cannot place a point at no position: such a point
        // is left out and the outline runs from its neighbour to the next.
        if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) {
            ++dropped;
            continue;
        }
        points.push_back(kit::PointMake(xy[0], xy[1]));
    }
    if (dropped)
        foundation::ConsoleLog("PenolithLassoPaths: %zu of %zu outline points are not finite; left out", dropped,
                               count);
    return points;
}

PenolithLassoPaths PenolithLassoPaths_Make(const std::vector<PenolithLassoPath>& paths)
{
    PenolithLassoPaths made;
    size_t total = 0;
    size_t withPoints = 0;
    for (const PenolithLassoPath& path : paths) {
        if (path.empty())
            continue;
        total += path.size();
        ++withPoints;
    }
    if (total == 0)
        return made;
    // The path count must fit the record's int, and the byte size of the points must not wrap
    // around size_t.
    if (withPoints > INT_MAX || total > SIZE_MAX / BytesPerPoint) {
        foundation::ConsoleLog("Lasso: %zu paths of %zu points are too many; nothing is filled", withPoints, total);
        return made;
    }
    std::vector<float> points;
    std::vector<PathInfo> infos;
    // Only the reservations need guarding: the loop below appends exactly the counted elements, so
    // neither vector grows again.
    try {
        points.reserve(2 * total);
        infos.reserve(withPoints);
    } catch (const std::bad_alloc&) {
        foundation::ConsoleLog("Lasso: no memory for %zu points; nothing is filled", total);
        return made;
    }
    for (const PenolithLassoPath& path : paths) {
        if (path.empty())
            continue;
        // The start is taken before the path's own points are appended. Paths of 3 and 2 points
        // give {0, 3} and {3, 2}.
        infos.push_back(PathInfo{static_cast<int64_t>(points.size() / 2), static_cast<int64_t>(path.size())});
        for (kit::Point p : path) {
            points.push_back(static_cast<float>(p.x));
            points.push_back(static_cast<float>(p.y));
        }
    }
    made.points = foundation::Data::Make(points.data(), points.size() * sizeof(float));
    made.infos = foundation::Data::Make(infos.data(), infos.size() * sizeof(PathInfo));
    if (!made.points || !made.infos) {
        foundation::ConsoleLog("Lasso: no memory for %zu points; nothing is filled", total);
        // A fresh record is returned so that a caller never sees one buffer without the other.
        return PenolithLassoPaths{};
    }
    made.pathCount = static_cast<int>(withPoints);
    return made;
}
