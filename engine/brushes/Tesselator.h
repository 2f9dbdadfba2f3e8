// Tesselator: fills closed paths on the GPU as anti-aliased white coverage.
//
// One tesselator exists per process, `currentTesselator`, absent until the
// first Tesselator_Create. A fill creates a fresh one (which releases the
// previous one), adds its contours, renders once, and leaves it in place
// until the next creation. Contours are tessellated with the nonzero
// winding rule (TessTesselator.h): overlapping contours fill their union, a
// contour inside another running the same way makes no hole, self-crossing
// lassos fill every lobe.
//
// Rendering draws the triangles into the framebuffer bound by the caller
// with "colorShader", additive blending and the colour 1/9 + 1/255 in every
// channel, nine times at sub-pixel offsets of 0.32 points around the true
// position: inside the shape the passes saturate to white, along the
// outline a pixel gets the share of the passes that reach it. The blend
// function, colour, matrices and vertex pointer of the emulated context
// (Context.h) are left as the draw set them (the projection without the
// last offset, no vertex pointer).
//
// Closing lasso paths and flattening curves: TesselatorPath.h; the tuning
// settings: TesselatorSettings.h.
//
// Ownership: the current tesselator owns its tessellator object, the
// contours copied into it and one reference to "colorShader". Callers own
// the point buffers they add (copied at once). Engine thread only, with the
// host's GL context current; not synchronised.
#pragma once

#include "brushes/TessTesselator.h"
#include "runtime/Geometry.h"

#include <cstddef>
#include <cstdint>

struct Shader;

struct Tesselator {
    TessAlloc allocator;  // the standard heap
    Shader* shader;       // "colorShader", one reference
    TessTesselator* tess;
};

// Null until the first successful Tesselator_Create.
extern Tesselator* currentTesselator;

// Releases the current tesselator and makes a new one current. Answers it,
// or null (no current tesselator) when memory runs out or the shader cannot
// be had.
Tesselator* Tesselator_Create();
// Releases the current tesselator; none is current afterwards.
void Tesselator_Release();

// Adds one contour of count points, (x, y) floats, 8 bytes per point, to the
// current tesselator. No current tesselator, null points or a count below 1
// add nothing; a contour with a non-finite coordinate is refused (logged).
void Tesselator_AddShape(const float* points, int count);

// One contour of a host's answer: its first point and its point count.
struct TesselatorPathInfo {
    int64_t start;
    int64_t count;
};

// Adds pathCount contours, path i being infos[i].count points from point
// infos[i].start of points (pointCount points in all). Every number comes
// from outside, so all are checked first: pathCount within 0 .. infoCount,
// each start and count non-negative and the path inside the points. Any
// fault refuses the whole answer: nothing is added, the fault is logged
// under logTag, and false is answered. Each accepted path is logged as
// "Path info start = %d, point count = %d" under logTag.
bool Tesselator_AddShapes(const float* points, size_t pointCount, const TesselatorPathInfo* infos, size_t infoCount,
                          int64_t pathCount, const char* logTag);

// Tessellates every contour added since Tesselator_Create and draws it into
// the bound framebuffer. rect: the target's bounds in pixels; path
// coordinates are points, scaled by the engine's `contentScaleFactor`
// (renderer/DrawingRendererState.h); flip mirrors the drawing vertically (a
// point at y is drawn where an unflipped point at rect height /
// contentScaleFactor.y - y would be). Draws nothing without a current
// tesselator, when the tessellation fails, or for an empty or non-finite
// rect or a non-positive or non-finite scale (logged).
void Tesselator_Render(bool flip, Rect rect);
