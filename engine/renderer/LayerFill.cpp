/*
 * Recolours one layer or blurs the main layer in two stages: an entry point packs its values into
 * an event argument and queues it, and the matching handler does the pixel work when the queue
 * runs. Both handlers commit a floating sticker, set the shared `curveArea` to the whole document,
 * stack the layer and only then change pixels. That order matters, because a snapshot taken later
 * would already hold the new pixels.
 */
#include "renderer/LayerFill.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/GaussianBlur.h"
#include "renderer/Layers.h"
#include "renderer/StickerCommit.h"
#include "renderer/StrokeRecorder.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"

#include <cstdlib>

namespace {

// Allocated by the entry point and owned by the queued event: the handler frees it on both of its
// paths.
struct FillWithColorArguments {
    int32_t layerIndex;
    float color[4];  // alpha 1
};

// `curveArea` is in points, so the pixel size is divided by the content scale: 2048 x 1536 at
// scale 2 gives 1024 x 768.
void WholeDocumentArea()
{
    Point scale = DrawingRenderer_GetContentScaleFactor();
    curveArea = RectMake(0.0f, 0.0f, documentSize.x / scale.x, documentSize.y / scale.y);
}

void FillLayerWithColorEvent(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<FillWithColorArguments*>(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "FillLayerWithColor");
    Layer* target = Layers_Get(arguments->layerIndex);
    if (target) {
        WholeDocumentArea();
        DrawingRenderer_StackLayer(arguments->layerIndex, true);
        Layer_FillWithColor(target, arguments->color);
    } else {
        Log(0, DrawingRendererTag, "FillLayerWithColor: no layer %d; nothing done.\n", arguments->layerIndex);
    }
    std::free(arguments);
}

void BlurMainLayerEvent(DrawingRendererEvent* event)
{
    // The radius travels inside the pointer value itself, so there is nothing to free here.
    float radius = FloatFromPtr(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    Layer* main = DrawingRenderer_GetMainLayer();
    // Tested before stacking, so a blur that cannot run leaves no snapshot behind.
    if (!main || !renderLayer)
        return;
    WholeDocumentArea();
    DrawingRenderer_StackLayer(DrawingRenderer_GetMainLayerIndex(), true);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "BlurMainLayer");
    GaussianBlur_TwoPass(main, renderLayer, LayerFill_BlurSigma(radius));
    Layer_EraseAll(renderLayer);
}

} // namespace

float LayerFill_BlurSigma(float radius)
{
    return GaussianBlur_Sigma(radius, DrawingRenderer_GetContentScaleFactor());
}

void PE_ENTRY(FillLayerWithColor)(JNIEnv* env, JClass, int32_t layerIndex, float red, float green, float blue)
{
    // Recorded before the lock is taken: the record handler may hand the
    // record to a thread that needs the engine.
    StrokeRecorder_RecordFillWithColor(env, layerIndex, red, green, blue);
    EngineLockScope locked;
    auto* arguments = static_cast<FillWithColorArguments*>(std::malloc(sizeof(FillWithColorArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "FillLayerWithColor: out of memory.\n");
        return;
    }
    *arguments = {layerIndex, {red, green, blue, 1.0f}};
    DrawingRenderer_AddInEventQueue(FillLayerWithColorEvent, arguments);
}

void PE_ENTRY(BlurMainLayer)(JNIEnv*, JClass, float radius)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(BlurMainLayerEvent, PtrFromFloat(radius));
}

void PE_ENTRY(SetUseLowBlurShader)(JNIEnv*, JClass, bool low)
{
    // Made at the call rather than queued: a blur still waiting in the queue runs after the
    // switch.
    EngineLockScope locked;
    Shader_SetUseLowBlurShader(low);
}
