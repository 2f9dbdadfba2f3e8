/*
 * Turns the finished stroke into a closed outline, has the host split it into paths while this
 * call waits in the request, and draws them as one filled shape. The stroke's values move from
 * `allPoints` to `fillingPoints` and go out as a float array; the answer comes back through
 * globals such as `tesselationPathsPoints` and the `filling` settings. Tessellated coverage, then
 * the edge, then the grains go into a temporary layer, which is composited onto `renderLayer`
 * last. Each stage reads what the one before left behind, so the globals are cleared only once
 * drawing is done.
 */
#include "renderer/LassoFill.h"

#include "api/HostAnswers.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "brushes/Renderer.h"
#include "brushes/Tesselator.h"
#include "brushes/TesselatorPath.h"
#include "brushes/XMLParserDelegate.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/FillGrains.h"
#include "renderer/LayerCopy.h"
#include "renderer/StrokePipeline.h"
#include "renderer/TouchInput.h"
#include "runtime/Array.h"
#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Semaphore.h"

#include <epoxy/gl.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* TesselationMethod = "onTesselationNeeded";
constexpr const char* FrameTag = "OnDrawFrame";

// The answer's paths, checked against their data.
struct LassoPaths {
    // Interleaved x and y, taken from `tesselationPathsPoints`, so read only before
    // HostAnswers_ClearTesselation runs.
    const float* points;
    size_t pointCount;
    const TesselatorPathInfo* infos;
    // The count the handler stated, not one measured from the data.
    int64_t pathCount;
};

// `index` counts points, not floats: point 3 is read from floats 6 and 7. There is no bounds check
// here, so callers use it only after AddPaths has succeeded.
Point PathPoint(const LassoPaths& paths, int64_t index)
{
    return PointMake(paths.points[2 * index], paths.points[2 * index + 1]);
}

// Moves the values from the front of `allPoints` to the end of `fillingPoints`, which keeps their
// order and leaves `allPoints` empty for the next stroke. An array is allocated even when there
// are no points, so the later steps have one to measure and free.
void ClosePath()
{
    if (!fillingPoints)
        fillingPoints = Array_Alloc();
    if (allPoints) {
        while (Array_Length(allPoints) > 0) {
            Array_AddLast(fillingPoints, Array_First(allPoints));
            Array_Remove(allPoints, 0);
        }
    }
    Tesselator_ClosePath(fillingPoints);
}

// Sends the closed path; answers whether the handler answered.
bool RequestTesselation(JNIEnv* env)
{
    if (!fillingHandler) {
        Log(0, DrawingRendererTag, "No method \"%s\" found...\n", TesselationMethod);
        return false;
    }
    uint32_t length = Array_Length(fillingPoints);
    // The byte size passed to CreateFloatData is an int32_t, and each value takes four bytes:
    // 536870911 values make 2147483644 bytes, which still fits, and one more would overflow.
    if (length > INT32_MAX / 4) {
        Log(0, DrawingRendererTag, "Lasso fill: %u values are too many to send; not filled.\n", length);
        return false;
    }
    std::vector<float> values;
    values.reserve(length);
    for (ArrayIterator i = Array_Iterator(fillingPoints); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        values.push_back(FloatFromPtr(ArrayIterator_GetData(i)));
    HostData data = CreateFloatData(env, values.data(), static_cast<int32_t>(values.size() * sizeof(float)));
    // The previous answer has to go before the request: the handler answers from inside the call,
    // so clearing afterwards would throw away the new one.
    HostAnswers_ClearFillingData();
    HostRequestOutcome outcome = HostCallback_Request(env, fillingHandler, TesselationMethod, "([F)V", data,
                                                      HostAnswers_FillingSemaphore(), HostCallbackMissing::Log);
    return outcome == HostRequestOutcome::Answered;
}

// Adds the answer's paths to a fresh tesselator; false when there are none
// or they do not fit their data (logged).
bool AddPaths(JNIEnv* env, LassoPaths* paths)
{
    if (!Tesselator_Create())
        return false;
    // An answer without paths is an ordinary case and ends the fill without a log line.
    if (!tesselationPathsPoints || !tesselationPathsInfo || tesselationPathCount <= 0)
        return false;
    paths->points = GetFloats(env, tesselationPathsPoints);
    // The length is in bytes and a point takes eight, so 40 bytes give 5 points; a trailing
    // partial point is dropped by the division.
    paths->pointCount = static_cast<size_t>(GetLength(env, tesselationPathsPoints)) / (2 * sizeof(float));
    paths->infos = reinterpret_cast<const TesselatorPathInfo*>(GetBytes(env, tesselationPathsInfo));
    size_t infoCount = static_cast<size_t>(GetLength(env, tesselationPathsInfo)) / sizeof(TesselatorPathInfo);
    paths->pathCount = tesselationPathCount;
    if (!paths->points || !paths->infos)
        return false;
    // The measured counts go in beside the stated one so that they can be compared. The loops that
    // later index `infos` and `points` have no checks of their own and depend on this call
    // succeeding.
    return Tesselator_AddShapes(paths->points, paths->pointCount, paths->infos, infoCount, paths->pathCount,
                                FrameTag);
}

// Draws what AddPaths put into the tesselator, so it must come after it. The layer has the render
// layer's pixel size, and the caller frees it.
Layer* CreateFillLayer()
{
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* fill = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, Layer_GetWidth(renderLayer),
                               Layer_GetHeight(renderLayer));
    if (!fill) {
        Log(0, DrawingRendererTag, "Lasso fill: out of memory for the fill layer.\n");
        return nullptr;
    }
    // The layer must be the drawing target before the tesselator renders, and erased so that only
    // the new coverage is in it.
    Layer_Use(fill);
    Layer_EraseAll(fill);
    Tesselator_Render(false, RectMake(0.0f, 0.0f, Layer_GetWidth(fill), Layer_GetHeight(fill)));
    return fill;
}

// The renderer of the edge preset with its deallocator; null when the
// asset is missing, does not parse or has no renderer.
Renderer* EdgeRenderer(const char* preset, ObjectDeallocator* deallocator)
{
    AssetData asset = AssetManager_GetAssetData(preset);
    if (!asset.bytes || asset.length <= 0) {
        // The asset is released on this path too, whether it was missing or just empty.
        AssetManager_ReleaseAssetData(&asset);
        return nullptr;
    }
    Renderer* renderer = nullptr;
    XMLParserDelegate* reader = XMLParserDelegate_Alloc();
    if (reader && XMLParserDelegate_ParseDocument(reader, asset.bytes, static_cast<size_t>(asset.length)))
        renderer = static_cast<Renderer*>(XMLParserDelegate_CopyActiveRenderer(reader, deallocator));
    // The renderer is taken out before the reader is freed and outlives it; the caller disposes of
    // it with the deallocator returned beside it.
    XMLParserDelegate_Free(reader);
    AssetManager_ReleaseAssetData(&asset);
    return renderer;
}

// Adds a 2 by 2 square centred on each point, so a point at (10, 20) adds the rectangle from (9,
// 19) to (11, 21). The margin of one keeps a lone point or a straight line from giving an area of
// zero size.
void AddPointRects(const LassoPaths& paths, int64_t path, Rect* frameRect)
{
    const TesselatorPathInfo& info = paths.infos[path];
    for (int64_t i = info.start; i < info.start + info.count; ++i) {
        Point p = PathPoint(paths, i);
        StrokePipeline_AddRect(frameRect, RectMake(p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f));
    }
}

// Draws path 0 as a stroke of the renderer into the fill layer.
void StrokeEdge(Renderer* renderer, Layer* fill, const LassoPaths& paths, Rect* frameRect)
{
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlEndModelView();
    Context_GlBeginProjection();
    // The projection is in points while layer sizes are in pixels: a 2048 pixel wide layer at
    // scale 2 spans 1024 units. Passing the height as bottom and 0 as top makes y grow downwards.
    Context_GlOrtho(0.0f, Layer_GetWidth(fill) / contentScaleFactor.x, Layer_GetHeight(fill) / contentScaleFactor.y,
                    0.0f, 1.0f, 100.0f);
    Renderer_BeginCurve(renderer);
    const TesselatorPathInfo& info = paths.infos[0];
    uint8_t alphaMode = Renderer_AlphaMode(renderer, false);
    // Walks neighbouring pairs of points: a path with start 10 and count 4 draws 10-11, 11-12 and
    // 12-13, and a path of one point draws nothing. Both passes below share it, so they follow the
    // same segments.
    auto eachSegment = [&](auto draw) {
        for (int64_t i = info.start; i + 1 < info.start + info.count; ++i) {
            Rect rect = RectNull;
            draw(PathPoint(paths, i), PathPoint(paths, i + 1), &rect);
            StrokePipeline_AddRect(frameRect, rect);
        }
    };
    // The alpha pass runs first because the colour pass draws into a layer that has `alphaLayer`
    // attached. The mode set on `fill` here also tells CompositeFill to empty `alphaLayer`
    // afterwards.
    if (alphaMode > 1 && alphaLayer) {
        Layer_EraseAll(alphaLayer);
        Layer_SetAlphaMode(fill, alphaMode, alphaLayer);
        Layer_SetAlphaModeLevel(fill, Renderer_AlphaModeLevel(renderer, false));
        Layer_SetAlphaModeWetOpacity(fill, Renderer_AlphaModeWetOpacity(renderer, false));
        Layer_UseAlphalayer(fill);
        eachSegment([&](Point from, Point to, Rect* rect) { Renderer_AlphaRenderLine(renderer, from, to, 1.0f, rect); });
        Rect rect = RectNull;
        Renderer_AlphaFlush(renderer, false, &rect);
        StrokePipeline_AddRect(frameRect, rect);
    }
    // The alpha pass switched the target, so the fill layer is selected again before the colour
    // pass.
    Layer_Use(fill);
    eachSegment([&](Point from, Point to, Rect* rect) { Renderer_RenderLine(renderer, from, to, 1.0f, rect); });
    Rect rect = RectNull;
    // Flushing can draw what the renderer still holds, so its rectangle is added separately, and
    // it comes before the curve ends.
    Renderer_Flush(renderer, false, &rect);
    StrokePipeline_AddRect(frameRect, rect);
    Renderer_EndCurve(renderer);
    Context_GlEndProjection();
}

void DrawEdge(Layer* fill, const LassoPaths& paths, Rect* frameRect)
{
    if (fillingEdgePreset) {
        ObjectDeallocator deallocator = nullptr;
        Renderer* renderer = EdgeRenderer(fillingEdgePreset, &deallocator);
        if (renderer) {
            StrokeEdge(renderer, fill, paths, frameRect);
            if (deallocator)
                deallocator(renderer);
        } else {
            // A preset that cannot be loaded leaves the shape without an outline, but its area is
            // still reported.
            AddPointRects(paths, 0, frameRect);
        }
        StrokePipeline_AddRect(&curveArea, *frameRect);
        return;
    }
    // Without an edge preset nothing more is drawn; the tessellated shape is already in the layer
    // and only its extent is recorded.
    for (int64_t path = 0; path < paths.pathCount; ++path) {
        AddPointRects(paths, path, frameRect);
        StrokePipeline_AddRect(&curveArea, *frameRect);
    }
}

void CompositeFill(Layer* fill)
{
    int32_t mode = Layer_GetCompositingMode(renderLayer);
    // For these two modes the choice is made anew from the colour: 0.95 in all three channels on a
    // dry layer gives 2, while a wet layer or any channel at 0.9 or below gives 1. Other modes are
    // left alone.
    if (mode == 1 || mode == 5) {
        bool nearWhite = color[0] > 0.9f && color[1] > 0.9f && color[2] > 0.9f;
        Layer_SetCompositingMode(renderLayer, !Layer_IsWet(renderLayer) && nearWhite ? 2 : 1);
    }
    const FillGrainSlot slots[3] = {{fillingGrains[0], fillingGrainFactors[0], fillingGrainModes[0]},
                                    {fillingGrains[1], fillingGrainFactors[1], fillingGrainModes[1]},
                                    {fillingGrains[2], fillingGrainFactors[2], fillingGrainModes[2]}};
    FillGrains_Apply(fill, renderLayer, slots, fillingAngle, fillingScale);

    Layer_SetCompositingMode(fill, CompositingMode_Lighten);
    Layer_SetSuperlayer(fill, renderLayer);
    // The layer's colour and opacity are made neutral while its pixels are redrawn with the fill,
    // or they would be applied now and again when the layer is shown. The opacity is put back from
    // this copy, the colour from the global `color`.
    float opacity = Layer_GetOpacity(renderLayer);
    renderLayer->color[0] = renderLayer->color[1] = renderLayer->color[2] = 1.0f;
    Layer_SetOpacity(renderLayer, 1.0f);
    Layer_SetOpacity(fill, fillingOpacity);
    // The fill reads the render layer as its superlayer: drawn through a copy.
    LayerCopy_RenderOnto(renderLayer, fill, false);
    Layer_SetAlphaLocked(renderLayer, fillingAlphaLocked);
    Layer_SetOpacity(renderLayer, opacity);
    renderLayer->color[0] = color[0];
    renderLayer->color[1] = color[1];
    renderLayer->color[2] = color[2];
    if (Layer_AlphaMode(fill) > 1 && alphaLayer)
        Layer_EraseAll(alphaLayer);
}

} // namespace

void DrawingRenderer_FillLasso(JNIEnv* env, Rect* frameRect)
{
    // Lets the helpers write through the pointer without testing for null.
    Rect ignored = RectNull;
    if (!frameRect)
        frameRect = &ignored;
    ClosePath();
    if (renderLayer && RequestTesselation(env)) {
        // Happens as soon as the handler has answered and before its paths are read, so an answer
        // without paths can still empty the layer.
        if (fillingWillErase)
            Layer_EraseAll(renderLayer);
        LassoPaths paths{};
        if (AddPaths(env, &paths)) {
            // A scissor rectangle left from earlier drawing would clip both the erase and the
            // rendering of the fill layer.
            glDisable(GL_SCISSOR_TEST);
            Layer* fill = CreateFillLayer();
            if (fill) {
                // The edge is drawn into the fill layer before compositing, so grains and opacity
                // apply to the shape and its outline alike.
                DrawEdge(fill, paths, frameRect);
                CompositeFill(fill);
                Layer_Free(fill);
            }
        }
        HostAnswers_ClearFillingNames();
    }
    HostAnswers_ClearTesselation();
    Array_Free(fillingPoints);
    // ClosePath allocates a new array only when this is null, so the freed pointer must not stay.
    fillingPoints = nullptr;
}
