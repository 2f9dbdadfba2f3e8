#include "renderer/StrokePipeline.h"

#include "api/HostCallback.h"
#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/BrushColorMixing.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/Filter.h"
#include "brushes/Renderer.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/LassoFill.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokeSettings.h"
#include "renderer/TouchInput.h"
#include "renderer/TouchState.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <cmath>
#include <cstdlib>

namespace {

// The stroke's start point in layer points, set by its first frame.
Point strokeStartPoint = {0.0f, 0.0f};

Point PointAt(const Array* values, uint32_t pointIndex)
{
    return PointMake(FloatFromPtr(Array_Get(values, 2 * pointIndex)),
                     FloatFromPtr(Array_Get(values, 2 * pointIndex + 1)));
}

void AppendPoint(Array* values, Point point)
{
    Array_AddLast(values, PtrFromFloat(point.x));
    Array_AddLast(values, PtrFromFloat(point.y));
}

// Whether a point list's first (last) point is the point given.
bool SamePoint(Point a, Point b)
{
    return std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f;
}

bool StartsAt(const Array* values, Point point)
{
    return Array_Length(values) >= 2 && SamePoint(PointAt(values, 0), point);
}

bool EndsAt(const Array* values, Point point)
{
    uint32_t count = Array_Length(values) / 2;
    return count >= 1 && SamePoint(PointAt(values, count - 1), point);
}

float Distance(Point a, Point b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Orthographic over the layer in points, top edge at y = 0.
void BeginLayerProjection(Layer* layer)
{
    float width = layer ? Layer_GetWidth(layer) / contentScaleFactor.x : 0.0f;
    float height = layer ? Layer_GetHeight(layer) / contentScaleFactor.y : 0.0f;
    Context_GlBeginProjection();
    Context_GlOrtho(0.0f, width, height, 0.0f, 1.0f, 100.0f);
}

void EndLayerProjection()
{
    Context_GlEndProjection();
}

bool AlphaPassActive()
{
    return Renderer_AlphaMode(currentRenderer, false) > 1;
}

// Runs one dirty-rectangle operation with a fresh RectNull and adds the result.
template <class Operation>
void Drawn(Rect* frameRect, Operation operation)
{
    Rect rect = RectNull;
    operation(&rect);
    StrokePipeline_AddRect(frameRect, rect);
}

// The colour flush: `flushed` keeps false once any flush of the frame held
// stamps back; a flush that drew tells whether the paint landed dry.
void FlushColour(Rect* frameRect, bool* flushedDry)
{
    Rect rect = RectNull;
    flushed = Renderer_Flush(currentRenderer, false, &rect) && flushed;
    if (!RectEqualToRect(rect, RectNull)) {
        StrokePipeline_AddRect(frameRect, rect);
        if (flushedDry)
            *flushedDry = !Layer_IsWet(renderLayer);
    }
}

void FlushAlpha(Rect* frameRect)
{
    Drawn(frameRect, [](Rect* rect) { flushed = Renderer_AlphaFlush(currentRenderer, false, rect); });
}

// Drops values from the front of `allPoints` until one point is left,
// feeding `fillingPoints` for a lasso stroke.
void TrimAllPoints()
{
    while (Array_Length(allPoints) > 2) {
        void* value = Array_First(allPoints);
        Array_Remove(allPoints, 0);
        if (needsFilling && fillingPoints)
            Array_AddLast(fillingPoints, value);
    }
}

// Segments waiting in `allPoints`; appends the resting point twice for a
// continuously stamping renderer when none waits.
int32_t PendingSegments(Point end)
{
    int32_t segments = static_cast<int32_t>(Array_Length(allPoints) / 2) - 1;
    if (segments < 1 && StrokePipeline_ContinuousDrawing()) {
        AppendPoint(allPoints, end);
        AppendPoint(allPoints, end);
    }
    return segments;
}

// Lengths of the first segments of `allPoints` into lengths; answers their sum.
float SegmentLengths(int32_t segments, Array* lengths)
{
    float total = 0.0f;
    for (int32_t i = 0; i < segments; ++i) {
        float length = Distance(PointAt(allPoints, static_cast<uint32_t>(i)),
                                PointAt(allPoints, static_cast<uint32_t>(i + 1)));
        Array_AddLast(lengths, PtrFromFloat(length));
        total += length;
    }
    return total;
}

float Share(float traveled, float total)
{
    return total > 0.0f ? traveled / total : 1.0f;
}

DeferredPoint* DeferredAt(uint32_t index)
{
    return static_cast<DeferredPoint*>(Array_Get(deferredPoints, index));
}

// Takes the queued points in as deferred points, with the animator's values
// computed for each.
void TakeInDeferredPoints(Point end)
{
    while (DrawingRenderer_ProcessRenderedPoints()) {
        int32_t segments = PendingSegments(end);
        if (segments < 1)
            continue;
        Array* lengths = Array_Alloc();
        float total = SegmentLengths(segments, lengths);
        DeferredPoint* first = nullptr;
        if (Array_Length(deferredPoints) == 0)
            first = DeferredPoint_Alloc(PointAt(allPoints, 0), 0.0f);
        if (first) {
            Array_AddLast(deferredPoints, first);
            Log(LogLevel_Debug, "", "Added first deferred point");
        }
        float traveled = 0.0f;
        for (int32_t i = 0; i < segments; ++i) {
            Point from = PointAt(allPoints, static_cast<uint32_t>(i));
            Point to = PointAt(allPoints, static_cast<uint32_t>(i + 1));
            float length = FloatFromPtr(Array_Get(lengths, static_cast<uint32_t>(i)));
            DeferredPoint* deferred = DeferredPoint_Alloc(to, length);
            traveled += length;
            if (!deferred)
                continue;
            Animator_DeferredAnimatePreRender(currentAnimator, Share(traveled, total), from, to, deferred->state);
            Array_AddLast(deferredPoints, deferred);
        }
        Array_Free(lengths);
        TrimAllPoints();
    }
}

} // namespace

bool RectEqualToRect(Rect a, Rect b)
{
    return std::fabs(a.origin.x - b.origin.x) < 0.00001f && std::fabs(a.origin.y - b.origin.y) < 0.00001f &&
           std::fabs(a.size.width - b.size.width) < 0.00001f && std::fabs(a.size.height - b.size.height) < 0.00001f;
}

void StrokePipeline_AddRect(Rect* accumulator, Rect rect)
{
    if (!accumulator || RectEqualToRect(rect, RectNull))
        return;
    if (RectEqualToRect(*accumulator, RectNull)) {
        *accumulator = rect;
        return;
    }
    *accumulator = RectUnion(*accumulator, rect);
}

void DrawingRenderer_RenderCurveToPoint(Point screenPoint)
{
    if (!renderedPoints)
        return;
    auto* record = static_cast<RenderedPoint*>(std::malloc(sizeof(RenderedPoint)));
    if (!record) {
        Log(0, DrawingRendererTag, "RenderCurveToPoint: out of memory, point dropped\n");
        return;
    }
    record->point = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(screenPoint);
    record->timestamp = timestamp;
    Array_AddLast(renderedPoints, record);
}

bool DrawingRenderer_ProcessRenderedPoints()
{
    if (!renderedPoints || Array_Length(renderedPoints) == 0)
        return false;
    auto* record = static_cast<RenderedPoint*>(Array_First(renderedPoints));
    Array_Remove(renderedPoints, 0);
    timestamp = record->timestamp;
    if (currentAnimator) {
        double zoom = 1.0;
        const float* frame = renderLayer ? Layer_GetFrame(renderLayer) : nullptr;
        if (frame && documentSize.x > 0.0f)
            zoom = static_cast<double>(frame[2]) / static_cast<double>(documentSize.x);
        float zoomFactor = static_cast<float>(std::pow(zoom, static_cast<double>(speedZoomExponent)));
        Animator_UpdateByAddingPoint(currentAnimator, record->point, zoomFactor);
    }
    Array* input = Array_Alloc();
    AppendPoint(input, record->point);
    if (filterEnabled && currentFilter) {
        // The smoothing filters start inside the first segment and lag
        // behind the last touch: the stroke is tied to its own first and
        // last points, so it covers them and a closed shape closes.
        bool firstOfStroke = Array_Length(allPoints) == 0;
        bool lastOfStroke = touchEnded && Array_Length(renderedPoints) == 0;
        Array* output = Array_Alloc();
        Filter_GetPointsByAddingPoints(currentFilter, input, output);
        if (firstOfStroke && !StartsAt(output, record->point))
            AppendPoint(allPoints, record->point);
        Array_AddArrayLast(allPoints, output);
        if (lastOfStroke && !EndsAt(allPoints, record->point))
            AppendPoint(allPoints, record->point);
        Array_Free(output);
    } else {
        Array_AddArrayLast(allPoints, input);
    }
    Array_Free(input);
    std::free(record);
    return true;
}

void DrawingRenderer_RenderCurves(JNIEnv*, void*, Rect* frameRect, bool* flushedDry, Point, Point end)
{
    // Each flush is a draw; a brush whose stamps do not depend on where its
    // batches end keeps the stamps of all the frame's points in one batch.
    const bool batched = StrokePipeline_BatchesAcrossPoints();
    bool drew = false;
    while (DrawingRenderer_ProcessRenderedPoints()) {
        int32_t segments = PendingSegments(end);
        if (segments < 1)
            continue;
        if (!batched || !drew)
            BeginLayerProjection(currentLayer);
        drew = true;
        Array* lengths = Array_Alloc();
        float total = SegmentLengths(segments, lengths);
        bool alpha = AlphaPassActive();
        float traveled = 0.0f;
        for (int32_t i = 0; i < segments; ++i) {
            Point from = PointAt(allPoints, static_cast<uint32_t>(i));
            Point to = PointAt(allPoints, static_cast<uint32_t>(i + 1));
            traveled += FloatFromPtr(Array_Get(lengths, static_cast<uint32_t>(i)));
            float share = Share(traveled, total);
            Animator_Animate(currentAnimator, share, from, to);
            if (alpha) {
                Layer_UseAlphalayer(currentLayer);
                Drawn(frameRect, [&](Rect* rect) { Renderer_AlphaRenderLine(currentRenderer, from, to, share, rect); });
                Layer_Use(currentLayer);
            }
            Drawn(frameRect, [&](Rect* rect) { Renderer_RenderLine(currentRenderer, from, to, share, rect); });
        }
        Array_Free(lengths);
        TrimAllPoints();
        if (batched)
            continue;
        if (alpha) {
            Layer_UseAlphalayer(currentLayer);
            FlushAlpha(frameRect);
            Layer_Use(currentLayer);
        }
        FlushColour(frameRect, flushedDry);
        EndLayerProjection();
    }
    if (batched && drew) {
        FlushColour(frameRect, flushedDry);
        EndLayerProjection();
    }
}

void DrawingRenderer_RenderCurves_WIPTaperOut(JNIEnv* env, void* object, Rect* frameRect, bool* flushedDry,
                                              bool touchEnded, Point start, Point end)
{
    // Without its scratch layer the tail could not be redrawn apart: every
    // segment is then drawn once.
    if (!(taperOutDistance > 0.0f) || !deferredPoints || !brushTaperOutLayer) {
        DrawingRenderer_RenderCurves(env, object, frameRect, flushedDry, start, end);
        return;
    }
    TakeInDeferredPoints(end);
    uint32_t count = Array_Length(deferredPoints);
    if (count < 2)
        return;

    BeginLayerProjection(currentLayer);
    bool alpha = AlphaPassActive();
    float totalD = 0.0f;
    for (uint32_t i = 1; i < count; ++i)
        totalD += DeferredAt(i)->length;

    // The box around the tail, which sizes where the scratch layer sits.
    Point low = PointMake(1000000.0f, 1000000.0f);
    Point high = PointMake(-1000000.0f, -1000000.0f);
    float traveled = 0.0f;
    for (uint32_t i = 1; i < count; ++i) {
        traveled += DeferredAt(i)->length;
        if (totalD - traveled < taperOutDistance) {
            for (Point p : {DeferredAt(i - 1)->point, DeferredAt(i)->point}) {
                low = PointMake(std::fmin(low.x, p.x), std::fmin(low.y, p.y));
                high = PointMake(std::fmax(high.x, p.x), std::fmax(high.y, p.y));
            }
        }
    }

    Layer_EraseAll(brushTaperOutLayer);
    if (alpha)
        Layer_EraseAll(alphaBrushTaperOutLayer);

    bool inTail = false;
    traveled = 0.0f;
    for (uint32_t i = 1; i < count; ++i) {
        DeferredPoint* previous = DeferredAt(i - 1);
        DeferredPoint* current = DeferredAt(i);
        traveled += current->length;
        if (currentRenderer && !touchEnded && !inTail && totalD - traveled < taperOutDistance) {
            inTail = true;
            // What comes before the tail is final: flush it into the render
            // layer, then keep the renderer state to redraw the tail from.
            Renderer_SaveSate(currentRenderer);
            if (alpha) {
                Layer_UseAlphalayer(currentLayer);
                FlushAlpha(frameRect);
            }
            Layer_Use(currentLayer);
            FlushColour(frameRect, flushedDry);
            EndLayerProjection();
            BeginLayerProjection(brushTaperOutLayer);
            Point centre = PointMake(static_cast<float>(static_cast<int>((low.x + high.x) * 0.5f)),
                                     static_cast<float>(static_cast<int>((low.y + high.y) * 0.5f)));
            Point offset = PointMake(centre.x - Layer_GetWidth(brushTaperOutLayer) / contentScaleFactor.x / 2.0f,
                                     centre.y - Layer_GetHeight(brushTaperOutLayer) / contentScaleFactor.y / 2.0f);
            Context_GlTranslate(-offset.x, -offset.y, 0.0f);
            Layer_SetAuxiliaryLayerOffset(currentLayer, offset);
        }
        float share = Share(traveled, totalD);
        Animator_DeferredAnimateRender(currentAnimator, share, previous->point, current->point, current->state);
        if (alpha) {
            if (inTail)
                Layer_Use(alphaBrushTaperOutLayer);
            else
                Layer_UseAlphalayer(currentLayer);
            Drawn(frameRect, [&](Rect* rect) {
                Renderer_AlphaRenderLine(currentRenderer, previous->point, current->point, share, rect);
            });
        }
        Layer_Use(inTail ? brushTaperOutLayer : currentLayer);
        Drawn(frameRect,
              [&](Rect* rect) { Renderer_RenderLine(currentRenderer, previous->point, current->point, share, rect); });
    }

    if (alpha) {
        if (inTail)
            Layer_Use(alphaBrushTaperOutLayer);
        else
            Layer_UseAlphalayer(currentLayer);
        FlushAlpha(frameRect);
    }
    Layer_Use(inTail ? brushTaperOutLayer : currentLayer);
    FlushColour(frameRect, flushedDry);
    EndLayerProjection();

    // Retire what will not be redrawn; the point before the tail stays as
    // the start of the tail's first segment in the next frame.
    traveled = 0.0f;
    while (Array_Length(deferredPoints) > 1) {
        traveled += DeferredAt(1)->length;
        if (!touchEnded && totalD - traveled < taperOutDistance)
            break;
        DeferredPoint_Free(DeferredAt(0));
        Array_Remove(deferredPoints, 0);
    }
    if (inTail)
        Renderer_RestoreSate(currentRenderer);
    Layer_Use(currentLayer);
}

bool StrokePipeline_BatchesAcrossPoints()
{
    // One tip (a batch draws with one tip of several, picked per draw), no
    // colour pickup from the layer under the stroke and no alpha pass
    // between the colour stamps.
    Brush* brush = RendererKind_CurrentBrush();
    return brush && Array_Length(brush->tipTextures) <= 1 && !Brush_IsColorMixActive(brush) && !AlphaPassActive();
}

bool StrokePipeline_ContinuousDrawing()
{
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return Brush_GetStampsPerSecond(DualBrush_GetBrush(dual)) > 0.0f ||
               Brush_GetStampsPerSecond(DualBrush_GetAlphaBrush(dual)) > 0.0f;
    Brush* brush = RendererKind_CurrentBrush();
    return brush && Brush_GetStampsPerSecond(brush) > 0.0f;
}

bool StrokePipeline_AdvanceStroke(JNIEnv* env, Rect* frameRect, bool* flushedDry)
{
    if (touchBegan) {
        curveArea = RectNull;
        if (!RectEqualToRect(lineCurveArea, RectNull)) {
            *frameRect = lineCurveArea;
            lineCurveArea = RectNull;
        }
        DrawingRenderer_SetupRenderLayer();
        touchBegan = false;
        flushed = true;
        strokeStartPoint = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(stickerStartPoint);
    } else if (!flushed) {
        *frameRect = curveArea;
        flushed = true;
    }
    Layer_Use(currentLayer);
    DrawingRenderer_RenderCurves_WIPTaperOut(env, nullptr, frameRect, flushedDry, touchEnded, strokeStartPoint,
                                             strokeStartPoint);
    StrokePipeline_AddRect(&curveArea, *frameRect);
    if (!touchEnded)
        return false;
    if (needsFilling)
        DrawingRenderer_FillLasso(env, frameRect);
    if (StrokePipeline_ContinuousDrawing() && RectEqualToRect(curveArea, RectNull)) {
        // A click with a brush that stamps by time is a stroke of one point,
        // whose resting stamps wait for a next point that never comes: it
        // lands as a tap at its point, as a click with any other brush does.
        tapPoint = strokeStartPoint;
        StrokePipeline_RenderTap(env, frameRect);
    }
    TouchInput_FreeStrokePoints();
    Renderer_EndCurve(currentRenderer);
    if (filterEnabled)
        Filter_EndCurve(currentFilter);
    Animator_EndCurve(currentAnimator);
    return true;
}

void StrokePipeline_RenderTap(JNIEnv*, Rect* frameRect)
{
    // A tap begins no curve: the eraser learns here which layer it erases,
    // before the set-up asks it, or a tap after a layer switch would erase
    // the paper to nothing or paint over a drawing layer.
    if (Eraser* eraser = RendererKind_CurrentEraser())
        Eraser_Setup(eraser);
    DrawingRenderer_SetupRenderLayer();
    Layer_Use(currentLayer);
    DrawingRenderer_SetColor();
    BeginLayerProjection(currentLayer);
    Animator_AnimateTap(currentAnimator);
    if (AlphaPassActive()) {
        Layer_UseAlphalayer(currentLayer);
        Rect rect = RectNull;
        Renderer_AlphaRenderTap(currentRenderer, tapPoint, &rect);
        Layer_Use(currentLayer);
        if (!RectEqualToRect(rect, RectNull))
            *frameRect = rect;
    }
    Drawn(frameRect, [](Rect* rect) { Renderer_RenderTap(currentRenderer, tapPoint, rect); });
    EndLayerProjection();
    curveArea = *frameRect;
}
