// TessTesselator: polygon tessellation in the shape of libtess2's calls, on
// GLU's tessellator.
//
// The engine tessellates lasso paths with libtess2's few calls (new, add
// contour, tessellate, read vertices and elements, delete). This module
// offers exactly those, with the same names and meanings, over GLU's
// tessellator (the same SGI sweep algorithm), so the Tesselator reads as if
// it used libtess2 directly.
//
// What it does: contours are collected by tessAddContour and kept (copied)
// until the tessellator is deleted; tessTesselate runs GLU over all of them
// with the chosen winding rule and normal and answers plain triangles: the
// vertex array (x, y floats: every accepted input vertex, then the vertices
// made where edges cross) and the element array (three u32 indices into the
// vertex array per triangle). Triangles come out counter-clockwise with
// respect to the normal; flipping the normal's sign flips their winding.
// Self-crossing contours are handled: the crossing points become new
// vertices, owned here.
//
// What it does not do: no other element type (boundary contours, connected
// polygons) and no polygon size other than 3, no 3-D output, no input vertex
// indices. Contours holding a non-finite coordinate are refused (logged) and
// take no part; GLU's sweep cannot order them.
//
// Differences from libtess2 the caller may notice: the vertex array holds
// every input vertex (also those no triangle uses); contours stay after
// tessTesselate, so calling it again tessellates them again; the bucket
// sizes of libtess2's allocator do not exist (GLU manages its own mesh
// memory), the allocator serves the contour and output buffers.
//
// Ownership: tessNewTess answers a tessellator the caller frees with
// tessDeleteTess; the allocator record is copied. The arrays answered by
// tessGetVertices and tessGetElements belong to the tessellator and live
// until the next tessTesselate, tessAddContour or tessDeleteTess.
// Not synchronised; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Element index; TESS_UNDEF marks a corner a polygon does not have (never
// produced for triangles, kept for callers written against libtess2).
using TessIndex = uint32_t;
inline constexpr TessIndex TESS_UNDEF = ~static_cast<TessIndex>(0);

enum TessWindingRule {
    TESS_WINDING_ODD,
    TESS_WINDING_NONZERO,
    TESS_WINDING_POSITIVE,
    TESS_WINDING_NEGATIVE,
    TESS_WINDING_ABS_GEQ_TWO,
};

enum TessElementType {
    TESS_POLYGONS,
};

// The buffers' memory functions; null functions mean the standard heap.
struct TessAlloc {
    void* (*memalloc)(void* userData, size_t size);
    void* (*memrealloc)(void* userData, void* pointer, size_t size);
    void (*memfree)(void* userData, void* pointer);
    void* userData;  // passed to the three functions, may be null
};

struct TessTesselator;

// A new tessellator, or null when memory runs out (or GLU cannot make one).
// allocator may be null (standard heap).
TessTesselator* tessNewTess(const TessAlloc* allocator);
// Null does nothing.
void tessDeleteTess(TessTesselator* tess);

// Copies one contour of count vertices: size coordinates each (2 or 3; the
// third is ignored: the plane is z = 0), stride bytes from one vertex to the
// next. Refuses (and logs) a null pointer with a positive count, a bad size
// or stride, and a contour holding NaN or infinity. A count below 1 adds
// nothing.
void tessAddContour(TessTesselator* tess, int size, const void* pointer, int stride, int count);

// Tessellates every contour added so far. Supported: elementType
// TESS_POLYGONS, polySize 3, vertexSize 2; normal (3 floats) may be null
// for (0, 0, 1). Answers 1 on success (also when nothing was filled: zero
// elements), 0 on failure (unsupported arguments, GLU error, memory); after
// a failure the vertex and element arrays are empty.
int tessTesselate(TessTesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);

// The last tessellation's results; null tess answers 0 and null.
int tessGetVertexCount(const TessTesselator* tess);
const float* tessGetVertices(const TessTesselator* tess);  // 2 floats per vertex
int tessGetElementCount(const TessTesselator* tess);       // triangles
const TessIndex* tessGetElements(const TessTesselator* tess);  // 3 per triangle
