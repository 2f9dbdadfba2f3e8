/*
 * Answers a colour pick in two steps: the entry point converts the tap to layer points and queues
 * a request, and the event handler later blends the layers' colours at that pixel, from the paper
 * upwards, and calls the host back. The heap-allocated request carries the point and the retained
 * handler between the two, and the event handler disposes of both. The colour-mixing entry points
 * queue nothing and answer or act at once.
 */
#include "renderer/ColorQueries.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/RendererKind.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace {

struct ColorRequest {
    HostObject handler; // retained, or null
    Point point;        // layer points
};

// A layer pixel coordinate for a layer point: the whole part, kept inside
// the layer (GetColorAtPixel takes unsigned values: a row below 0 must not
// wrap round to the top).
uint32_t PixelCoordinate(double value, int32_t size)
{
    // The negated comparison sends NaN to 0 as well as negative values.
    if (!(value > 0.0) || size <= 0)
        return 0;
    // The limit is tested before the cast, so a huge value gives the last pixel. With a size of
    // 100, both 99.7 and 5000 give 99, and 42.9 gives 42.
    return value >= size - 1 ? static_cast<uint32_t>(size - 1) : static_cast<uint32_t>(value);
}

// The caller must have checked that layer 0 exists. Its colour starts the blend even when it is
// hidden or empty, unlike the layers above it, and the pixel position worked out from its size
// serves for them too.
void ColourAt(Point point, float acc[4])
{
    Layer* paper = Layers_Get(0);
    auto width = static_cast<int32_t>(Layer_GetWidth(paper));
    auto height = static_cast<int32_t>(Layer_GetHeight(paper));
    double column = static_cast<double>(point.x) * contentScaleFactor.x;
    double rowFromTop = static_cast<double>(point.y) * contentScaleFactor.y;
    if (column < 0.0)
        column = 0.0;
    // Kept within the layer before the integer cast: a row past what an
    // int64 holds (or NaN) is undefined there, and answered the top row.
    if (!(rowFromTop >= 0.0))
        rowFromTop = 0.0;
    else if (rowFromTop > static_cast<double>(height))
        rowFromTop = static_cast<double>(height);
    // Layer rows count from the bottom.
    double row = static_cast<double>(height - 1) - static_cast<double>(static_cast<int64_t>(rowFromTop));
    // With 100 rows, a rowFromTop of 0.5 gives row 99. The upper limit of 100 gives row -1, which
    // PixelCoordinate turns into 0, the bottom row.
    uint32_t px = PixelCoordinate(column, width);
    uint32_t py = PixelCoordinate(row, height);
    Layer_GetColorAtPixel(paper, acc, px, py);
    for (uint32_t i = 1; i < Layers_Count(); ++i) {
        Layer* layer = Layers_Get(static_cast<int32_t>(i));
        if (Layer_IsEmpty(layer) || Layer_IsHidden(layer))
            continue;
        float c[4];
        Layer_GetColorAtPixel(layer, c, px, py);
        ColorQueries_Blend(acc, c, Layer_GetBlendSrcFactor(layer), Layer_GetBlendDstFactor(layer));
    }
}

void GetColorAtPoint(DrawingRendererEvent* event)
{
    auto* request = static_cast<ColorRequest*>(event->arguments);
    JNIEnv* env = event->environment;
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetColorAtPoint");
    HostMethod found = HostCallback_Find(env, request->handler, "onColorReady", "([F)V", HostCallbackMissing::Log);
    // The document may have gone between queueing and this frame; without a paper layer no answer
    // is sent.
    if (found && Layers_Get(0)) {
        float acc[4];
        ColourAt(request->point, acc);
        // The length is in bytes: four floats make 16.
        HostData data = CreateFloatData(env, acc, static_cast<int32_t>(sizeof acc));
        if (data)
            CallMethod(env, request->handler, found, data);
        ReleaseData(env, data);
    }
    // Reached on every path, so the handler and the request are let go even when no answer was
    // sent.
    Release(env, request->handler);
    std::free(request);
}

// The brush whose mixing counts: a Brush renderer, or a DualBrush's colour
// brush; null for other renderers or none.
Brush* MixingBrush()
{
    // The dual brush is looked up first, and the plain brush lookup is reached only when there is
    // none.
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return DualBrush_GetBrush(dual);
    return RendererKind_CurrentBrush();
}

} // namespace

void ColorQueries_Blend(float acc[4], const float c[4], uint32_t sourceFactor, uint32_t destinationFactor)
{
    float result[4];
    for (int k = 0; k < 4; ++k) {
        // With c = 0.5, alpha 1 and acc = 0.4, the plain factors give 0.5 + 0.4 x 0 = 0.5. A
        // GL_DST_COLOR source gives 0.5 x 0.4 + 0 = 0.2, and a GL_ONE_MINUS_SRC_COLOR destination
        // gives 0.5 + 0.4 x 0.5 = 0.7.
        float source = sourceFactor == GL_DST_COLOR ? acc[k] : 1.0f;
        float destination = destinationFactor == GL_ONE_MINUS_SRC_COLOR ? 1.0f - c[k] : 1.0f - c[3];
        result[k] = c[k] * source + acc[k] * destination;
    }
    for (int k = 0; k < 4; ++k)
        acc[k] = result[k];
}

void PE_ENTRY(GetColorAtPoint)(JNIEnv*, JClass, HostObject handler, float x, float y)
{
    EngineLockScope locked;
    auto* request = static_cast<ColorRequest*>(std::malloc(sizeof(ColorRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "GetColorAtPoint: out of memory, not queued\n");
        return;
    }
    // The host passes backing pixels and the conversion takes points: at a scale of 2, x = 300
    // becomes 150.
    Point screen = PointMake(x / contentScaleFactor.x, y / contentScaleFactor.y);
    request->point = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(screen);
    // The event runs after this call has returned, so the request needs its own reference to the
    // handler.
    request->handler = Retain(nullptr, handler);
    DrawingRenderer_AddInEventQueue(GetColorAtPoint, request);
}

void PE_ENTRY(SetColorMixEnabled)(JNIEnv*, JClass, bool enabled)
{
    EngineLockScope locked;
    Brush_SetColorMixEnabled(enabled);
}

bool PE_ENTRY(HasColorMixDefinition)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    Brush* brush = MixingBrush();
    return brush && Brush_HasColorMix(brush);
}

bool PE_ENTRY(IsColorMixEnabled)(JNIEnv*, JClass)
{
    Brush* brush = MixingBrush();
    return brush && Brush_IsColorMixEnabled(brush);
}
