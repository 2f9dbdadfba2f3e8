// PenolithLassoPaths: lasso outlines in the two buffers the engine takes
// them in: every point of every path, path after path, as two 32-bit floats
// x, y; and per path 16 bytes, a signed 64-bit index of its first point and
// a signed 64-bit point count.
//
// Positions are the engine's: backing pixels of the drawing, y from the top.
// Paths without points are left out (they enclose nothing). With no point
// at all, or when the buffers cannot be had, the record holds no paths and
// no buffers, and so no shapes. The record owns its buffers.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <vector>

using PenolithLassoPath = std::vector<kit::Point>;

struct PenolithLassoPaths {
    int pathCount = 0;
    foundation::Ref<foundation::Data> points; // null without paths
    foundation::Ref<foundation::Data> infos;  // null without paths
};

// The whole float pairs of an outline the engine sent, in order; a trailing
// part of a pair and points with a coordinate that is not finite are left
// out (and logged); empty for null.
PenolithLassoPath PenolithLassoPaths_PointsFromData(const foundation::Data* data);

PenolithLassoPaths PenolithLassoPaths_Make(const std::vector<PenolithLassoPath>& paths);
