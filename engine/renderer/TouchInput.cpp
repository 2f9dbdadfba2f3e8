/*
 * Turns the host's touch, pen and tap calls into stroke points or into drags of a sticker or text.
 * A begin hit-tests its position: a hit only marks a drag, while a miss allocates the point arrays
 * and sends the first point to the pipeline. Moves send further points, an end raises touchEnded,
 * and TouchInput_FreeStrokePoints releases the arrays. A non-null allPoints marks a live stroke,
 * during which another begin or a tap is refused. Begin, move, end and tap check the position
 * first and then work under the engine lock.
 */
#include "renderer/TouchInput.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/Animator.h"
#include "brushes/Filter.h"
#include "brushes/Renderer.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/Sticker.h"
#include "renderer/StrokePipeline.h"
#include "renderer/StrokeRecorder.h"
#include "renderer/StrokeSettings.h"
#include "renderer/TouchState.h"
#include "renderer/Text.h"
#include "runtime/Array.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"

#include "foundation/AutoreleasePool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Point stickerPoint = {0.0f, 0.0f};
Point stickerStartPoint = {0.0f, 0.0f};
Point tapPoint = {0.0f, 0.0f};
bool touchBegan = false;
bool touchEnded = false;
bool tap = false;
bool stickerTouched = false;
bool textTouched = false;
Array* allPoints = nullptr;
Array* renderedPoints = nullptr;
Array* deferredPoints = nullptr;
Array* fillingPoints = nullptr;
int32_t renderedPointsIteration = 0;
bool clearRenderLayerOnTouchBegan = false;

namespace {

// Replaceable hit tests. The setters put these defaults back when given null.
TouchInputHitTest stickerHitTest = Sticker_HitTest;
TouchInputHitTest textHitTest = Text_HitTest;

// The pen values a stylus call carries.
struct PenSample {
    float pressure;
    float altitudeAngle;
    Point azimuth;
};

// No screen reaches further than this from a document (its sides are at
// most Textures_MaxImageSide): a stroke walked in float steps towards a point
// beyond it would place millions of stamps, or stop advancing and never end.
constexpr float kTouchReach = 4.0f * static_cast<float>(Textures_MaxImageSide);

// Backing pixels to screen points, kept within kTouchReach layer points of
// the document (a drag far off the canvas still draws up to there).
Point ScreenPoint(float x, float y)
{
    // The reach is a limit in layer points, so the position is mapped into the layer, clamped
    // there and mapped back. A position within reach is returned as first computed, without the
    // rounding of a round trip.
    Point screen = PointMake(x / contentScaleFactor.x, y / contentScaleFactor.y);
    Point layer = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(screen);
    bool mapped = std::isfinite(layer.x) && std::isfinite(layer.y); // not without a drawing frame
    if (!mapped || (std::fabs(layer.x) <= kTouchReach && std::fabs(layer.y) <= kTouchReach))
        return screen;
    // Each axis is clamped on its own, so a position at (3 * kTouchReach, 10) becomes
    // (kTouchReach, 10).
    layer.x = std::clamp(layer.x, -kTouchReach, kTouchReach);
    layer.y = std::clamp(layer.y, -kTouchReach, kTouchReach);
    return DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(layer);
}

// Positions that are not numbers are refused (logged): nothing can be drawn
// towards them.
bool Usable(const char* name, float x, float y)
{
    if (std::isfinite(x) && std::isfinite(y))
        return true;
    Log(0, DrawingRendererTag, "%s: refused a position that is not a number\n", name);
    return false;
}

bool StrokeLive()
{
    // The array doubles as the stroke's flag: Began allocates it and TouchInput_FreeStrokePoints
    // sets it to null. A sticker or text drag leaves it null, so callers that accept both also ask
    // Dragging.
    return allPoints != nullptr;
}

bool Dragging()
{
    return stickerTouched || textTouched;
}

// Writes both flags on every call, so a miss clears what an earlier touch left behind. Sticker and
// text can both be hit by one point.
void HitTest(Point point)
{
    stickerTouched = stickerHitTest && stickerHitTest(point);
    textTouched = textHitTest && textHitTest(point);
}

uint32_t PixelIndex(float value)
{
    // Below the layer: an index past its far edge, which reads as outside.
    return value >= 0.0f && value < 4294967040.0f ? static_cast<uint32_t>(value) : UINT32_MAX;
}

// Samples the mask colour under a layer point on the render and alpha layers.
void SampleMaskColours(Point layerPoint)
{
    // Layer points to whole pixels: x 10.3 at content scale 2 is 20.6 and samples column 20.
    uint32_t x = PixelIndex(std::floor(layerPoint.x * contentScaleFactor.x));
    uint32_t y = PixelIndex(std::floor(layerPoint.y * contentScaleFactor.y));
    if (renderLayer)
        Layer_SetMaskColorAtPixel(renderLayer, x, y);
    if (alphaLayer)
        Layer_SetMaskColorAtPixel(alphaLayer, x, y);
}

// While recording, the record of an accepted sample (StrokeRecorder.h).
void Record(JNIEnv* env, uint32_t mouseType, uint32_t penType, float x, float y, int64_t time, const PenSample* pen,
            bool pencil)
{
    if (!StrokeRecorder_IsRecording())
        return;
    // Without pen values the sample is recorded under mouseType, with them under penType. The
    // position is the host's own, not the one ScreenPoint has clamped.
    if (!pen) {
        StrokeRecorder_RecordTouch(env, mouseType, x, y, time, nullptr);
        return;
    }
    StrokeRecorderPen recorded = {pen->pressure, pencil, pen->altitudeAngle, pen->azimuth};
    StrokeRecorder_RecordTouch(env, penType, x, y, time, &recorded);
}

void Began(JNIEnv* env, float x, float y, int64_t time, const PenSample* pen, bool pencil)
{
    if (!Usable("OnTouchBegan", x, y))
        return;
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    // Tested under the lock and before any state changes, so a refused begin is not recorded and
    // leaves the live stroke as it was.
    if (StrokeLive()) {
        Log(0, DrawingRendererTag, "OnTouchBegan: A curve has already begun!\n");
        return;
    }
    Record(env, RecordEventType_TouchBegan, RecordEventType_StylusBegan, x, y, time, pen, pencil);
    DrawingRenderer_SetColor();
    // The start point stays where the touch began while stickerPoint follows the moves;
    // OnOtherTouchBegan later hit-tests the start point.
    stickerPoint = stickerStartPoint = ScreenPoint(x, y);
    HitTest(stickerPoint);
    // Raised for a drag as well as for a stroke, because it is set before the return for drags
    // below.
    touchBegan = true;
    timestamp = time;
    if (pen) {
        usePressure = true;
        pressure = pen->pressure;
        usePencil = pencil;
        altitudeAngle = pen->altitudeAngle;
        azimuthVector = pen->azimuth;
    }
    // Leaving before the arrays are allocated keeps allPoints null, so a drag does not count as a
    // live stroke.
    if (Dragging())
        return;
    renderedPointsIteration = 0;
    renderedPoints = Array_Alloc();
    allPoints = Array_Alloc();
    deferredPoints = Array_Alloc();
    if (needsFilling)
        fillingPoints = Array_Alloc();
    // The animator, the filter if enabled and the renderer each open the curve before the first
    // point is sent through the pipeline.
    Animator_BeginCurve(currentAnimator);
    if (filterEnabled)
        Filter_BeginCurve(currentFilter);
    Renderer_BeginCurve(currentRenderer);
    // Sampled at the starting point before the stroke's first point is rendered.
    SampleMaskColours(DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(stickerPoint));
    DrawingRenderer_RenderCurveToPoint(stickerPoint);
}

void MovedOrEnded(JNIEnv* env, const char* name, float x, float y, int64_t time, const PenSample* pen, bool ended)
{
    if (!Usable(name, x, y))
        return;
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    // Once CancelCurrentStroke has freed the arrays, the remaining moves and the end of that touch
    // stop here, unless a drag flag is set.
    if (!StrokeLive() && !Dragging()) {
        Log(0, DrawingRendererTag, "%s: No existing curve!\n", name);
        return;
    }
    // Recorded ahead of the time check, so a sample that adds no point below is still in the
    // recording. Move and end calls carry no pencil flag, hence false.
    if (ended)
        Record(env, RecordEventType_TouchEnded, RecordEventType_StylusEnded, x, y, time, pen, false);
    else
        Record(env, RecordEventType_TouchMoved, RecordEventType_StylusMoved, x, y, time, pen, false);
    // A sample with the time of the one before it adds neither a point nor pen values: of the
    // times 100, 100 and 116, the second is skipped.
    if (time != timestamp) {
        timestamp = time;
        if (pen) {
            pressure = pen->pressure;
            altitudeAngle = pen->altitudeAngle;
            azimuthVector = pen->azimuth;
        }
        // During a drag only this position is updated; no stroke point is made.
        stickerPoint = ScreenPoint(x, y);
        if (!Dragging())
            DrawingRenderer_RenderCurveToPoint(stickerPoint);
    }
    // Outside the time check, so a touch also ends when its last sample repeats the previous time.
    if (ended)
        touchEnded = true;
}

} // namespace

void TouchInput_SetStickerHitTest(TouchInputHitTest test)
{
    stickerHitTest = test ? test : Sticker_HitTest;
}

void TouchInput_SetTextHitTest(TouchInputHitTest test)
{
    textHitTest = test ? test : Text_HitTest;
}

// The elements of renderedPoints and deferredPoints are freed one by one before their arrays; for
// allPoints and fillingPoints only the array is released here. All four pointers are set to null,
// so a second call frees nothing twice, and the null allPoints ends the live stroke.
void TouchInput_FreeStrokePoints()
{
    if (renderedPoints) {
        for (ArrayIterator i = Array_Iterator(renderedPoints); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            std::free(ArrayIterator_GetData(i));
        Array_Free(renderedPoints);
        renderedPoints = nullptr;
    }
    Array_Free(allPoints);
    allPoints = nullptr;
    if (deferredPoints) {
        for (ArrayIterator i = Array_Iterator(deferredPoints); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            DeferredPoint_Free(static_cast<DeferredPoint*>(ArrayIterator_GetData(i)));
        Array_Free(deferredPoints);
        deferredPoints = nullptr;
    }
    Array_Free(fillingPoints);
    fillingPoints = nullptr;
}

void PE_ENTRY(OnTouchBegan)(JNIEnv* env, JClass, float x, float y, int64_t time)
{
    Began(env, x, y, time, nullptr, false);
}

void PE_ENTRY(OnTouchMoved)(JNIEnv* env, JClass, float x, float y, int64_t time)
{
    MovedOrEnded(env, "OnTouchMoved", x, y, time, nullptr, false);
}

void PE_ENTRY(OnTouchEnded)(JNIEnv* env, JClass, float x, float y, int64_t time)
{
    MovedOrEnded(env, "OnTouchEnded", x, y, time, nullptr, true);
}

void PE_ENTRY(OnStylusTouchBegan)(JNIEnv* env, JClass, float x, float y, int64_t time, float pressureValue,
                                  bool pencil, float altitude, float azimuthX, float azimuthY)
{
    Log(LogLevel_Debug, DrawingRendererTag, "OnStylusTouchBegan\n");
    PenSample pen = {pressureValue, altitude, PointMake(azimuthX, azimuthY)};
    // Only the begin passes the pencil flag on; Began stores it in usePencil, and later samples
    // leave it alone.
    Began(env, x, y, time, &pen, pencil);
}

void PE_ENTRY(OnStylusTouchMoved)(JNIEnv* env, JClass, float x, float y, int64_t time, float pressureValue,
                                  float altitude, float azimuthX, float azimuthY)
{
    PenSample pen = {pressureValue, altitude, PointMake(azimuthX, azimuthY)};
    // Shares the plain touch's name, so log lines of a pen move read "OnTouchMoved" too.
    MovedOrEnded(env, "OnTouchMoved", x, y, time, &pen, false);
}

void PE_ENTRY(OnStylusTouchEnded)(JNIEnv* env, JClass, float x, float y, int64_t time, float pressureValue,
                                  float altitude, float azimuthX, float azimuthY)
{
    PenSample pen = {pressureValue, altitude, PointMake(azimuthX, azimuthY)};
    MovedOrEnded(env, "OnTouchEnded", x, y, time, &pen, true);
}

void PE_ENTRY(Tap)(JNIEnv* env, JClass, float x, float y)
{
    if (!Usable("Tap", x, y))
        return;
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    // A tap during a stroke is refused before it is recorded, and the stroke's points and
    // positions stay untouched.
    if (StrokeLive()) {
        Log(0, DrawingRendererTag, "Tap: A curve has begun, can't use tap!\n");
        return;
    }
    StrokeRecorder_RecordTap(env, x, y);
    tap = true;
    stickerPoint = stickerStartPoint = ScreenPoint(x, y);
    // tapPoint is in the current layer's frame, whereas stickerPoint and the hit tests use screen
    // points.
    tapPoint = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(stickerPoint);
    HitTest(stickerPoint);
    if (Dragging()) {
        // A drag that begins and ends where it started: the next frame
        // starts and releases it at once.
        touchBegan = true;
        touchEnded = true;
        return;
    }
    SampleMaskColours(tapPoint);
}

// The second finger only turns and scales a floating sticker, which the
// sticker module drives; without a sticker nothing happens.
void PE_ENTRY(OnOtherTouchBegan)(JNIEnv*, JClass, float x, float y, int64_t)
{
    if (!Sticker_Exists())
        return;
    // If the first finger has not been passed to the sticker yet, it is started from its begin
    // position, so the sticker knows the first touch before the second one arrives.
    if (!Sticker_HasFirstTouch() && Sticker_HitTest(stickerStartPoint))
        Sticker_TouchBegan(stickerStartPoint);
    Sticker_OtherTouchBegan(ScreenPoint(x, y));
}

void PE_ENTRY(OnOtherTouchMoved)(JNIEnv*, JClass, float x, float y, int64_t)
{
    if (Sticker_Exists())
        Sticker_OtherTouchMoved(ScreenPoint(x, y));
}

void PE_ENTRY(OnOtherTouchEnded)(JNIEnv*, JClass, float x, float y, int64_t)
{
    if (Sticker_Exists())
        Sticker_OtherTouchEnded(ScreenPoint(x, y));
}

bool PE_ENTRY(FlushAllEvents)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // With no tap, stroke or queued event the flag is left alone, so the answer can still be true
    // from an earlier call.
    if (tap || StrokeLive() || DrawingRenderer_HasQueuedEvents())
        flushAllEvents = true;
    return flushAllEvents;
}

void PE_ENTRY(CancelCurrentStroke)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // Drops the points and thereby ends the live stroke. No layer is cleared here: the call only
    // raises a flag for that.
    TouchInput_FreeStrokePoints();
    lineCurveArea = curveArea;
    clearRenderLayerOnTouchBegan = true;
}

bool PE_ENTRY(ContinuousDrawing)(JNIEnv*, JClass)
{
    return StrokePipeline_ContinuousDrawing();
}
