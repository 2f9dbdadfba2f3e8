/*
 * Brings a new pattern from a host call to the alpha brush in two steps. An entry point, under the
 * engine lock, copies the host's data into a malloc'd argument and queues a handler with it; the
 * handler runs later, applies the pattern and frees the argument. The renderer is looked up only
 * when the handler runs, so the pattern goes to the alpha brush that is current then, or nowhere
 * when the renderer is of another kind. Raw pixels are checked in the handler, so an unusable
 * pattern still passes through the queue before it is refused.
 */
#include "renderer/AlphaBrushTexture.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/AlphaBrush.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/EngineLock.h"
#include "renderer/RendererKind.h"
#include "runtime/HostBridge.h"
#include "runtime/HostData.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"
#include "runtime/String.h"

#include "foundation/AutoreleasePool.h"

#include <cstdlib>
#include <cstring>

bool AlphaBrushTexture_IsUsable(size_t length, int32_t width, int32_t height, int32_t tileWidth,
                                int32_t tileHeight)
{
    // Zero and negative sizes must go first: the casts below would turn a width of -1 into
    // 4294967295.
    if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0)
        return false;
    // GL refuses a larger upload, which would leave an empty pattern.
    if (static_cast<uint32_t>(width) > Textures_MaxImageSide || static_cast<uint32_t>(height) > Textures_MaxImageSide)
        return false;
    // Both factors are below 2^31: the product fits 64 bits.
    uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    // This is a lower bound only: a 256 x 256 pattern needs 262144 bytes, and a longer buffer
    // passes as well.
    return static_cast<uint64_t>(length) >= needed;
}

void DrawingRenderer_SetAlphaBrushTextureFileName(DrawingRendererEvent* event)
{
    char* name = static_cast<char*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetAlphaBrushTextureFileName");
    if (AlphaBrush* alphaBrush = RendererKind_CurrentAlphaBrush())
        AlphaBrush_SetTextureName(alphaBrush, name);
    // Reached with or without an alpha brush, so the queued copy is not leaked when another
    // renderer is current.
    String_Free(name);
}

void DrawingRenderer_SetAlphaBrushTexture(DrawingRendererEvent* event)
{
    auto* request = static_cast<AlphaBrushTextureRequest*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetAlphaBrushTexture");
    AlphaBrush* alphaBrush = RendererKind_CurrentAlphaBrush();
    // Null pixels stand for three cases that are not told apart here: the host gave no buffer, an
    // empty one, or the copy ran out of memory.
    if (alphaBrush && !request->pixels) {
        Log(0, DrawingRendererTag, "SetAlphaBrushTexture: refused a pattern without bytes; the pattern stays\n");
    } else if (alphaBrush) {
        if (AlphaBrushTexture_IsUsable(request->length, request->width, request->height, request->tileWidth,
                                       request->tileHeight)) {
            AlphaBrush_SetTexture(alphaBrush, request->pixels, request->width, request->height,
                                  request->tileWidth, request->tileHeight);
        } else {
            Log(0, DrawingRendererTag,
                "SetAlphaBrushTexture: refused %zu bytes for %d x %d pixels in %d x %d tiles; the pattern stays\n",
                request->length, request->width, request->height, request->tileWidth, request->tileHeight);
        }
    }
    // Null pixels need no branch, since free accepts null.
    std::free(request->pixels);
    std::free(request);
}

void PE_ENTRY(SetAlphaBrushTextureFileName)(JNIEnv* env, JClass, HostObject fileName)
{
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    const char* text = GetUTF8String(env, fileName);
    if (!text) {
        Log(0, DrawingRendererTag, "SetAlphaBrushTextureFileName: refused a name that is no string\n");
        return;
    }
    char* copy = String_Copy(text);
    // The host's text is held only for the copy. The event runs after this call has returned and
    // must not depend on it.
    ReleaseUTF8String(env, fileName, text);
    if (!copy) {
        Log(0, DrawingRendererTag, "SetAlphaBrushTextureFileName: out of memory, not queued\n");
        return;
    }
    DrawingRenderer_AddInEventQueue(DrawingRenderer_SetAlphaBrushTextureFileName, copy);
}

void PE_ENTRY(SetAlphaBrushTexture)(JNIEnv* env, JClass, HostData pixels, int32_t width, int32_t height,
                                    int32_t textureWidth, int32_t textureHeight)
{
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    auto* request = static_cast<AlphaBrushTextureRequest*>(std::malloc(sizeof(AlphaBrushTextureRequest)));
    if (!request) {
        Log(0, DrawingRendererTag, "SetAlphaBrushTexture: out of memory, not queued\n");
        return;
    }
    *request = AlphaBrushTextureRequest{nullptr, 0, width, height, textureWidth, textureHeight};
    const uint8_t* bytes = pixels ? GetBytes(env, pixels) : nullptr;
    int32_t length = pixels ? GetLength(env, pixels) : 0;
    if (bytes && length > 0) {
        request->pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
        if (request->pixels) {
            std::memcpy(request->pixels, bytes, static_cast<size_t>(length));
            request->length = static_cast<size_t>(length);
        } else {
            // The request is still queued, with null pixels, so the handler logs the refusal and
            // leaves the brush's pattern alone.
            Log(0, DrawingRendererTag, "SetAlphaBrushTexture: out of memory, the pattern is not copied\n");
        }
    }
    if (pixels)
        ReleaseBytes(env, pixels, bytes);
    DrawingRenderer_AddInEventQueue(DrawingRenderer_SetAlphaBrushTexture, request);
}
