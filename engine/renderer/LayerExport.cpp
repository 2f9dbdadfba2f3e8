/*
 * Sends pixels back to the host: a single layer, a flattened preview of the document, or the
 * colour map. Entry points check the sizes they are given, retain the host's handler and queue a
 * reading event. The event handler later looks up the callback method, renders or reads the
 * pixels, wraps them as raw bytes or PNG and calls the host. It then releases the handler, whether
 * or not an answer was sent. Layer and preview requests also own a heap block that is freed at the
 * same point.
 */
#include "renderer/LayerExport.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerPixels.h"
#include "renderer/Layers.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace {

// Allocated when queued and freed by ReleaseRequest after the answer. The size has passed
// LayerPixels_ByteCount by then, so the handlers use it without checking again.
struct LayerReadRequest {
    int32_t index;
    int32_t width;
    int32_t height;
    HostObject handler; // retained, or null
    int32_t flag;       // the raw read: include the live stroke
};

// Width and height are final here: a 0 from the host was replaced by the document's side before
// the request was filled in.
struct PreviewRequest {
    bool checker;
    int32_t width;
    int32_t height;
    HostObject handler; // retained, or null
    bool unread;        // a value of the host's that nothing reads
};

enum class Encoding { Raw, PNG };

// Ends a request's life. The handler is passed separately and released first, as the block that
// held it is freed next. Each request must come through here exactly once, after its answer.
void ReleaseRequest(JNIEnv* env, HostObject handler, void* request)
{
    Release(env, handler);
    std::free(request);
}

// The pixels as the data object a callback carries: raw bytes or PNG.
// Null (logged) when encoding fails or memory runs out.
HostData MakeData(JNIEnv* env, uint8_t* pixels, int32_t width, int32_t height, Encoding encoding)
{
    // Four bytes a pixel: a 100 x 50 image takes 20000 bytes. The product is a 32-bit value, so
    // callers must pass sizes that were checked before queueing.
    int32_t length = width * height * 4;
    if (encoding == Encoding::Raw) {
        HostData data = CreateData(env, pixels, length);
        if (!data)
            Log(0, DrawingRendererTag, "Out of memory: no data object for %d bytes.\n", length);
        return data;
    }
    RawImageData image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), length, GL_RGBA, pixels};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    if (png.length <= 0) {
        Log(0, DrawingRendererTag, "A %d x %d image could not be encoded as PNG.\n", width, height);
        return nullptr;
    }
    HostData data = CreateData(env, png.bytes, png.length);
    Textures_ReleasePNGData(&png);
    if (!data)
        Log(0, DrawingRendererTag, "Out of memory: no data object for %d bytes.\n", png.length);
    return data;
}

// Reads the layer at the requested size into a data object; null when the
// read fails. Raw pixels are read straight into the object.
HostData ReadLayerData(JNIEnv* env, Layer* layer, int32_t width, int32_t height, Encoding encoding)
{
    if (encoding == Encoding::Raw) {
        uint8_t* bytes = nullptr;
        HostData data = CreateDataToFill(env, width * height * 4, &bytes);
        if (!data) {
            Log(0, DrawingRendererTag, "Out of memory: no data object for %d bytes.\n", width * height * 4);
            return nullptr;
        }
        if (DrawingRenderer_ReadPixels(layer, width, height, bytes))
            return data;
        // The object may be unfilled or half filled after a failed read, so it is released here
        // and never reaches the host.
        ReleaseData(env, data);
        return nullptr;
    }
    // The width is widened to size_t before multiplying, so the pixel count is not worked out in
    // 32 bits on a 64-bit build. The zeroed buffer is needed only until the PNG is made.
    auto* pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!pixels) {
        Log(0, DrawingRendererTag, "Out of memory: no %d x %d buffer to read a layer into.\n", width, height);
        return nullptr;
    }
    HostData data = nullptr;
    if (DrawingRenderer_ReadPixels(layer, width, height, pixels))
        data = MakeData(env, pixels, width, height, encoding);
    std::free(pixels);
    return data;
}

// Whether the read of the main layer takes the wet stroke drawn over the
// super layer along.
bool WantsLiveStroke(const LayerReadRequest* request)
{
    // Only the main layer can have a live stroke, and only while the render layer is set to draw
    // over the current super layer. The last test rules out the case where both are null and would
    // compare equal.
    return request->flag != 0 && request->index == layerIndex && renderLayer &&
           Layer_GetSuperlayer(renderLayer) == superLayer && superLayer;
}

// Answers one layer read with the index and its data. Three outcomes differ: a layer with pixels
// sends them, an empty layer above index 0 sends null data, and a missing layer or failed read
// sends nothing. Layer 0 is read even when it is marked empty. The method is looked up first, so a
// handler without it costs no read.
void AnswerLayerRead(JNIEnv* env, LayerReadRequest* request, const char* method, Encoding encoding,
                     bool liveStroke)
{
    HostMethod found = HostCallback_Find(env, request->handler, method, "(I[B)V", HostCallbackMissing::Log);
    if (!found)
        return;
    Layer* layer = Layers_Get(request->index);
    if (!layer) {
        Log(0, DrawingRendererTag, "%s: no layer at index %d; nothing sent.\n", method, request->index);
        return;
    }
    Layer* merged = liveStroke ? DrawingRenderer_CreateLayerFromRenderLayer() : nullptr;
    // When the merge gives no layer, the stored layer is read instead, without the stroke. The
    // emptiness test below looks at the chosen source, so a first stroke on an empty layer is
    // still sent.
    Layer* source = merged ? merged : layer;
    HostData data = nullptr;
    bool failed = false;
    if (request->index == 0 || !Layer_IsEmpty(source)) {
        data = ReadLayerData(env, source, request->width, request->height, encoding);
        failed = !data;
    }
    // Only the merged layer belongs to this call. The one from Layers_Get stays in the document
    // and must not be freed.
    Layer_Free(merged);
    // A failed read is not an empty layer: rather send nothing than null.
    if (!failed)
        CallMethod(env, request->handler, found, static_cast<int>(request->index), data);
    ReleaseData(env, data);
}

void GetLayerCurrentPNG(DrawingRendererEvent* event)
{
    auto* request = static_cast<LayerReadRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetLayerCurrentPNG");
    AnswerLayerRead(event->environment, request, "onLayerPNGReady", Encoding::PNG, false);
    ReleaseRequest(event->environment, request->handler, request);
}

void GetLayerCurrentRawData(DrawingRendererEvent* event)
{
    auto* request = static_cast<LayerReadRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetLayerCurrentRawData");
    // The live stroke is decided when the event runs, not when it was queued, so the index is
    // compared with the main layer of that moment.
    AnswerLayerRead(event->environment, request, "onLayerRawDataReady", Encoding::Raw, WantsLiveStroke(request));
    ReleaseRequest(event->environment, request->handler, request);
}

// Draws every visible layer (and the checker in a hidden paper's place)
// onto the bound target, each scaled to it and turned upside down, so that
// the target's first row is the top of the document.
void DrawPreviewLayers(bool checker)
{
    // Layers are drawn from index 0 upwards, so later ones land on top. The negative height does
    // the flip: bounds of 0, 0, 200, 100 give a quad starting at y 100 and running -100, back to
    // 0.
    for (uint32_t i = 0; i < Layers_Count(); ++i) {
        auto index = static_cast<int32_t>(i);
        Layer* layer = Layers_Get(index);
        const float* bounds = Layer_GetBounds(layer);
        const float view[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};
        const float quad[4] = {0.0f, bounds[3], bounds[2], -bounds[3]};
        // Layer 0 is drawn even when empty, while other empty layers are skipped. If layer 0 is
        // hidden and no checker is wanted, the target's white shows through.
        bool drawn = !Layer_IsHidden(layer) && (index == 0 || !Layer_IsEmpty(layer));
        if (drawn)
            Layer_Render(layer, true, view, quad);
        else if (index == 0 && checker)
            DrawingRenderer_RenderChecker(view, quad);
    }
}

// Flattens the document into a temporary layer of the requested size, reads it back and sends it.
// Both the buffer and the layer are obtained before any drawing, and when either is lacking the
// host gets no call.
void AnswerPreview(JNIEnv* env, PreviewRequest* request, const char* method, Encoding encoding)
{
    HostMethod found = HostCallback_Find(env, request->handler, method, "([B)V", HostCallbackMissing::Log);
    if (!found)
        return;
    int32_t width = request->width;
    int32_t height = request->height;
    auto* pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * height, 4));
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Layer* target = pixels ? Layer_Create(GL_RGBA, white, nullptr, static_cast<float>(width),
                                          static_cast<float>(height))
                           : nullptr;
    if (!target) {
        Log(0, DrawingRendererTag, "Out of memory: no %d x %d preview.\n", width, height);
        std::free(pixels);
        return;
    }
    // A new texture holds whatever the GPU memory held before: start from
    // white so that nothing stale shows where no layer draws.
    Layer_Erase(target, false);
    Layer_Use(target);
    // The upside-down quads have their winding reversed, so with back faces culled they would
    // vanish. Front faces are culled for this pass instead, and the setting goes back to GL_BACK
    // for later drawing.
    glCullFace(GL_FRONT);
    DrawPreviewLayers(request->checker);
    glCullFace(GL_BACK);
    LayerPixels_ReadWhole(target, pixels);
    Layer_Free(target);
    HostData data = MakeData(env, pixels, width, height, encoding);
    std::free(pixels);
    if (data)
        CallMethod(env, request->handler, found, data);
    ReleaseData(env, data);
}

void GetPreviewPNG(DrawingRendererEvent* event)
{
    auto* request = static_cast<PreviewRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetPreviewPNG");
    AnswerPreview(event->environment, request, "onPreviewPNGReady", Encoding::PNG);
    ReleaseRequest(event->environment, request->handler, request);
}

void GetPreviewRawData(DrawingRendererEvent* event)
{
    auto* request = static_cast<PreviewRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetPreviewRawData");
    AnswerPreview(event->environment, request, "onPreviewRawDataReady", Encoding::Raw);
    ReleaseRequest(event->environment, request->handler, request);
}

// The event's argument is the retained handler itself, with no request block around it, so a plain
// Release at the end is all the cleanup. It runs on the failing paths too.
void GetColorMapRawData(DrawingRendererEvent* event)
{
    JNIEnv* env = event->environment;
    auto handler = static_cast<HostObject>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "GetColorMapRawData");
    HostMethod found =
        HostCallback_Find(env, handler, "onColorMapRawDataReady", "(II[B)V", HostCallbackMissing::Log);
    if (found) {
        int32_t width = ColorMap_GetWidth();
        int32_t height = ColorMap_GetHeight();
        size_t length = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        // At least one byte is asked for, because calloc may return null for a size of zero, which
        // would be taken for running out of memory. The data object still gets the true length.
        auto* bytes = static_cast<uint8_t*>(std::calloc(length ? length : 1, 1));
        if (bytes) {
            ColorMap_CopyBytes(bytes);
            HostData data = CreateData(env, bytes, static_cast<int32_t>(length));
            std::free(bytes);
            if (data)
                CallMethod(env, handler, found, static_cast<int>(width), static_cast<int>(height), data);
            ReleaseData(env, data);
        } else {
            Log(0, DrawingRendererTag, "Out of memory: no buffer for the colour map.\n");
        }
    }
    Release(env, handler);
}

// The size is checked and the block allocated before the handler is retained, so the early returns
// leave no reference behind. A refused size means that the host gets no callback at all.
void QueueLayerRead(const char* entryPoint, DrawingRendererEventHandler handler, int32_t index,
                    HostObject target, int32_t width, int32_t height, int32_t flag)
{
    EngineLockScope locked;
    if (LayerPixels_ByteCount(entryPoint, width, height) < 0)
        return;
    auto* request = static_cast<LayerReadRequest*>(std::malloc(sizeof(LayerReadRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        return;
    }
    *request = LayerReadRequest{index, width, height, Retain(nullptr, target), flag};
    DrawingRenderer_AddReadingEventInQueue(handler, request);
}

void QueuePreview(const char* entryPoint, DrawingRendererEventHandler handler, HostObject target, int32_t width,
                  int32_t height, bool unread, bool checker)
{
    EngineLockScope locked;
    // 0 stands for the document's side (its size truncated).
    if (width == 0)
        width = static_cast<int32_t>(documentSize.x);
    // Each side is filled in on its own, without keeping proportions: width 0 and height 300 on a
    // document 1920.5 wide ask for 1920 x 300. The byte count is checked afterwards, on the final
    // size.
    if (height == 0)
        height = static_cast<int32_t>(documentSize.y);
    if (LayerPixels_ByteCount(entryPoint, width, height) < 0)
        return;
    auto* request = static_cast<PreviewRequest*>(std::malloc(sizeof(PreviewRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        return;
    }
    *request = PreviewRequest{checker, width, height, Retain(nullptr, target), unread};
    DrawingRenderer_AddReadingEventInQueue(handler, request);
}

} // namespace

// The parameter hides the engine's own layerIndex, which WantsLiveStroke compares against, so
// inside this function the name means the host's value.
void PE_ENTRY(GetLayerCurrentPNG)(JNIEnv*, JClass, int32_t layerIndex, HostObject handler, int32_t width,
                                  int32_t height, bool flag)
{
    QueueLayerRead("GetLayerCurrentPNG", GetLayerCurrentPNG, layerIndex, handler, width, height, flag ? 1 : 0);
}

void PE_ENTRY(GetLayerCurrentRawData)(JNIEnv*, JClass, int32_t layerIndex, HostObject handler, int32_t width,
                                      int32_t height, bool liveStroke)
{
    QueueLayerRead("GetLayerCurrentRawData", GetLayerCurrentRawData, layerIndex, handler, width, height,
                   liveStroke ? 1 : 0);
}

void PE_ENTRY(GetPreviewPNG)(JNIEnv*, JClass, HostObject handler, int32_t width, int32_t height, bool flag,
                             bool checker)
{
    QueuePreview("GetPreviewPNG", GetPreviewPNG, handler, width, height, flag, checker);
}

void PE_ENTRY(GetPreviewRawData)(JNIEnv*, JClass, HostObject handler, int32_t width, int32_t height, bool flag,
                                 bool checker)
{
    QueuePreview("GetPreviewRawData", GetPreviewRawData, handler, width, height, flag, checker);
}

// No size is taken or checked here: the map's width and height are read when the event runs and
// are sent along with the bytes.
void PE_ENTRY(GetGetColorMapRawData)(JNIEnv*, JClass, HostObject handler)
{
    EngineLockScope locked;
    DrawingRenderer_AddReadingEventInQueue(GetColorMapRawData, Retain(nullptr, handler));
}
