#include "renderer/LayerImport.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerCopy.h"
#include "renderer/LayerPixels.h"
#include "renderer/Layers.h"
#include "renderer/StickerCommit.h"
#include "renderer/UndoRecords.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"
#include "runtime/PNGDecodeQueue.h"
#include "runtime/String.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const float Transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};

struct LayerSetRequest {
    int32_t index;
    uint8_t* bytes; // malloc'd copy, or null
    int32_t length;
    HostObject handler; // retained, or null
    PNGDecodeJob* decode; // the bytes' decode, started at the call (owns them), or null
};

struct BlendRequest {
    int32_t index; // the whole index: a byte would name the wrong layer past 255
    int32_t compositingMode;
    int32_t blendDstFactor;
    int32_t width; // 0: the document's
    int32_t height;
    HostData data; // retained, or null
    bool linearFiltering;
};

struct MaskRequest {
    uint8_t* bytes; // malloc'd copy, or null
    int32_t length;
    int32_t width; // the document's size at the call
    int32_t height;
};

// A copy of the data's bytes for a queued request, at most `usedBytes` of
// them when that is not negative (what the target uses: the rest would be
// copied for nothing); false (logged) when memory runs out. No bytes give a
// null copy.
bool CopyBytes(const char* entryPoint, HostData data, uint8_t** copy, int32_t* length, int32_t usedBytes = -1)
{
    *copy = nullptr;
    *length = GetLength(nullptr, data);
    const uint8_t* bytes = GetBytes(nullptr, data);
    if (!bytes || *length <= 0) {
        *length = 0;
        ReleaseBytes(nullptr, data, bytes);
        return true;
    }
    if (usedBytes >= 0 && *length > usedBytes)
        *length = usedBytes;
    *copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*length)));
    if (!*copy) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        ReleaseBytes(nullptr, data, bytes);
        return false;
    }
    std::memcpy(*copy, bytes, static_cast<size_t>(*length));
    ReleaseBytes(nullptr, data, bytes);
    return true;
}

// Replaces the layer's content by `pixels` (top row first, width x height,
// premultiplied RGBA), scaled to the layer.
void ReplaceContent(Layer* layer, const uint8_t* pixels, int32_t width, int32_t height)
{
    Layer* image = Layer_Create(GL_RGBA, Layer_GetBackgroundColor(layer), pixels, static_cast<float>(width),
                                static_cast<float>(height));
    if (!image) {
        Log(0, DrawingRendererTag, "Out of memory: no %d x %d layer for the new content.\n", width, height);
        return;
    }
    // The first row of the bytes is the top: the copy turns it over.
    DrawingRenderer_CopyLayer(layer, image, true);
    Layer_Free(image);
    Layer_SetEmpty(layer, false);
}

// The largest side of an image a layer takes: its own larger side (an
// image of the other orientation is fitted, never one larger than the layer).
uint32_t LargestUsableSide(Layer* layer)
{
    float side = std::fmax(Layer_GetWidth(layer), Layer_GetHeight(layer));
    return side >= 1.0f ? static_cast<uint32_t>(side) : 1u;
}

// The request's image: decoded ahead by a worker when the call could start
// one, here otherwise; what the decode would have logged is logged now.
RawImageData DecodedImage(LayerSetRequest* request, uint32_t maximumSide)
{
    if (!request->decode) {
        PNGData png{request->length, request->bytes};
        return Textures_GetRawImageDataFromPNGWithin(&png, GL_RGBA, maximumSide);
    }
    std::string messages;
    RawImageData image = PNGDecodeQueue_Take(request->decode, &messages);
    request->decode = nullptr;
    request->bytes = nullptr; // freed with the job
    if (!messages.empty())
        Log(0, "TEXTURES", "%s", messages.c_str());
    // The worker decoded for the document's size; the layer may take less.
    if (image.pixels && (image.width > maximumSide || image.height > maximumSide)) {
        Log(0, "TEXTURES", "PNG of %u x %u refused: its target takes no side above %u\n", unsigned(image.width),
            unsigned(image.height), unsigned(maximumSide));
        Textures_ReleaseRawImageData(&image);
    }
    return image;
}

void SetFromPNG(Layer* layer, LayerSetRequest* request)
{
    int32_t length = request->length;
    RawImageData image = DecodedImage(request, LargestUsableSide(layer));
    if (!image.pixels || !LayerPixels_ExpandToRGBA(&image)) {
        Textures_ReleaseRawImageData(&image);
        Log(0, DrawingRendererTag, "SetLayerBasePNG: %d bytes are no PNG image; layer %d left unchanged.\n",
            length, request->index);
        return;
    }
    ReplaceContent(layer, image.pixels, static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    Textures_ReleaseRawImageData(&image);
}

void SetFromRawData(Layer* layer, LayerSetRequest* request)
{
    auto width = static_cast<int32_t>(Layer_GetWidth(layer));
    auto height = static_cast<int32_t>(Layer_GetHeight(layer));
    if (!LayerPixels_HoldsImage("SetLayerBaseRawData", request->length, width, height))
        return;
    ReplaceContent(layer, request->bytes, width, height);
}

void AnswerLayerSet(JNIEnv* env, const LayerSetRequest* request, const char* method)
{
    HostMethod found = HostCallback_Find(env, request->handler, method, "(I)V", HostCallbackMissing::Log);
    if (found)
        CallMethod(env, request->handler, found, static_cast<int>(request->index));
}

void RunLayerSet(DrawingRendererEvent* event, const char* name, const char* method,
                 void (*set)(Layer* layer, LayerSetRequest* request))
{
    auto* request = static_cast<LayerSetRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", name);
    Layer* layer = Layers_Get(request->index);
    if (!layer)
        Log(0, DrawingRendererTag, "%s: no layer at index %d; nothing set.\n", name, request->index);
    else if (request->bytes)
        set(layer, request);
    else
        Layer_EraseAll(layer);
    AnswerLayerSet(event->environment, request, method);
    if (request->decode) {
        // Not used (no layer): the decode is waited for and dropped.
        RawImageData unused = PNGDecodeQueue_Take(request->decode, nullptr);
        Textures_ReleaseRawImageData(&unused);
        request->bytes = nullptr;
    }
    std::free(request->bytes);
    Release(event->environment, request->handler);
    std::free(request);
}

void SetLayerBasePNG(DrawingRendererEvent* event)
{
    RunLayerSet(event, "SetLayerBasePNG", "onLayerBasePNGSet", SetFromPNG);
}

void SetLayerBaseRawData(DrawingRendererEvent* event)
{
    RunLayerSet(event, "SetLayerBaseRawData", "onLayerBaseRawDataSet", SetFromRawData);
}

// The largest side a layer of the document takes, before its layers exist
// (an opened document's images are queued before the frame that adds them).
uint32_t DocumentSide(int32_t index)
{
    if (Layer* layer = Layers_Get(index))
        return LargestUsableSide(layer);
    float side = std::fmax(documentSize.x, documentSize.y);
    return side >= 1.0f ? static_cast<uint32_t>(side) : Textures_MaxImageSide;
}

void QueueLayerSet(const char* entryPoint, DrawingRendererEventHandler handler, int32_t index, HostData data,
                   HostObject target, int32_t usedBytes = -1, bool decodePNG = false)
{
    EngineLockScope locked;
    auto* request = static_cast<LayerSetRequest*>(std::calloc(1, sizeof(LayerSetRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        return;
    }
    if (!CopyBytes(entryPoint, data, &request->bytes, &request->length, usedBytes)) {
        std::free(request);
        return;
    }
    request->index = index;
    request->handler = Retain(nullptr, target);
    // The decode starts now, on a worker, so that the images of several
    // layers queued together are decoded side by side.
    if (decodePNG && request->bytes)
        request->decode = PNGDecodeQueue_Start(request->bytes, request->length, DocumentSide(index));
    DrawingRenderer_AddInEventQueue(handler, request);
}

// Draws the bytes onto the bound target with blend one and the request's
// destination factor, upside down (their first row is the top).
void DrawBytes(const BlendRequest* request, const uint8_t* bytes, int32_t width, int32_t height, Layer* layer)
{
    Layer* source =
        Layer_Create(GL_RGBA, Transparent, bytes, static_cast<float>(width), static_cast<float>(height));
    if (!source) {
        Log(0, DrawingRendererTag, "Out of memory: no %d x %d layer for the blended bytes.\n", width, height);
        return;
    }
    Layer_SetBlendSrcFactor(source, GL_ONE);
    Layer_SetBlendDstFactor(source, static_cast<GLenum>(request->blendDstFactor));
    const float* bounds = Layer_GetBounds(layer);
    glViewport(static_cast<GLint>(std::lround(bounds[0])), static_cast<GLint>(std::lround(bounds[1])),
               static_cast<GLsizei>(std::lround(bounds[2])), static_cast<GLsizei>(std::lround(bounds[3])));
    glCullFace(GL_FRONT);
    const float view[4] = {0.0f, 0.0f, screenSize.x, screenSize.y};
    const float* frame = Layer_GetFrame(source);
    const float quad[4] = {frame[0], frame[3], frame[2], -frame[3]};
    Layer_Render(source, request->linearFiltering, view, quad);
    glCullFace(GL_BACK);
    Layer_Free(source);
}

// Composites `over` onto the layer in the request's mode. The layer is read
// by the mode's program, so the result is drawn aside and copied in.
void CompositeOnto(Layer* layer, Layer* over, const BlendRequest* request)
{
    Layer_SetSuperlayer(over, layer);
    Layer_SetCompositingMode(over, request->compositingMode);
    LayerCopy_RenderOnto(layer, over, true);
    Layer_SetSuperlayer(over, nullptr);
}

void BlendBytes(Layer* layer, const BlendRequest* request, const uint8_t* bytes, int32_t width, int32_t height)
{
    curveArea = RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
    DrawingRenderer_StackLayer(request->index, true);
    if (request->compositingMode == 0) {
        Layer_Use(layer);
        DrawBytes(request, bytes, width, height, layer);
    } else {
        Layer* over = Layer_Create(Layer_DefaultLayerFormat, Transparent, nullptr, documentSize.x, documentSize.y);
        if (!over) {
            Log(0, DrawingRendererTag, "Out of memory: no layer to blend the bytes through.\n");
            return;
        }
        Layer_Erase(over, false);
        Layer_Use(over);
        DrawBytes(request, bytes, width, height, layer);
        CompositeOnto(layer, over, request);
        Layer_Free(over);
    }
    Layer_SetEmpty(layer, false);
}

void BlendLayerWithRawData(DrawingRendererEvent* event)
{
    auto* request = static_cast<BlendRequest*>(event->arguments);
    JNIEnv* env = event->environment;
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "BlendLayerWithRawData");
    int32_t length = GetLength(env, request->data);
    const uint8_t* bytes = GetBytes(env, request->data);
    if (bytes && length > 0) {
        int32_t width = request->width ? request->width : static_cast<int32_t>(documentSize.x);
        int32_t height = request->height ? request->height : static_cast<int32_t>(documentSize.y);
        Layer* layer = Layers_Get(request->index);
        if (!layer)
            Log(0, DrawingRendererTag, "BlendLayerWithRawData: no layer at index %d; nothing blended.\n",
                request->index);
        else if (LayerPixels_ByteCount("BlendLayerWithRawData", width, height) >= 0 &&
                 LayerPixels_HoldsImage("BlendLayerWithRawData", length, width, height))
            BlendBytes(layer, request, bytes, width, height);
    }
    ReleaseBytes(env, request->data, bytes);
    Release(env, request->data);
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
    std::free(request);
}

// GL ignores a blend function with any other value (and flags an error),
// which would leave the bytes drawn with whatever blend was set before.
bool IsBlendFactor(int32_t factor)
{
    switch (factor) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_CONSTANT_COLOR:
    case GL_ONE_MINUS_CONSTANT_COLOR:
    case GL_CONSTANT_ALPHA:
    case GL_ONE_MINUS_CONSTANT_ALPHA:
    case GL_SRC_ALPHA_SATURATE:
        return true;
    default:
        return false;
    }
}

void QueueBlend(int32_t index, HostData data, int32_t mode, int32_t factor, bool linear, int32_t width,
                int32_t height)
{
    EngineLockScope locked;
    if (width < 0 || height < 0) {
        Log(0, DrawingRendererTag, "BlendLayerWithRawData: refused size %d x %d\n", width, height);
        return;
    }
    if (!IsBlendFactor(factor)) {
        Log(0, DrawingRendererTag, "BlendLayerWithRawData: refused the blend factor %d\n", factor);
        return;
    }
    auto* request = static_cast<BlendRequest*>(std::malloc(sizeof(BlendRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "BlendLayerWithRawData: out of memory, not queued\n");
        return;
    }
    *request = BlendRequest{index, mode, factor, width, height, Retain(nullptr, data), linear};
    DrawingRenderer_AddInEventQueue(BlendLayerWithRawData, request);
}

void SetMaskPixels(DrawingRendererEvent* event)
{
    auto* request = static_cast<MaskRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetMaskPixels");
    Layer* mask = nullptr;
    if (request->bytes) {
        mask = Layer_Create(GL_RGBA, Transparent, request->bytes, static_cast<float>(request->width),
                            static_cast<float>(request->height));
        if (!mask)
            Log(0, DrawingRendererTag, "Out of memory: no %d x %d mask layer.\n", request->width, request->height);
    }
    // The alpha layer borrows the render layer's mask: unlink it first.
    if (alphaLayer)
        Layer_SetMaskLayer(alphaLayer, nullptr, false);
    if (renderLayer)
        Layer_SetMaskLayer(renderLayer, mask, true);
    else
        Layer_Free(mask);
    if (alphaLayer && renderLayer)
        Layer_SetMaskLayer(alphaLayer, mask, false);
    std::free(request->bytes);
    std::free(request);
}

void SetMaskFileName(DrawingRendererEvent* event)
{
    auto* name = static_cast<char*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetMaskFileName");
    if (renderLayer)
        Layer_SetMaskFileName(renderLayer, name);
    if (alphaLayer)
        Layer_SetMaskFileName(alphaLayer, name);
    String_Free(name);
}

} // namespace

void PE_ENTRY(SetLayerBasePNG)(JNIEnv*, JClass, int32_t layerIndex, HostData png, HostObject handler)
{
    QueueLayerSet("SetLayerBasePNG", SetLayerBasePNG, layerIndex, png, handler, -1, true);
}

void PE_ENTRY(SetLayerBaseRawData)(JNIEnv*, JClass, int32_t layerIndex, HostData pixels, HostObject handler)
{
    // Every layer has the document's size; bytes beyond its pixels are not used.
    EngineLockScope locked;
    int64_t used = LayerPixels_ByteCount("SetLayerBaseRawData", static_cast<int32_t>(documentSize.x),
                                         static_cast<int32_t>(documentSize.y));
    if (Layer* layer = Layers_Get(layerIndex))
        used = LayerPixels_ByteCount("SetLayerBaseRawData", static_cast<int32_t>(Layer_GetWidth(layer)),
                                     static_cast<int32_t>(Layer_GetHeight(layer)));
    QueueLayerSet("SetLayerBaseRawData", SetLayerBaseRawData, layerIndex, pixels, handler,
                  used >= 0 && used <= INT32_MAX ? static_cast<int32_t>(used) : -1);
}

void PE_ENTRY(BlendLayerWithRawData)(JNIEnv*, JClass, int32_t layerIndex, HostData pixels, int32_t compositingMode,
                                     int32_t blendDstFactor, bool linearFiltering)
{
    QueueBlend(layerIndex, pixels, compositingMode, blendDstFactor, linearFiltering, 0, 0);
}

void PE_ENTRY(BlendLayerWithRawDataWH)(JNIEnv*, JClass, int32_t layerIndex, HostData pixels,
                                       int32_t compositingMode, int32_t blendDstFactor, bool linearFiltering,
                                       int32_t width, int32_t height)
{
    QueueBlend(layerIndex, pixels, compositingMode, blendDstFactor, linearFiltering, width, height);
}

void PE_ENTRY(SetMaskPixels)(JNIEnv*, JClass, HostData pixels)
{
    EngineLockScope locked;
    auto* request = static_cast<MaskRequest*>(std::calloc(1, sizeof(MaskRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "SetMaskPixels: out of memory, not queued\n");
        return;
    }
    request->width = static_cast<int32_t>(documentSize.x);
    request->height = static_cast<int32_t>(documentSize.y);
    int32_t length = GetLength(nullptr, pixels);
    if (length > 0) {
        if (LayerPixels_ByteCount("SetMaskPixels", request->width, request->height) < 0 ||
            !LayerPixels_HoldsImage("SetMaskPixels", length, request->width, request->height)) {
            std::free(request);
            return;
        }
        if (!CopyBytes("SetMaskPixels", pixels, &request->bytes, &request->length)) {
            std::free(request);
            return;
        }
    }
    DrawingRenderer_AddInEventQueue(SetMaskPixels, request);
}

void PE_ENTRY(SetMaskFileName)(JNIEnv*, JClass, HostObject fileName)
{
    EngineLockScope locked;
    const char* text = GetUTF8String(nullptr, fileName);
    char* copy = text ? String_Copy(text) : nullptr;
    if (text && !copy) {
        Log(0, DrawingRendererTag, "SetMaskFileName: out of memory, not queued\n");
        return;
    }
    DrawingRenderer_AddInEventQueue(SetMaskFileName, copy);
}
