/*
 * Prepares the render layer for a stroke, a tap or a host image, and pushes the paint colour into
 * the current renderer. The set-up and raw-data entry points just queue an event under the engine
 * lock; the event functions do the layer changes later. Both routes share the globals
 * `renderLayer`, `currentLayer` and `curveArea`, and leave `currentLayer` on the layer to draw
 * into. Within the set-up the order counts: the target must be chosen before the alpha lock, the
 * snapshot and the renderer's own preparation use it.
 */
#include "renderer/RenderLayerSetup.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "brushes/DualBrush.h"
#include "brushes/Pixelator.h"
#include "brushes/Renderer.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/StickerCommit.h"
#include "renderer/StrokeCommit.h"
#include "renderer/WetPaint.h"
#include "renderer/EngineLock.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokePipeline.h"
#include "renderer/StrokeSettings.h"
#include "renderer/TouchInput.h"
#include "renderer/UndoRecords.h"
#include "runtime/Context.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include "foundation/AutoreleasePool.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The eraser's compositing mode: the stroke takes away what lies under it.
constexpr int32_t EraserCompositingMode = 24;

// The mode the main layer's blend factors encode: 1 multiply, 2 screen, 0 normal.
int32_t ModeOfBlendFactors(Layer* main)
{
    if (Layer_GetBlendSrcFactor(main) != GL_ONE)
        return 1;
    return Layer_GetBlendDstFactor(main) == GL_ONE_MINUS_SRC_COLOR ? 2 : 0;
}

void SetTint(Layer* layer, float red, float green, float blue)
{
    layer->color[0] = red;
    layer->color[1] = green;
    layer->color[2] = blue;
}

void SetBrushColour(Brush* brush, const float rgb[3])
{
    float* colour = Brush_GetColor(brush);
    float* tapColour = Brush_GetTapColor(brush);
    for (int i = 0; i < 3; ++i) {
        colour[i] = rgb[i];
        tapColour[i] = rgb[i];
    }
    // The colours are written through plain pointers, so the brush is told once both are complete.
    Brush_NotifyColorChange(brush);
}

// A new stroke on an untouched render layer gets its grain at a random
// place inside the grain's offset range.
void PlaceGrain(Layer* layer)
{
    // A layer that already holds paint keeps its grain, or the texture would jump between strokes
    // gathering on it.
    if (!Layer_IsEmpty(layer))
        return;
    const float* offset = Layer_GetGrainOffset(layer, 0);
    if (!offset || !(offset[2] > 0.0f) || !(offset[3] > 0.0f))
        return;
    int rangeX = static_cast<int>(offset[2]);
    int rangeY = static_cast<int>(offset[3]);
    // Truncation can turn a range such as 0.5 into 0, and rand() % 0 is undefined, hence this
    // second test. A range of 256.7 gives whole offsets from 0 to 255.
    if (rangeX <= 0 || rangeY <= 0)
        return;
    float x = static_cast<float>(std::rand() % rangeX);
    float y = static_cast<float>(std::rand() % rangeY);
    const float placed[4] = {x, y, offset[2], offset[3]};
    Layer_SetGrainOffset(layer, 0, placed);
}

// What PESetRenderLayerWithRawData queues.
struct RawDataRequest {
    uint8_t alphaLocked;
    // Width and height both 0 mean the pixels have the document's size; 16 bits suffice because
    // the entry point refuses larger values.
    uint16_t width;
    uint16_t height;
    HostData data;      // retained, or null
    HostObject handler; // retained, or null
};

void UploadDocumentImage(JNIEnv* env, HostData data)
{
    int32_t length = GetLength(env, data);
    auto width = static_cast<int64_t>(documentSize.x);
    auto height = static_cast<int64_t>(documentSize.y);
    const uint8_t* bytes = GetBytes(env, data);
    // The product is 64-bit, so a large document can't wrap round to a small byte count that the
    // length test would accept.
    if (!bytes || length < width * height * 4) {
        Log(0, DrawingRendererTag, "SetRenderLayerWithRawData: refused %d bytes for a %lld x %lld image\n", length,
            static_cast<long long>(width), static_cast<long long>(height));
        ReleaseBytes(env, data, bytes);
        return;
    }
    GLuint texture = Layer_GetTextureID(renderLayer);
    if (!DrawPixels(texture, bytes, 0, 0, static_cast<int>(width), static_cast<int>(height))) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                        GL_UNSIGNED_BYTE, bytes);
    }
    ReleaseBytes(env, data, bytes);
}

void RenderStretchedImage(JNIEnv* env, HostData data, int32_t width, int32_t height)
{
    int32_t length = GetLength(env, data);
    const uint8_t* bytes = GetBytes(env, data);
    // Widening the width first keeps the product exact: 65535 x 65535 x 4 is 17179344900, far
    // beyond 32 bits.
    if (!bytes || length < static_cast<int64_t>(width) * height * 4) {
        Log(0, DrawingRendererTag, "SetRenderLayerWithRawData: refused %d bytes for a %d x %d image\n", length, width,
            height);
        ReleaseBytes(env, data, bytes);
        return;
    }
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* image = Layer_Create(GL_RGBA, clear, bytes, static_cast<float>(width), static_cast<float>(height));
    ReleaseBytes(env, data, bytes);
    if (!image)
        return;
    // The event has already pointed currentLayer at the render layer, so the image lands there;
    // passing that layer's bounds twice makes the image fill it whatever its own size.
    Layer_Use(currentLayer);
    const float* bounds = Layer_GetBounds(renderLayer);
    Layer_Render(image, true, bounds, bounds);
    Layer_Free(image);
}

void SetupRenderLayerEvent(DrawingRendererEvent*)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetupRenderLayer");
    DrawingRenderer_SetupRenderLayer();
}

void SetRenderLayerWithRawDataEvent(DrawingRendererEvent* event)
{
    auto* request = static_cast<RawDataRequest*>(event->arguments);
    JNIEnv* env = event->environment;
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetRenderLayerWithRawData");
    Layer* main = DrawingRenderer_GetMainLayer();
    if (renderLayer && main) {
        Layer_SetSuperlayer(renderLayer, main);
        Layer_SetAlphaMode(renderLayer, 0, alphaLayer);
        Layer_SetNeedsEraser(renderLayer, false);
        Layer_SetEmpty(main, false);
        DrawingRenderer_SetRenderLayerCompositingMode(compositingMode);
        curveArea = RectNull;
        usingRenderLayer = true;
        currentLayer = renderLayer;
        Layer_SetAlphaLocked(renderLayer, request->alphaLocked != 0);
        Layer_SetBlendSrcFactor(renderLayer, Layer_GetBlendSrcFactor(main));
        Layer_SetBlendDstFactor(renderLayer, Layer_GetBlendDstFactor(main));
        SetTint(renderLayer, 1.0f, 1.0f, 1.0f);
        Layer_SetEmpty(currentLayer, false);
        // Pixels win over the handler when both are given; with neither, the layer is still set up
        // but nothing is drawn.
        if (request->data) {
            if (request->width == 0 && request->height == 0)
                UploadDocumentImage(env, request->data);
            else
                RenderStretchedImage(env, request->data, request->width, request->height);
        } else if (request->handler) {
            HostMethod method =
                HostCallback_Find(env, request->handler, "onRender", "(III)V", HostCallbackMissing::Log);
            if (method) {
                Layer_Use(renderLayer);
                CallMethod(env, request->handler, method, static_cast<int>(Layer_GetTextureID(renderLayer)),
                           static_cast<int>(Layer_GetTextureFrameBuffer(renderLayer)),
                           static_cast<int>(Layer_GetTextureID(main)));
            }
        }
    }
    // Reached on every path, also without layers or after a refused image, so the references and
    // memory taken by the entry point are given back exactly once.
    Release(env, request->data);
    Release(env, request->handler);
    std::free(request);
}

} // namespace

int32_t RenderLayerSetup_StrokeCompositingMode()
{
    if (toolAsEraser)
        return EraserCompositingMode;
    // The automatic mode resolves as the brush's mode does.
    if (compositingMode == CompositingMode_Auto)
        return DrawingRenderer_GetCompositingMode();
    return compositingMode;
}

void DrawingRenderer_SetRenderLayerCompositingMode(int32_t mode)
{
    if (!renderLayer)
        return;
    Layer* main = DrawingRenderer_GetMainLayer();
    // When this holds, the caller's mode is dropped, even the eraser's 24.
    if (main && DrawingRenderer_GetMainLayerIndex() > 0 && Layer_IsWet(renderLayer) && DrawingRenderer_CanUseSuperLayer())
        mode = ModeOfBlendFactors(main);
    Layer_SetCompositingMode(renderLayer, mode);
}

void DrawingRenderer_SetupRenderLayer()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main || !renderLayer)
        return;
    // A brush that sprays by time piles its faint dabs where the pen rests:
    // its stroke gathers in finer channels than a layer keeps, or the dot
    // comes out a disc with a hard rim and off-colour rings.
    Layer_SetFineChannels(renderLayer, StrokePipeline_ContinuousDrawing());
    // Decided once and reused below: the superlayer, the blend factors and the smudge's choice of
    // target must agree on it.
    bool useSuper = Layer_IsWet(renderLayer) && DrawingRenderer_CanUseSuperLayer();
    Layer_SetSuperlayer(renderLayer, useSuper ? superLayer : main);
    Layer_SetAlphaMode(renderLayer, Renderer_AlphaMode(currentRenderer, tap), alphaLayer);
    Layer_SetAlphaModeLevel(renderLayer, Renderer_AlphaModeLevel(currentRenderer, tap));
    Layer_SetAlphaModeWetOpacity(renderLayer, Renderer_AlphaModeWetOpacity(currentRenderer, tap));
    Layer_SetNeedsEraser(renderLayer, Renderer_IsEraserNeeded(currentRenderer));
    // Must come before the render layer is marked as not empty further down, or PlaceGrain would
    // find it used and leave the grain where it was.
    PlaceGrain(renderLayer);
    Layer_SetEmpty(main, false);

    // A normal-mode smudge moves the layer's own pixels: it works straight
    // on the main layer (its whole-layer snapshot below makes it undoable).
    // Everything else draws into the render layer, blended as main is.
    int32_t mode = RenderLayerSetup_StrokeCompositingMode();
    // An eraser doesn't take this path, since its mode is 24; neither does a lasso stroke, which
    // needs the tinted render layer.
    bool onMain = mode == CompositingMode_Normal && RendererKind_CurrentSmudge() && !useSuper && !needsFilling &&
                  !Layer_IsAlphaBlended(renderLayer);
    if (onMain) {
        currentLayer = main;
    } else {
        currentLayer = renderLayer;
        // GL_ONE with GL_ONE_MINUS_SRC_ALPHA is source-over for premultiplied colour, so wet paint
        // gathers normally and main's own factors stay out of this step.
        Layer_SetBlendSrcFactor(renderLayer, useSuper ? GL_ONE : Layer_GetBlendSrcFactor(main));
        Layer_SetBlendDstFactor(renderLayer, useSuper ? GL_ONE_MINUS_SRC_ALPHA : Layer_GetBlendDstFactor(main));
    }
    DrawingRenderer_SetRenderLayerCompositingMode(mode);
    // Goes to the chosen target, so it has to follow the choice above; filling ignores main's
    // alpha lock.
    Layer_SetAlphaLocked(currentLayer, Layer_IsAlphaLockedOnRender(main) && !needsFilling);
    // A lasso stroke is drawn white, as DrawingRenderer_SetColor pushes it, and takes its colour
    // from this tint; other strokes carry their colour already, and tinting them too would apply
    // it twice.
    if (needsFilling)
        SetTint(renderLayer, color[0], color[1], color[2]);
    else
        SetTint(renderLayer, 1.0f, 1.0f, 1.0f);
    if (onMain) {
        // The area covers the whole layer in points just for the snapshot, 2048 pixels at scale 2
        // giving 1024, and is then reset so that the stroke starts with no area.
        curveArea = RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
        DrawingRenderer_StackLayer(layerIndex, true);
        curveArea = RectNull;
    } else {
        Layer_SetEmpty(currentLayer, false);
    }
    Renderer_WillRenderOnLayer(currentRenderer, currentLayer);
    // A one-shot request: it clears the render layer even when currentLayer is main, and the flag
    // is dropped so that the next set-up keeps the paint.
    if (clearRenderLayerOnTouchBegan) {
        Layer_EraseAll(renderLayer);
        clearRenderLayerOnTouchBegan = false;
        if (wetMode == 3)
            Layer_SetEmpty(renderLayer, false);
    }
}

void DrawingRenderer_SetColor()
{
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float* rgb = needsFilling ? white : color;
    // Both brushes of a dual brush get the same colour; a renderer of another kind, such as a
    // smudge or an eraser, is left untouched.
    if (Brush* brush = RendererKind_CurrentBrush()) {
        SetBrushColour(brush, rgb);
    } else if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        SetBrushColour(DualBrush_GetBrush(dual), rgb);
        SetBrushColour(DualBrush_GetAlphaBrush(dual), rgb);
    } else if (Pixelator* pixelator = RendererKind_CurrentPixelator())
        std::copy(rgb, rgb + 3, Pixelator_GetColor(pixelator)); // alpha stays the preset's
}

int64_t PE_ENTRY(GetRenderLayerTextureID)(JNIEnv*, JClass)
{
    return renderLayer ? static_cast<int64_t>(Layer_GetTextureID(renderLayer)) : 0;
}

void PE_ENTRY(SetupRenderLayer)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(SetupRenderLayerEvent, nullptr);
}

void PE_ENTRY(SetRenderLayerWithRawData)(JNIEnv* env, JClass, HostData data, bool alphaLocked, HostObject handler,
                                         int32_t width, int32_t height)
{
    foundation::AutoreleasePool pool;
    // Checked before the sizes are narrowed to 16 bits: 65536 would become 0, and 0 x 0 reads as
    // document-sized. Nothing is retained yet, so a plain return leaks nothing.
    if (width < 0 || height < 0 || width > UINT16_MAX || height > UINT16_MAX) {
        Log(0, DrawingRendererTag, "SetRenderLayerWithRawData: refused size %d x %d\n", width, height);
        return;
    }
    EngineLockScope locked;
    auto* request = static_cast<RawDataRequest*>(std::malloc(sizeof(RawDataRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "SetRenderLayerWithRawData: out of memory, not queued\n");
        return;
    }
    request->alphaLocked = alphaLocked ? 1 : 0;
    request->width = static_cast<uint16_t>(width);
    request->height = static_cast<uint16_t>(height);
    // The event may run after this call has returned, when the host's own references can be gone,
    // so the record holds its own until then.
    request->data = Retain(env, data);
    request->handler = Retain(env, handler);
    DrawingRenderer_AddInEventQueue(SetRenderLayerWithRawDataEvent, request);
}
