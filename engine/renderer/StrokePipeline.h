// StrokePipeline: turns the points the touch entry points queue into stamps,
// frame by frame.
//
// Points (all in layer points, origin top left):
//  - `renderedPoints` holds `RenderedPoint`s, raw samples with the time they
//    were taken; the queue owns them until they are processed.
//  - Processing one hands it to the current animator (with the zoom raised
//    to `speedZoomExponent`), passes it through the filter chain when
//    `filterEnabled`, and appends the output to `allPoints` (float words x,
//    y, ...). After each batch only its last point stays in `allPoints`, as
//    the start of the next segment; values dropped go to `fillingPoints`
//    when the preset fills lassos.
//  - With `taperOutDistance` above 0 the points become `DeferredPoint`s
//    (owned by `deferredPoints`, each with the dictionary in which the
//    animator keeps the values it computed for it): every frame the
//    committed part is drawn into `currentLayer` and the tail (the last
//    `taperOutDistance` of path length) is redrawn, with the renderer state
//    saved and restored, into `brushTaperOutLayer` (and its alpha twin),
//    which the render layer composites as its auxiliary layer. At the end
//    of the stroke the whole remainder goes to `currentLayer`.
//
// Every drawn segment gets its share: the fraction of the batch's path
// length covered at its end. Dirty rectangles are added as `RectNull`-aware
// unions (StrokePipeline_AddRect). Runs inside the frame, engine lock held.
#pragma once

#include "renderer/DeferredPoint.h"
#include "runtime/Geometry.h"

#include <cstdint>

struct JNIEnv;

struct RenderedPoint {
    Point point;       // layer points
    int64_t timestamp; // milliseconds
};

// Adds rect to *accumulator: nothing for RectNull, a copy into a RectNull
// accumulator, the union otherwise.
void StrokePipeline_AddRect(Rect* accumulator, Rect rect);
// Components equal within 0.00001.
bool RectEqualToRect(Rect a, Rect b);

// Queues {layer point of screenPoint, `timestamp`} on `renderedPoints`.
void DrawingRenderer_RenderCurveToPoint(Point screenPoint);
// Takes the oldest queued point through animator and filters into
// `allPoints`; false when the queue is empty.
bool DrawingRenderer_ProcessRenderedPoints();
// Draws everything queued into `currentLayer` (bound by the caller),
// adding what it drew to *frameRect; *flushedDry is set, whenever a flush
// drew pixels, to whether the render layer is dry. start and end are the
// stroke's start point.
void DrawingRenderer_RenderCurves_WIPTaperOut(JNIEnv* env, void* object, Rect* frameRect, bool* flushedDry,
                                              bool touchEnded, Point start, Point end);
void DrawingRenderer_RenderCurves(JNIEnv* env, void* object, Rect* frameRect, bool* flushedDry, Point start,
                                  Point end);
// Whether the current renderer's stamps of several points may wait in one
// batch (drawn when full or at the frame's end) without a different result.
bool StrokePipeline_BatchesAcrossPoints();
// True when the current renderer keeps stamping while the pointer rests.

bool StrokePipeline_ContinuousDrawing();

// The frame's stroke branch: set-up on the first frame, the queued points
// drawn, the stroke ended at `touchEnded`. Answers whether the stroke
// ended in this pass (the pass then commits it).
bool StrokePipeline_AdvanceStroke(JNIEnv* env, Rect* frameRect, bool* flushedDry);
// The frame's tap branch: draws the pending tap at `tapPoint`.
void StrokePipeline_RenderTap(JNIEnv* env, Rect* frameRect);
