/*
 * Fills the collected paths as an antialiased white mask. One global tessellator gathers shapes
 * between creation and release; rendering tessellates what it holds, then draws the triangles nine
 * times with small offsets and additive blending, so that edge pixels receive a part of the full
 * value. Creating a new one releases the current one and its shapes, while rendering keeps them.
 * Adding a shape or rendering without a current tessellator does nothing.
 */
#include "brushes/Tesselator.h"

#include "renderer/DrawingRendererState.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"

#include <climits>
#include <cmath>
#include <cstdlib>

Tesselator* currentTesselator = nullptr;

namespace {

const char* const kRenderTag = "Tesselator_Render";
const char* const kTag = "TESSELATOR";

// Nine passes of 1/9 fill a covered pixel; the extra 1/255 makes sure the
// sum saturates despite rounding in 8-bit targets.
constexpr float kPassAlpha = 1.0f / 9.0f + 1.0f / 255.0f;
constexpr float kOffset = 0.32f;
// The centre, its four sides and its four corners form a 3 by 3 grid of sample positions. An edge
// pixel covered in 3 of the 9 passes ends up at about 3 * 0.115 = 0.345.
const float kPassOffsets[9][2] = {
    {0, 0}, {-kOffset, 0}, {kOffset, 0}, {0, -kOffset}, {0, kOffset},
    {-kOffset, -kOffset}, {kOffset, -kOffset}, {-kOffset, kOffset}, {kOffset, kOffset},
};

void* HeapAlloc(void*, size_t size) { return std::malloc(size); }
void* HeapRealloc(void*, void* pointer, size_t size) { return std::realloc(pointer, size); }
void HeapFree(void*, void* pointer) { std::free(pointer); }

// Positive sizes keep the projection from collapsing, and a positive scale allows the division in
// SetModelView. NaN and infinity are ruled out explicitly, since an infinite size would pass the
// comparisons.
bool UsableTarget(Rect rect, Point scale)
{
    bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
                  std::isfinite(rect.size.height) && std::isfinite(scale.x) && std::isfinite(scale.y);
    return finite && rect.size.width > 0 && rect.size.height > 0 && scale.x > 0 && scale.y > 0;
}

// elementCount triangles' indices in a new buffer (free() it), TESS_UNDEF
// corners replaced by the last index written before them (0 before any).
uint32_t* CopyIndices(const TessIndex* elements, int elementCount)
{
    size_t count = static_cast<size_t>(elementCount) * 3;
    uint32_t* indices = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
    if (!indices)
        return nullptr;
    uint32_t last = 0;
    // Corners 5, TESS_UNDEF, TESS_UNDEF become 5, 5, 5: a triangle without area that draws
    // nothing, where the marker itself would be an index far outside the vertex array.
    for (size_t k = 0; k < count; k++) {
        if (elements[k] != TESS_UNDEF)
            last = elements[k];
        indices[k] = last;
    }
    return indices;
}

void SetModelView(bool flip, Rect rect, Point scale)
{
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    // Vertices are drawn at z = 0, so this moves them to the near plane at distance 1 that
    // SetProjection sets up.
    Context_GlTranslate(0.0f, 0.0f, -1.0f);
    if (flip) {
        // The flip maps y to height / scale - y. With a height of 200 and a scale of 2, y = 0 goes
        // to 100 and y = 100 goes to 0.
        Context_GlTranslate(0.0f, rect.size.height / scale.y, 0.0f);
        Context_GlScale(1.0f, -1.0f, 1.0f);
    }
    Context_GlEndModelView();
}

// Orthographic over rect (y down), scaled so that points land on pixels.
void SetProjection(Rect rect, Point scale, float saved[16])
{
    Context_GlBeginProjection();
    Context_GlOrtho(rect.origin.x, rect.origin.x + rect.size.width, rect.origin.y + rect.size.height, rect.origin.y,
                    1.0f, 100.0f);
    Context_GlScale(scale.x, scale.y, 1.0f);
    // The matrix is read back after the scaling, so the passes can start from the complete
    // projection.
    Context_GlGetMatrix(saved);
    Context_GlEndProjection();
}

void DrawPasses(Shader* shader, const uint32_t* indices, int indexCount, const float saved[16])
{
    Context_GlBeginProjection();
    for (const float* offset : kPassOffsets) {
        // Reloading the saved matrix makes each offset relative to the centre; without it the
        // offsets would add up from pass to pass. The reload after the loop leaves the projection
        // without an offset.
        Context_GlLoadMatrix(saved);
        Context_GlTranslate(offset[0], offset[1], 0.0f);
        Context_GlDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices, shader);
    }
    Context_GlLoadMatrix(saved);
    Context_GlEndProjection();
}

}  // namespace

void Tesselator_Release()
{
    Tesselator* tesselator = currentTesselator;
    if (!tesselator)
        return;
    // The global is cleared first, so it never points to a record being freed.
    currentTesselator = nullptr;
    tessDeleteTess(tesselator->tess);
    if (tesselator->shader)
        Shader_Free(tesselator->shader);
    std::free(tesselator);
}

Tesselator* Tesselator_Create()
{
    Tesselator_Release();
    // Zeroed memory lets the failure path below test the shader pointer, and tessDeleteTess
    // accepts a null tessellator.
    Tesselator* tesselator = static_cast<Tesselator*>(std::calloc(1, sizeof(Tesselator)));
    if (!tesselator) {
        Log(0, kTag, "Tesselator_Create: out of memory\n");
        return nullptr;
    }
    tesselator->allocator = TessAlloc{HeapAlloc, HeapRealloc, HeapFree, nullptr};
    tesselator->tess = tessNewTess(&tesselator->allocator);
    tesselator->shader = Shader_Create("colorShader");
    if (!tesselator->tess || !tesselator->shader) {
        Log(0, kTag, "Tesselator_Create: no %s\n", tesselator->tess ? "colorShader" : "tessellator");
        tessDeleteTess(tesselator->tess);
        if (tesselator->shader)
            Shader_Free(tesselator->shader);
        std::free(tesselator);
        return nullptr;
    }
    currentTesselator = tesselator;
    return tesselator;
}

void Tesselator_AddShape(const float* points, int count)
{
    if (!currentTesselator || !points || count < 1)
        return;
    tessAddContour(currentTesselator->tess, 2, points, 2 * sizeof(float), count);
}

// Checks every path before adding the first, so a refused list adds no shape. Start and count are
// in points, two floats each.
bool Tesselator_AddShapes(const float* points, size_t pointCount, const TesselatorPathInfo* infos, size_t infoCount,
                          int64_t pathCount, const char* logTag)
{
    if (pathCount < 0 || static_cast<uint64_t>(pathCount) > infoCount || (pathCount > 0 && !infos)) {
        Log(0, logTag, "Refused paths: path count %lld with %zu path infos\n", static_cast<long long>(pathCount),
            infoCount);
        return false;
    }
    for (int64_t i = 0; i < pathCount; i++) {
        TesselatorPathInfo info = infos[i];
        // Start is tested before the subtraction, which therefore cannot wrap. With 10 points,
        // start 8 and count 3 is refused, because only 2 points remain. The INT_MAX limits make
        // the int casts in the second loop lossless.
        bool inside = info.start >= 0 && info.count >= 0 && info.start <= INT_MAX && info.count <= INT_MAX &&
                      static_cast<uint64_t>(info.start) <= pointCount &&
                      static_cast<uint64_t>(info.count) <= pointCount - static_cast<uint64_t>(info.start) &&
                      (info.count == 0 || points);
        if (!inside) {
            Log(0, logTag, "Refused paths: path %lld (start %lld, %lld points) lies outside the %zu points\n",
                static_cast<long long>(i), static_cast<long long>(info.start), static_cast<long long>(info.count),
                pointCount);
            return false;
        }
    }
    for (int64_t i = 0; i < pathCount; i++) {
        int start = static_cast<int>(infos[i].start), count = static_cast<int>(infos[i].count);
        Log(LogLevel_Debug, logTag, "Path info start = %d, point count = %d\n", start, count);
        if (count > 0)
            Tesselator_AddShape(points + 2 * static_cast<size_t>(start), count);
    }
    return true;
}

void Tesselator_Render(bool flip, Rect rect)
{
    Point contentScale = contentScaleFactor;
    Tesselator* tesselator = currentTesselator;
    if (!tesselator)
        return;
    if (!UsableTarget(rect, contentScale)) {
        Log(0, kRenderTag, "refused target %g, %g, %g x %g at scale %g, %g\n", rect.origin.x, rect.origin.y,
            rect.size.width, rect.size.height, contentScale.x, contentScale.y);
        return;
    }
    // The normal's sign keeps the triangles front-facing under back-face
    // culling once the projection (and the flip) have mirrored them.
    const float normal[3] = {0.0f, 0.0f, flip ? 1.0f : -1.0f};
    // With the nonzero rule, overlapping shapes wound the same way merge into one area of
    // triangles that do not overlap. A pass therefore adds its share once per covered pixel, and
    // overlaps come out no brighter.
    if (!tessTesselate(tesselator->tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, normal))
        return;
    int vertexCount = tessGetVertexCount(tesselator->tess);
    int elementCount = tessGetElementCount(tesselator->tess);
    // No copy is made for zero triangles: malloc may answer null for zero bytes, which would look
    // like running out of memory.
    uint32_t* indices = elementCount > 0 ? CopyIndices(tessGetElements(tesselator->tess), elementCount) : nullptr;
    if (elementCount > 0 && !indices) {
        Log(0, kRenderTag, "out of memory for %d triangles\n", elementCount);
        return;
    }
    int indexCount = elementCount * 3;

    Shader_Use(tesselator->shader);
    SetModelView(flip, rect, contentScale);
    Context_GlVertexPointer(tessGetVertices(tesselator->tess), 0, tesselator->shader);
    // Each pass adds to what the target holds. In 8 bits, 1/9 alone rounds to 28 and nine passes
    // reach 252; with the extra 1/255 a pass gives 29, and the sum of 261 is clamped to 255.
    Context_GlBlendFunc(GL_ONE, GL_ONE);
    const float white[4] = {kPassAlpha, kPassAlpha, kPassAlpha, kPassAlpha};
    Context_GlColor(white, tesselator->shader);
    Log(LogLevel_Debug, kRenderTag, "count = %d\n", indexCount);
    Log(LogLevel_Debug, kRenderTag, "vertexCount = %d\n", vertexCount);
    Log(LogLevel_Debug, kRenderTag, "elementCount = %d\n", elementCount);

    float saved[16];
    SetProjection(rect, contentScale, saved);
    if (indexCount > 0)
        DrawPasses(tesselator->shader, indices, indexCount, saved);
    // The vertex array belongs to the tessellator and may move or go away with later calls, so the
    // shader is not left pointing at it.
    Context_GlVertexPointer(nullptr, 0, tesselator->shader);
    // The indices must live until the last pass has drawn from them; they are null here when there
    // were no triangles, which free accepts.
    std::free(indices);
}
