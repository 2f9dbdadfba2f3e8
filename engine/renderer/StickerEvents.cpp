/*
 * Carries out the host's sticker calls, mostly as events handled later inside the frame. An entry
 * point packs its arguments into a heap struct, a retained host object or the argument pointer
 * itself, and the matching handler unpacks them and gives up whatever they own. Handlers that take
 * pixels from a layer keep one order: commit the floating sticker, snapshot the layer, build the
 * new sticker, note the snapshot's serial, place the sticker, and erase the source last. Getters
 * and the hit test skip the queue and read the current sticker on the calling thread.
 */
#include "renderer/StickerEvents.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "brushes/Tesselator.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/Sticker.h"
#include "renderer/StickerCommit.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"
#include "runtime/Textures.h"

#include "foundation/AutoreleasePool.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kPathsTag = "EraseLayerWithPaths";

// A private copy of host bytes (PNG or handle image) with its sizes.
struct BytesArguments {
    uint8_t* bytes; // owned, or null
    // Stays 0 as long as bytes is null, because the struct starts zeroed and CopyBytes sets the
    // two together.
    int32_t length;
    float width;
    float height;
};

// Allocated by the entry point and freed by the handler, which releases the mask reference on the
// refusal path too.
struct MaskArguments {
    int32_t layerIndex;
    HostData mask; // one reference, or null
};

struct PathsArguments {
    int32_t layerIndex;
    int32_t pathCount;
    HostData points; // one reference, or null
    HostData infos;  // one reference, or null
};

void LogEvent(const char* name)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", name);
}

// Null for null or empty data; logs when memory runs out.
BytesArguments* CopyBytes(const char* entryPoint, HostData data, float width, float height)
{
    // Zeroed, so data without bytes still gives a usable struct with null bytes and length 0.
    // Handlers therefore test bytes, while a null return from here means that memory ran out and
    // nothing may be queued.
    auto* arguments = static_cast<BytesArguments*>(std::calloc(1, sizeof(BytesArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        return nullptr;
    }
    arguments->width = width;
    arguments->height = height;
    int32_t length = GetLength(nullptr, data);
    const uint8_t* bytes = GetBytes(nullptr, data);
    if (bytes && length > 0) {
        arguments->bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
        if (!arguments->bytes) {
            Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
            std::free(arguments);
            return nullptr;
        }
        // Copied on the host's thread, so the handler does not depend on the host's data object
        // still being there when the frame gets to the event.
        std::memcpy(arguments->bytes, bytes, static_cast<size_t>(length));
        arguments->length = length;
    }
    return arguments;
}

void FreeBytes(BytesArguments* arguments)
{
    std::free(arguments->bytes);
    std::free(arguments);
}

// The lock covers only the insertion. From here on the arguments belong to the handler, which must
// free or release them.
void Queue(DrawingRendererEventHandler handler, void* arguments)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(handler, arguments);
}

Rect WholeDocument()
{
    // Document pixels divided by the content scale give points: 2048 x 1536 at a scale of 2
    // becomes 1024 x 768.
    return RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
}

// Stacks the layer snapshot a creation or cut takes before changing
// anything, and remembers it as the record a cancel may undo.
uint64_t StackSourceLayer(int32_t index)
{
    // The serial from before stacking is what goes back to the caller, who hands it to
    // DrawingRenderer_StickerRecordStacked once the sticker exists. If the top went from 7 to 8,
    // record 8 becomes the one to cancel; if it is still 7, nothing was stacked and the sticker
    // gets no record.
    uint64_t before = DrawingRenderer_UndoTopSerial();
    // Set before the stacking call, which itself receives only the layer index and a flag.
    curveArea = WholeDocument();
    DrawingRenderer_StackLayer(index, true);
    return before;
}

// The layer's pixels, rows top-down.
std::vector<uint8_t> ReadLayerTopDown(Layer* layer)
{
    int32_t width = static_cast<int32_t>(Layer_GetWidth(layer));
    int32_t height = static_cast<int32_t>(Layer_GetHeight(layer));
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    Layer_Use(layer);
    // The buffer is sized for rows of exactly width * 4 bytes. A pack alignment of 8 left by other
    // code would pad a row of 3 pixels from 12 to 16 bytes and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // OpenGL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output rows 0, 1, 2 come from rows 2, 1, 0.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(topDown.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
    return topDown;
}

// A layer made by Layer_CreateWithMask already holds its rows top-down.
std::vector<uint8_t> ReadMaskedLayer(Layer* layer)
{
    int32_t width = static_cast<int32_t>(Layer_GetWidth(layer));
    int32_t height = static_cast<int32_t>(Layer_GetHeight(layer));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    Layer_Use(layer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Kept in the order read; reversing the rows as ReadLayerTopDown does would turn the sticker
    // upside down.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The sizes come from the layer and not from the buffer, so the pixels must hold that layer's
// width x height x 4 bytes. CutWithMask passes pixels of the masked copy with the source layer,
// which requires both to have the same size.
bool CreateFromPixels(const std::vector<uint8_t>& pixels, Layer* layer)
{
    return Sticker_CreateFromRawData(pixels.data(), static_cast<int32_t>(pixels.size()),
                                     static_cast<int32_t>(Layer_GetWidth(layer)),
                                     static_cast<int32_t>(Layer_GetHeight(layer)), GL_RGBA);
}

// Cuts the masked pixels of the layer into a sticker and erases them from
// the layer; the paper layer gets its background back instead.
void CutWithMask(int32_t index, Layer* layer, GLuint mask, bool ownBlend, uint64_t serialBefore)
{
    if (Layer* masked = Layer_CreateWithMask(layer, mask)) {
        if (CreateFromPixels(ReadMaskedLayer(masked), layer)) {
            // Noted only once the sticker exists, so a failed creation leaves no record for a
            // later cancel.
            DrawingRenderer_StickerRecordStacked(serialBefore);
            DrawingRenderer_PlaceStickerOverLayer(layer);
            // The mask cut keeps the layer's own blending and opacity. The lasso cut uses GL_ONE
            // and 0 at full opacity, so its pixels replace what lies beneath them.
            Sticker_SetBlendSrcFactor(ownBlend ? Layer_GetBlendSrcFactor(layer) : GL_ONE);
            Sticker_SetBlendDstFactor(ownBlend ? Layer_GetBlendDstFactor(layer) : 0);
            Sticker_SetOpacity(ownBlend ? Layer_GetOpacity(layer) : 1.0f);
        }
        Layer_Free(masked);
    }
    // Must come after the masked copy was made, since that copy is built from the pixels erased
    // here.
    Layer_EraseWithMaskTexture(layer, mask, index == 0 ? GL_ONE : GL_ZERO, false);
}

bool CheckIndex(const char* entryPoint, int32_t index)
{
    // Checked when the event is handled, against the layer count at that moment, because layers
    // may have come or gone while the event waited.
    return DrawingRendererState_CheckLayerIndex(entryPoint, index, Layers_Count());
}

void CreateSticker(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<BytesArguments*>(event->arguments);
    // Comes before the test of the bytes, so a floating sticker is committed even when the new one
    // cannot be made.
    DrawingRenderer_ApplyStickerIfExists();
    LogEvent("CreateSticker");
    Layer* main = DrawingRenderer_GetMainLayer();
    if (arguments->bytes && main) {
        uint64_t before = StackSourceLayer(DrawingRenderer_GetMainLayerIndex());
        if (Sticker_CreateFromPNG(arguments->bytes, arguments->length)) {
            DrawingRenderer_StickerRecordStacked(before);
            // Screen pixels per layer pixel. A layer 2048 pixels wide shown in a frame 1024 wide
            // gives 0.5, so one PNG pixel covers exactly one layer pixel and committing does not
            // resample the image to another size.
            float k = Layer_GetFrame(main)[2] / Layer_GetWidth(main);
            Sticker_SetScale(PointMake(k, k));
        }
    }
    FreeBytes(arguments);
}

void CreateStickerFromLayer(DrawingRendererEvent* event)
{
    // The index travels in the pointer value itself, so there is nothing to free on the early
    // returns.
    auto index = static_cast<int32_t>(reinterpret_cast<intptr_t>(event->arguments));
    DrawingRenderer_ApplyStickerIfExists();
    LogEvent("CreateStickerFromLayer");
    if (!CheckIndex("CreateStickerFromLayer", index))
        return;
    Layer* layer = Layers_Get(index);
    // Asked after the commit, which may just have drawn the old sticker into this layer and marked
    // it not empty. Returning before the snapshot keeps a useless record off the undo stack.
    if (Layer_IsEmpty(layer))
        return;
    uint64_t before = StackSourceLayer(index);
    if (!CreateFromPixels(ReadLayerTopDown(layer), layer))
        return;
    DrawingRenderer_StickerRecordStacked(before);
    DrawingRenderer_PlaceStickerOverLayer(layer);
    Sticker_SetBlendSrcFactor(GL_ONE);
    Sticker_SetBlendDstFactor(0);
    Sticker_SetOpacity(1.0f);
    // Reached only when the sticker holds the pixels; a failed creation returns earlier and leaves
    // the layer as it was.
    Layer_EraseAll(layer);
}

void EraseLayerWithMask(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<MaskArguments*>(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    LogEvent("EraseLayerWithMask");
    int32_t index = arguments->layerIndex;
    const uint8_t* bytes = GetBytes(nullptr, arguments->mask);
    int64_t length = GetLength(nullptr, arguments->mask);
    auto width = static_cast<int32_t>(documentSize.x);
    auto height = static_cast<int32_t>(documentSize.y);
    // Computed in 64 bits so that large documents do not overflow. A 2048 x 1536 document needs
    // 12,582,912 bytes; a shorter mask is refused, a longer one is accepted.
    int64_t needed = static_cast<int64_t>(width) * height * 4;
    if (bytes && length > 0 && length < needed)
        Log(0, DrawingRendererTag, "EraseLayerWithMask: refused a mask of %lld bytes (%d x %d needs %lld)\n",
            static_cast<long long>(length), width, height, static_cast<long long>(needed));
    else if (bytes && length > 0 && CheckIndex("EraseLayerWithMask", index)) {
        Layer* layer = Layers_Get(index);
        uint64_t before = StackSourceLayer(index);
        // The texture is registered under this name until the release below, so the cut has to
        // finish in between.
        GLuint mask = Textures_LoadTexture("mask", width, height, GL_RGBA, bytes, TextureMipmapNone, 0, 0);
        CutWithMask(index, layer, mask, true, before);
        Textures_ReleaseTexture("mask");
    }
    ReleaseData(nullptr, arguments->mask);
    std::free(arguments);
    // Runs on every path, also when the mask was refused.
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

// Adds the host's paths to a fresh tesselator; false (logged) when the
// answer is refused.
bool AddPaths(const PathsArguments* arguments)
{
    if (!Tesselator_Create())
        return false;
    const float* points = GetFloats(nullptr, arguments->points);
    const int64_t* infos = GetLong(nullptr, arguments->infos);
    if (!points || !infos) {
        Log(0, kPathsTag, "Refused: the path data holds no bytes.\n");
        return false;
    }
    // A point takes 8 bytes, two floats. The division drops an incomplete last point: 2405 bytes
    // count as 300 points, as 2400 do.
    size_t pointCount = static_cast<size_t>(GetLength(nullptr, arguments->points)) / 8;
    size_t infoCount = static_cast<size_t>(GetLength(nullptr, arguments->infos)) / sizeof(TesselatorPathInfo);
    // The real counts go along with the host's path count, so the paths can be checked against the
    // data actually received.
    return Tesselator_AddShapes(points, pointCount, reinterpret_cast<const TesselatorPathInfo*>(infos), infoCount,
                                arguments->pathCount, kPathsTag);
}

void EraseLayerWithPaths(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<PathsArguments*>(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    LogEvent("EraseLayerWithPaths");
    Log(LogLevel_Debug, kPathsTag, "Path count = %d", arguments->pathCount);
    int32_t index = arguments->layerIndex;
    // The order matters: the cheap tests run before a tesselator is created, and the paths are
    // accepted before the snapshot, so a refusal leaves both the layer and the undo stack
    // untouched.
    if (arguments->pathCount > 0 && arguments->points && arguments->infos &&
        CheckIndex("EraseLayerWithPaths", index) && AddPaths(arguments)) {
        Layer* layer = Layers_Get(index);
        uint64_t before = StackSourceLayer(index);
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        Layer* mask = Layer_Create(GL_RGBA, clear, nullptr, documentSize.x, documentSize.y);
        if (mask) {
            Layer_Use(mask);
            Layer_EraseAll(mask);
            // Bound again so that the paths land in the mask whatever target the erase left bound.
            Layer_Use(mask);
            const float* bounds = Layer_GetBounds(mask);
            Tesselator_Render(true, RectMake(bounds[0], bounds[1], bounds[2], bounds[3]));
            CutWithMask(index, layer, Layer_GetTextureID(mask), false, before);
            // Freed only after the cut, which still reads the mask's texture.
            Layer_Free(mask);
        } else {
            Log(0, kPathsTag, "Out of memory: no mask layer, nothing cut.\n");
        }
    }
    ReleaseData(nullptr, arguments->points);
    ReleaseData(nullptr, arguments->infos);
    std::free(arguments);
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

void DrawSticker(DrawingRendererEvent*)
{
    // Passing true snapshots the main layer first, so this copy can be undone while the sticker
    // goes on floating.
    DrawingRenderer_DrawStickerIfExists(true);
}

void ApplySticker(DrawingRendererEvent*)
{
    DrawingRenderer_ApplyStickerIfExists();
}

void ApplyStickerOnNewLayer(DrawingRendererEvent* event)
{
    // The pointer is a flag and not an address: non-null means that the cut is undone first.
    DrawingRenderer_ApplyStickerOnNewLayerNow(event->arguments != nullptr);
}

void RemoveSticker(DrawingRendererEvent*)
{
    // Nothing is drawn before the release, so pixels cut into the sticker do not return to a layer
    // here.
    Sticker_Release();
}

void SetStickerHandleAsset(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<BytesArguments*>(event->arguments);
    LogEvent("SetStickerHandleAsset");
    if (arguments->bytes)
        Sticker_SetHandleAsset(arguments->bytes, arguments->length, arguments->width, arguments->height);
    FreeBytes(arguments);
}

// The sticker's image at its own pixel size, unscaled and unrotated, as
// PNG bytes in a new data object; null without a sticker or on failure.
HostData StickerPNG(JNIEnv* env)
{
    if (!Sticker_Exists())
        return nullptr;
    // The sticker's size is in points; 100 points at a scale of 2 make an image 200 pixels wide.
    auto width = static_cast<int32_t>(static_cast<float>(Sticker_GetWidth()) * contentScaleFactor.x);
    auto height = static_cast<int32_t>(static_cast<float>(Sticker_GetHeight()) * contentScaleFactor.y);
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* scratch = Layer_Create(GL_RGBA, clear, nullptr, static_cast<float>(width), static_cast<float>(height));
    if (!scratch) {
        Log(0, DrawingRendererTag, "Out of memory: no sticker PNG.\n");
        return nullptr;
    }
    Layer_Use(scratch);
    Layer_EraseAll(scratch);
    Layer_Use(scratch);
    // The projection below is flipped, which turns the quad's winding.
    glCullFace(GL_FRONT);
    // The export borrows the live sticker, changing its placement and blending for one draw, so
    // their values are kept here first.
    Sticker saved = *currentSticker;
    // The position is the sticker's centre. Half its size, (50, 30) for a 100 x 60 sticker, makes
    // it fill the scratch layer exactly.
    Sticker_SetPosition(PointMake(static_cast<float>(Sticker_GetWidth()) / 2.0f,
                                  static_cast<float>(Sticker_GetHeight()) / 2.0f));
    Sticker_SetScale(PointMake(1.0f, 1.0f));
    Sticker_SetRotation(0.0f);
    Sticker_SetBlendSrcFactor(GL_ONE);
    Sticker_SetBlendDstFactor(0);
    Sticker_SetOpacity(1.0f);
    const float* bounds = Layer_GetBounds(scratch);
    // Starting at the full height with a negative height turns the picture over, so the rows read
    // bottom first below are already in PNG order. For 120 pixels at a scale of 2, the origin is
    // 60 and the height -60.
    Sticker_Render(true, PointMake(bounds[0], static_cast<float>(height) / contentScaleFactor.y),
                   PointMake(static_cast<float>(width) / contentScaleFactor.x,
                             -static_cast<float>(height) / contentScaleFactor.y),
                   0.0f);
    // Only the six borrowed fields are put back, so anything else that drawing changed in the
    // sticker is kept.
    currentSticker->position = saved.position;
    currentSticker->scale = saved.scale;
    currentSticker->rotation = saved.rotation;
    currentSticker->blendSrcFactor = saved.blendSrcFactor;
    currentSticker->blendDstFactor = saved.blendDstFactor;
    currentSticker->opacity = saved.opacity;
    // Culling is global OpenGL state; left at GL_FRONT, it would drop the front faces of whatever
    // is drawn next with culling on.
    glCullFace(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Layer_Free(scratch);
    // The image only points into pixels, which must stay alive until the encoding is done.
    RawImageData image = {static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                          static_cast<int32_t>(pixels.size()), GL_RGBA, pixels.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    HostData data = png.bytes ? CreateData(env, png.bytes, png.length) : nullptr;
    Textures_ReleasePNGData(&png);
    return data;
}

void GetStickerPNG(DrawingRendererEvent* event)
{
    auto handler = static_cast<HostObject>(event->arguments);
    JNIEnv* env = event->environment;
    LogEvent("GetStickerPNG");
    // Looked up before the rendering, so no PNG is made for a handler that cannot receive one.
    if (HostMethod method =
            HostCallback_Find(env, handler, "onStickerPNGReady", "([B)V", HostCallbackMissing::Log)) {
        HostData data = StickerPNG(env);
        Retain(env, handler);
        // The data is null when there is no sticker or the export failed; the host is called all
        // the same.
        CallMethod(env, handler, method, data);
        Release(env, handler);
        ReleaseData(env, data);
    }
    // Gives back the reference the entry point took, whether or not the method was found.
    Release(env, handler);
}

} // namespace

void DrawingRenderer_PlaceStickerOverLayer(Layer* source)
{
    const float* frame = Layer_GetFrame(source);
    const float* bounds = Layer_GetBounds(source);
    // Written as a negation so that NaN is turned away too, along with a width of zero that would
    // break the division.
    if (!(bounds[2] > 0.0f))
        return;
    float t = frame[2] / bounds[2];
    Point p = Sticker_GetPosition();
    Point s = contentScaleFactor;
    // The sticker's offset from the screen centre is scaled by t and applied from the frame's
    // centre. At a content scale of 2, with a screen 1000 wide, a frame at x 100 and 600 wide, t
    // 0.5 and p.x 260, the new x is (100 + 300) / 2 + (260 - 250) * 0.5 = 205.
    Sticker_SetPosition(PointMake((frame[0] + frame[2] / 2.0f) / s.x + (p.x - screenSize.x / (2.0f * s.x)) * t,
                                  (frame[1] + frame[3] / 2.0f) / s.y + (p.y - screenSize.y / (2.0f * s.y)) * t));
    Sticker_SetScale(PointMake(t, t));
}

extern "C" {

void PE_ENTRY(CreateSticker)(JNIEnv*, JClass, HostData png)
{
    if (BytesArguments* arguments = CopyBytes("CreateSticker", png, 0.0f, 0.0f))
        Queue(CreateSticker, arguments);
}

void PE_ENTRY(CreateStickerFromLayer)(JNIEnv*, JClass, int32_t layerIndex)
{
    // Widened through intptr_t so that a negative index survives the round trip and is refused by
    // the handler.
    Queue(CreateStickerFromLayer, reinterpret_cast<void*>(static_cast<intptr_t>(layerIndex)));
}

void PE_ENTRY(EraseLayerWithMask)(JNIEnv* env, JClass, int32_t layerIndex, HostData mask)
{
    // Allocated before the mask is retained, so the early return has no reference to give back.
    auto* arguments = static_cast<MaskArguments*>(std::malloc(sizeof(MaskArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "EraseLayerWithMask: out of memory, not queued\n");
        return;
    }
    *arguments = MaskArguments{layerIndex, Retain(env, mask)};
    Queue(EraseLayerWithMask, arguments);
}

void PE_ENTRY(EraseLayerWithPaths)(JNIEnv* env, JClass, int32_t layerIndex, int32_t pathCount, HostData points,
                                   HostData infos)
{
    // As with the mask, both references are taken only after the allocation succeeded.
    auto* arguments = static_cast<PathsArguments*>(std::malloc(sizeof(PathsArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "EraseLayerWithPaths: out of memory, not queued\n");
        return;
    }
    *arguments = PathsArguments{layerIndex, pathCount, Retain(env, points), Retain(env, infos)};
    Queue(EraseLayerWithPaths, arguments);
}

bool PE_ENTRY(StickerExists)(JNIEnv*, JClass)
{
    // Tells the state at this moment; a creation still waiting in the queue does not count yet.
    return Sticker_Exists();
}

void PE_ENTRY(SetStickerCanCancel)(JNIEnv*, JClass, bool canCancel)
{
    // Applies to the current sticker only and is not remembered for one created later.
    if (Sticker_Exists())
        Sticker_SetCanCancel(canCancel);
}

Point PE_ENTRY(GetStickerPosition)(JNIEnv*, JClass)
{
    // The origin is also a valid position, so the host needs StickerExists to tell the two cases
    // apart.
    return Sticker_Exists() ? Sticker_GetPosition() : PointMake(0.0f, 0.0f);
}

Point PE_ENTRY(GetStickerSize)(JNIEnv*, JClass)
{
    if (!Sticker_Exists())
        return PointMake(0.0f, 0.0f);
    // In points and before scaling; the scale has its own getter.
    return PointMake(static_cast<float>(Sticker_GetWidth()), static_cast<float>(Sticker_GetHeight()));
}

Point PE_ENTRY(GetStickerScale)(JNIEnv*, JClass)
{
    return Sticker_Exists() ? Sticker_GetScale() : PointMake(1.0f, 1.0f);
}

float PE_ENTRY(GetStickerRotation)(JNIEnv*, JClass)
{
    return Sticker_Exists() ? Sticker_GetRotation() : 0.0f;
}

void PE_ENTRY(SetStickerHomoteticScale)(JNIEnv*, JClass, bool homotetic)
{
    if (Sticker_Exists())
        Sticker_SetHomoteticScale(homotetic);
}

bool PE_ENTRY(StickerHitTest)(JNIEnv*, JClass, float x, float y)
{
    // Handlers change the sticker with this lock held, so the test sees a consistent one. The
    // touch arrives in pixels: (300, 200) at a scale of 2 is tested at (150, 100).
    EngineLockScope locked;
    return Sticker_HitTest(PointMake(x / contentScaleFactor.x, y / contentScaleFactor.y));
}

void PE_ENTRY(DrawSticker)(JNIEnv*, JClass)
{
    Queue(DrawSticker, nullptr);
}

void PE_ENTRY(ApplySticker)(JNIEnv*, JClass)
{
    Queue(ApplySticker, nullptr);
}

void PE_ENTRY(ApplyStickerOnNewLayer)(JNIEnv*, JClass, bool undoFirst)
{
    Queue(ApplyStickerOnNewLayer, reinterpret_cast<void*>(static_cast<intptr_t>(undoFirst ? 1 : 0)));
}

void PE_ENTRY(RemoveSticker)(JNIEnv*, JClass)
{
    Queue(RemoveSticker, nullptr);
}

void PE_ENTRY(SetStickerHandleAsset)(JNIEnv*, JClass, HostData png, float width, float height)
{
    if (BytesArguments* arguments = CopyBytes("SetStickerHandleAsset", png, width, height))
        Queue(SetStickerHandleAsset, arguments);
}

void PE_ENTRY(GetStickerPNG)(JNIEnv* env, JClass, HostObject handler)
{
    // The reference taken here passes to the handler, which releases it after the callback.
    Queue(GetStickerPNG, Retain(env, handler));
}

void PE_ENTRY(SetStickerRenderDeltaTime)(JNIEnv*, JClass, float deltaTime)
{
    Sticker_SetMarchingAntRenderDeltaTime(deltaTime);
}

} // extern "C"
