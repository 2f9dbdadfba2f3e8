/*
 * Collects contours in growable buffers and turns them into triangles by driving GLU through
 * callbacks. A run first copies the stored points into the output vertices, then feeds them to GLU
 * with their index as the data word; GLU answers with those words for triangle corners and asks
 * for a new vertex where edges cross. The callbacks reach the tessellator through the polygon data
 * pointer and cannot return an error, so they set a shared failed flag that the run checks once
 * GLU is done. Contours outlive a run, while vertices and elements are rebuilt by the next one.
 */
#include "brushes/TessTesselator.h"

#include "runtime/Log.h"

#include <GL/glu.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* const kTag = "TESSELATOR";

// The most vertices one tessellator takes, inputs and crossings together;
// keeps every index and byte count far inside int and size_t.
constexpr size_t kMaxVertices = INT_MAX / 8;

void* HeapAlloc(void*, size_t size) { return std::malloc(size); }
void* HeapRealloc(void*, void* pointer, size_t size) { return std::realloc(pointer, size); }
void HeapFree(void*, void* pointer) { std::free(pointer); }

// A growable array of T in the tessellator's allocator. Growing never
// throws: it answers false and leaves the contents as they were.
template <typename T>
struct Buffer {
    T* data = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};

}  // namespace

// The contour buffers are the lasting input and the vertex and element buffers the result of one
// run. The buffers and the record itself come from the allocator stored here, so it must stay
// usable until the record is released.
struct TessTesselator {
    TessAlloc allocator;
    GLUtesselator* glu;
    Buffer<float> contourPoints;     // x, y of every accepted vertex, contours one after another
    Buffer<uint32_t> contourCounts;  // vertices per accepted contour
    Buffer<float> vertices;          // output: x, y
    Buffer<TessIndex> elements;      // output: 3 per triangle
    bool failed;                     // set by the callbacks during one tessellation
    GLenum gluError;                 // the first error GLU reported, 0 when none
};

namespace {

// Makes room for extra more items without changing count. Capacity starts at 64 and doubles: with
// 60 items stored and 10 more wanted, 70 exceeds 64 and the buffer grows to 128. A successful
// growth may move the data, so pointers taken earlier become stale.
template <typename T>
bool Buffer_Reserve(TessTesselator* tess, Buffer<T>* buffer, size_t extra)
{
    // Limiting the item count to half of what size_t can address keeps both the doubling and the
    // byte count below from overflowing.
    if (extra > SIZE_MAX / sizeof(T) / 2 - buffer->count)
        return false;
    size_t needed = buffer->count + extra;
    if (needed <= buffer->capacity)
        return true;
    size_t capacity = buffer->capacity ? buffer->capacity : 64;
    while (capacity < needed)
        capacity *= 2;
    // The first growth passes a null pointer, so memrealloc must then allocate afresh, as realloc
    // does. On failure the old block must stay valid, because the buffer goes on using it.
    void* grown = tess->allocator.memrealloc(tess->allocator.userData, buffer->data, capacity * sizeof(T));
    if (!grown)
        return false;
    buffer->data = static_cast<T*>(grown);
    buffer->capacity = capacity;
    return true;
}

template <typename T>
bool Buffer_Append(TessTesselator* tess, Buffer<T>* buffer, const T* values, size_t n)
{
    // An empty append may come with null values and a buffer that has no memory yet, as when
    // tessTesselate runs without contours; returning here keeps those nulls away from memcpy.
    if (n == 0)
        return true;
    if (!Buffer_Reserve(tess, buffer, n))
        return false;
    std::memcpy(buffer->data + buffer->count, values, n * sizeof(T));
    buffer->count += n;
    return true;
}

template <typename T>
void Buffer_Free(TessTesselator* tess, Buffer<T>* buffer)
{
    if (buffer->data)
        tess->allocator.memfree(tess->allocator.userData, buffer->data);
    *buffer = Buffer<T>();
}

// Resets the counts only; the memory stays with the buffers for the next run.
void ClearResults(TessTesselator* tess)
{
    tess->vertices.count = 0;
    tess->elements.count = 0;
}

// GLU hands each vertex's data word back to us; it carries index + 1,
// because a null word means "no data" to GLU.
void* WordFromIndex(size_t index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1)); }
TessIndex IndexFromWord(void* word) { return static_cast<TessIndex>(reinterpret_cast<uintptr_t>(word) - 1); }

TessTesselator* FromPolygonData(void* polygonData) { return static_cast<TessTesselator*>(polygonData); }

void GLAPIENTRY OnBegin(GLenum type, void* polygonData)
{
    // The edge-flag callback makes GLU emit independent triangles only.
    if (type != GL_TRIANGLES)
        FromPolygonData(polygonData)->failed = true;
}

void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

// GLU calls this once per triangle corner, so three calls in a row make one element. The word is
// either an input index from FeedContours or a crossing index from OnCombine.
void GLAPIENTRY OnVertex(void* vertexData, void* polygonData)
{
    TessTesselator* tess = FromPolygonData(polygonData);
    TessIndex index = IndexFromWord(vertexData);
    if (!Buffer_Append(tess, &tess->elements, &index, 1))
        tess->failed = true;
}

void GLAPIENTRY OnEnd(void*) {}

// Called where edges cross or vertices coincide. GLU has already computed the position, so the
// neighbours' weights are not needed. The new vertex goes behind the ones already in the output:
// with 4 input vertices at indices 0 to 3, the first one made here gets index 4.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* vertexData[4], GLfloat[4], void** outData, void* polygonData)
{
    TessTesselator* tess = FromPolygonData(polygonData);
    float xy[2] = {static_cast<float>(coords[0]), static_cast<float>(coords[1])};
    size_t index = tess->vertices.count / 2;
    if (index >= kMaxVertices || !Buffer_Append(tess, &tess->vertices, xy, 2)) {
        // Keep GLU going on an existing vertex; the result is thrown away.
        tess->failed = true;
        *outData = vertexData[0];
        return;
    }
    *outData = WordFromIndex(index);
}

void GLAPIENTRY OnError(GLenum error, void* polygonData)
{
    TessTesselator* tess = FromPolygonData(polygonData);
    tess->failed = true;
    // Later errors in the same run are often consequences of the first, so the first is the one
    // kept for the log.
    if (!tess->gluError)
        tess->gluError = error;
}

using Callback = void(GLAPIENTRY*)();

// The _DATA variants pass on the pointer given to gluTessBeginPolygon, which is how the callbacks
// find their tessellator. GLU takes the callbacks as one generic function type, so each signature
// must match its constant exactly; the casts hide a mismatch from the compiler.
void RegisterCallbacks(GLUtesselator* glu)
{
    gluTessCallback(glu, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(OnBegin));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(OnEdgeFlag));
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(OnVertex));
    gluTessCallback(glu, GLU_TESS_END_DATA, reinterpret_cast<Callback>(OnEnd));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(OnCombine));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(OnError));
}

bool GLUWindingRule(int rule, GLdouble* glu)
{
    switch (rule) {
    case TESS_WINDING_ODD: *glu = GLU_TESS_WINDING_ODD; return true;
    case TESS_WINDING_NONZERO: *glu = GLU_TESS_WINDING_NONZERO; return true;
    case TESS_WINDING_POSITIVE: *glu = GLU_TESS_WINDING_POSITIVE; return true;
    case TESS_WINDING_NEGATIVE: *glu = GLU_TESS_WINDING_NEGATIVE; return true;
    case TESS_WINDING_ABS_GEQ_TWO: *glu = GLU_TESS_WINDING_ABS_GEQ_TWO; return true;
    default: return false;
    }
}

// Reads the contour's x, y pairs into points; false when one is not finite.
bool ReadContour(const void* pointer, int stride, int count, float* points)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(pointer);
    for (int k = 0; k < count; k++) {
        float xy[2];
        // The stride is in bytes and need not keep the floats aligned, so the pair is copied out
        // instead of read through a float pointer. A third coordinate is stepped over by the
        // stride.
        std::memcpy(xy, bytes + static_cast<size_t>(k) * static_cast<size_t>(stride), sizeof xy);
        if (!std::isfinite(xy[0]) || !std::isfinite(xy[1]))
            return false;
        points[2 * k] = xy[0];
        points[2 * k + 1] = xy[1];
    }
    return true;
}

// Feeds every stored contour to GLU; vertex k of the store has index k.
void FeedContours(TessTesselator* tess)
{
    const float* point = tess->contourPoints.data;
    size_t index = 0;
    for (size_t c = 0; c < tess->contourCounts.count; c++) {
        gluTessBeginContour(tess->glu);
        // The index runs on across contours: after a contour of 3 vertices, the next one starts at
        // index 3. This must match the order in which the points lie in the output vertices.
        for (uint32_t k = 0; k < tess->contourCounts.data[c]; k++, index++, point += 2) {
            GLdouble location[3] = {point[0], point[1], 0.0};  // GLU copies the location
            gluTessVertex(tess->glu, location, WordFromIndex(index));
        }
        gluTessEndContour(tess->glu);
    }
}

}  // namespace

TessTesselator* tessNewTess(const TessAlloc* allocator)
{
    TessAlloc heap = {HeapAlloc, HeapRealloc, HeapFree, nullptr};
    TessAlloc chosen = allocator ? *allocator : heap;
    // One missing function replaces the whole set, userData included, so that memory from one
    // allocator never reaches another's release function.
    if (!chosen.memalloc || !chosen.memrealloc || !chosen.memfree)
        chosen = heap;
    TessTesselator* tess = static_cast<TessTesselator*>(chosen.memalloc(chosen.userData, sizeof(TessTesselator)));
    if (!tess)
        return nullptr;
    // The raw memory becomes a value-initialised record here: null buffers, zero counts and no
    // error.
    new (tess) TessTesselator();
    tess->allocator = chosen;
    tess->glu = gluNewTess();
    if (!tess->glu) {
        chosen.memfree(chosen.userData, tess);
        return nullptr;
    }
    RegisterCallbacks(tess->glu);
    return tess;
}

void tessDeleteTess(TessTesselator* tess)
{
    if (!tess)
        return;
    // The buffers are released through the allocator held in the record, so the record goes last,
    // with the allocator copied out of it first.
    gluDeleteTess(tess->glu);
    Buffer_Free(tess, &tess->contourPoints);
    Buffer_Free(tess, &tess->contourCounts);
    Buffer_Free(tess, &tess->vertices);
    Buffer_Free(tess, &tess->elements);
    TessAlloc allocator = tess->allocator;
    allocator.memfree(allocator.userData, tess);
}

void tessAddContour(TessTesselator* tess, int size, const void* pointer, int stride, int count)
{
    if (!tess || count < 1)
        return;
    if (!pointer || size < 2 || size > 3 || stride < size * static_cast<int>(sizeof(float))) {
        Log(0, kTag, "tessAddContour: refused contour (size %d, stride %d, count %d)\n", size, stride, count);
        return;
    }
    size_t stored = tess->contourPoints.count / 2;
    // Comparing with the room left avoids a sum that could overflow; stored never exceeds
    // kMaxVertices because of this same test.
    if (static_cast<size_t>(count) > kMaxVertices - stored) {
        Log(0, kTag, "tessAddContour: refused contour of %d vertices: too many\n", count);
        return;
    }
    // Room in both buffers is secured before either count changes. ReadContour then writes behind
    // the counted points, so a contour refused halfway leaves nothing behind: the counts move only
    // after it has succeeded.
    if (!Buffer_Reserve(tess, &tess->contourPoints, 2 * static_cast<size_t>(count)) ||
        !Buffer_Reserve(tess, &tess->contourCounts, 1)) {
        Log(0, kTag, "tessAddContour: out of memory for %d vertices\n", count);
        return;
    }
    if (!ReadContour(pointer, stride, count, tess->contourPoints.data + tess->contourPoints.count)) {
        Log(0, kTag, "tessAddContour: refused contour with a non-finite coordinate\n");
        return;
    }
    tess->contourPoints.count += 2 * static_cast<size_t>(count);
    tess->contourCounts.data[tess->contourCounts.count++] = static_cast<uint32_t>(count);
    // The results no longer match the stored contours, so they are dropped until the next run.
    ClearResults(tess);
}

int tessTesselate(TessTesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal)
{
    if (!tess)
        return 0;
    ClearResults(tess);
    GLdouble rule;
    if (!GLUWindingRule(windingRule, &rule) || elementType != TESS_POLYGONS || polySize != 3 || vertexSize != 2) {
        Log(0, kTag, "tessTesselate: unsupported request (rule %d, element type %d, polygon size %d, vertex size %d)\n",
            windingRule, elementType, polySize, vertexSize);
        return 0;
    }
    // The input points must be in place before GLU starts: their positions here are the indices
    // FeedContours hands out, and OnCombine numbers its vertices from the end of this array.
    if (!Buffer_Append(tess, &tess->vertices, tess->contourPoints.data, tess->contourPoints.count)) {
        Log(0, kTag, "tessTesselate: out of memory\n");
        return 0;
    }
    tess->failed = false;
    tess->gluError = 0;
    gluTessProperty(tess->glu, GLU_TESS_WINDING_RULE, rule);
    gluTessProperty(tess->glu, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    // Setting a normal keeps GLU from deriving one from the points, so the triangles' winding does
    // not depend on the direction in which the contours were drawn.
    if (normal)
        gluTessNormal(tess->glu, normal[0], normal[1], normal[2]);
    else
        gluTessNormal(tess->glu, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess->glu, tess);
    FeedContours(tess);
    gluTessEndPolygon(tess->glu);
    // The callbacks' failures surface here. A count that is not a multiple of 3 would mean an
    // incomplete triangle.
    if (tess->failed || tess->elements.count % 3 != 0) {
        if (tess->gluError)
            Log(0, kTag, "tessTesselate: %s\n", reinterpret_cast<const char*>(gluErrorString(tess->gluError)));
        else
            Log(0, kTag, "tessTesselate: failed\n");
        ClearResults(tess);
        return 0;
    }
    return 1;
}

int tessGetVertexCount(const TessTesselator* tess)
{
    return tess ? static_cast<int>(tess->vertices.count / 2) : 0;
}

// The pointer may be non-null while the count is 0, since clearing keeps the memory; go by the
// count.
const float* tessGetVertices(const TessTesselator* tess)
{
    return tess ? tess->vertices.data : nullptr;
}

int tessGetElementCount(const TessTesselator* tess)
{
    return tess ? static_cast<int>(tess->elements.count / 3) : 0;
}

const TessIndex* tessGetElements(const TessTesselator* tess)
{
    return tess ? tess->elements.data : nullptr;
}
