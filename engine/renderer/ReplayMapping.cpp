/*
 * Turns recorded points into replay-document points by plain arithmetic with no shared state. The
 * fit scale is worked out first and can refuse the mapping, and the mapped point is then centred,
 * offset, turned and stored only if finite.
 */
#include "renderer/ReplayMapping.h"

#include <algorithm>
#include <cmath>

namespace {

bool Positive(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

bool ReplayMapping_FitScale(const ReplayMapping& mapping, float* scale)
{
    if (!Positive(mapping.recordedSize.x) || !Positive(mapping.recordedSize.y) ||
        !std::isfinite(mapping.replaySize.x) || !std::isfinite(mapping.replaySize.y))
        return false;
    float s = std::min(mapping.replaySize.x / mapping.recordedSize.x, mapping.replaySize.y / mapping.recordedSize.y);
    if (!std::isfinite(s))
        return false;
    *scale = s;
    return true;
}

bool ReplayMapping_Map(const ReplayMapping& mapping, Point p, Point* mapped)
{
    float s;
    float sx = mapping.contentScale.x;
    float sy = mapping.contentScale.y;
    if (!ReplayMapping_FitScale(mapping, &s) || !Positive(sx) || !Positive(sy))
        return false;
    Point r = mapping.replaySize;
    Point c = mapping.recordedSize;
    // The leftover pixels are halved and divided into points: C 100 x 100 in R 200 x 100 gives s =
    // 1, so at sx = 2 the x margin is 100 / 4 = 25.
    Point q = PointMake(mapping.offset.x + (r.x - c.x * s) / (2.0f * sx) + s * p.x,
                        mapping.offset.y + (r.y - c.y * s) / (2.0f * sy) + s * p.y);
    float cx = r.x / (2.0f * sx);
    float cy = r.y / (2.0f * sy);
    switch (mapping.quarterTurns) {
    // With the centre at (100, 50), (100, 60) lands on (110, 50).
    case 1:
        q = PointMake(cx + (q.y - cy), cy - (q.x - cx));
        break;
    case 2:
        q = PointMake(r.x / sx - q.x, r.y / sy - q.y);
        break;
    case 3:
        q = PointMake(cx - (q.y - cy), cy + (q.x - cx));
        break;
    default:
        break;
    }
    if (!std::isfinite(q.x) || !std::isfinite(q.y))
        return false;
    *mapped = q;
    return true;
}
