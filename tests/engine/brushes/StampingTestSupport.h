// Helpers of the stamping tests: a brush with plain settings, a position
// handler that records every stamp position (or answers a fixed list), and
// a scope that puts the module-wide stamping state back.
#pragma once

#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/BrushStamping.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/TouchState.h"
#include "runtime/Array.h"

#include <vector>

namespace stamping_test {

// Stamp positions seen by the recording handler, in order.
inline std::vector<Point>& Recorded()
{
    static std::vector<Point> points;
    return points;
}

// Offsets the fixed-list handler answers around each position.
inline std::vector<Point>& Answers()
{
    static std::vector<Point> points;
    return points;
}

inline Array* RecordPosition(Point* position)
{
    Recorded().push_back(*position);
    return nullptr;
}

// Answers position + each offset of Answers(), recording the position.
inline Array* AnswerPositions(Point* position)
{
    static Array* list = Array_Alloc();
    static std::vector<Point> points;
    Recorded().push_back(*position);
    points.clear();
    for (Point offset : Answers())
        points.push_back(PointMake(position->x + offset.x, position->y + offset.y));
    Array_RemoveAll(list);
    for (Point& point : points)
        Array_AddLast(list, &point);
    return list;
}

// Restores the handler, buffer set, pen (tilt, altitude, azimuth), speed
// and scales on exit.
struct StampingScope {
    StampingScope()
    {
        Recorded().clear();
        Answers().clear();
        Brush_SetHandler(RecordPosition);
        Brush_SetUnit(0);
        usePencil = false;
        Brush_SetSpeed(0);
    }
    ~StampingScope()
    {
        Brush_SetHandler(nullptr);
        Brush_SetUnit(0);
        usePencil = false;
        altitudeAngle = savedAltitude;
        azimuthVector = savedAzimuth;
        Brush_SetSpeed(0);
        Brush_SetColorMixEnabled(true);
        BrushEnvironment_SetLayerScale(PointMake(1, 1));
        contentScaleFactor = PointMake(1, 1);
    }
    float savedAltitude = altitudeAngle;
    Point savedAzimuth = azimuthVector;
};

// A brush of the given width and flow, no jitter, default colour.
inline Brush* MakeBrush(float width, float flow)
{
    Brush* brush = Brush_Alloc();
    if (!brush)
        return nullptr;
    Brush_SetBrushWidth(brush, width);
    Brush_SetFlow(brush, flow);
    return brush;
}

// Lets go of what a test put into the brush by hand (shader, tip ids),
// which the brush did not take references for, then frees it.
inline void FreeBrush(Brush* brush)
{
    if (!brush)
        return;
    brush->shader = nullptr;
    brush->tapShader = nullptr;
    Array_RemoveAll(brush->tipTextures);
    Array_RemoveAll(brush->tapTipTextures);
    Brush_Free(brush);
}

// Renders consecutive segments along x from 0: lengths in order, share 1.
inline void StrokeAlongX(Brush* brush, const std::vector<float>& lengths, float y = 0)
{
    float x = 0;
    for (float length : lengths) {
        Renderer_RenderLine(&brush->renderer, PointMake(x, y), PointMake(x + length, y), 1.0f, nullptr);
        x += length;
    }
}

} // namespace stamping_test
