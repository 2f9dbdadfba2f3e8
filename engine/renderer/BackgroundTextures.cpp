/*
 * Sets, replaces and removes the two images drawn behind the document. The texture entry points go
 * through Queue, which copies the host's pixels into a record under the engine lock and queues it
 * with the handler for that texture. The handler swaps the registry entry, stores the new id in
 * its global and frees the record. Frame, visibility and veil skip the queue and are written to
 * their globals at once, so they may be in place before an image queued ahead of them is loaded.
 */
#include "renderer/BackgroundTextures.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "runtime/HostData.h"
#include "runtime/Log.h"
#include "runtime/Textures.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* const BackgroundTextureName = "backgroundTexture";
const char* const CheckerTextureName = "checkerTexture";

// The request a handler works from: null pixels ask for removal, otherwise pixels holds exactly
// width x height x 4 bytes.
struct TextureArguments {
    uint8_t* pixels; // malloc'd copy or null
    int32_t length;
    int32_t width;
    int32_t height;
};

// Copies the pixels for a queued texture; null (logged) when the buffer does
// not hold width x height RGBA pixels or memory runs out.
TextureArguments* CopyArguments(const char* entryPoint, HostData pixels, int32_t width, int32_t height)
{
    // Zeroed memory leaves pixels null, so the early return for an empty buffer already hands back
    // a valid removal request.
    auto* arguments = static_cast<TextureArguments*>(std::calloc(1, sizeof(TextureArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        return nullptr;
    }
    arguments->width = width;
    arguments->height = height;
    int32_t length = GetLength(nullptr, pixels);
    // Tested before the sizes, so a removal is accepted with any width and height, zero included.
    if (length == 0)
        return arguments; // no pixels: the texture is removed
    // The cast on the first factor makes the whole product 64-bit: 32768 x 32768 x 4 is
    // 4294967296, which an int32_t cannot hold.
    int64_t needed = static_cast<int64_t>(width) * height * 4;
    if (width <= 0 || height <= 0 || length < needed) {
        Log(0, DrawingRendererTag, "%s: refused %d bytes for a %d x %d image\n", entryPoint, length, width, height);
        std::free(arguments);
        return nullptr;
    }
    // A longer buffer is accepted, but only the needed part is copied: 16 bytes for a 2 x 2 image,
    // whatever follows them.
    arguments->pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(needed)));
    if (!arguments->pixels) {
        Log(0, DrawingRendererTag, "%s: out of memory, not queued\n", entryPoint);
        std::free(arguments);
        return nullptr;
    }
    const uint8_t* bytes = GetBytes(nullptr, pixels);
    std::memcpy(arguments->pixels, bytes, static_cast<size_t>(needed));
    ReleaseBytes(nullptr, pixels, bytes);
    arguments->length = static_cast<int32_t>(needed);
    return arguments;
}

// Replaces the named texture by the pixels (or removes it); answers its id.
GLuint ReplaceTexture(const char* name, GLuint current, const TextureArguments* arguments)
{
    // A nonzero id means this module holds a reference under the name. Giving it back before
    // loading again keeps the count at one.
    if (current)
        Textures_ReleaseTexture(name);
    // The 0 is stored as the id, so the next call knows there is nothing to release.
    if (!arguments->pixels)
        return 0;
    return Textures_LoadTexture(name, arguments->width, arguments->height, GL_RGBA, arguments->pixels,
                                TextureMipmapNone, 0, 0);
}

void FreeArguments(TextureArguments* arguments)
{
    std::free(arguments->pixels);
    std::free(arguments);
}

void SetBackgroundTexture(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<TextureArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetBackgroundTexture");
    backgroundTextureID = ReplaceTexture(BackgroundTextureName, backgroundTextureID, arguments);
    FreeArguments(arguments);
}

void SetCheckerTexture(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<TextureArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetCheckerTexture");
    checkerTextureID = ReplaceTexture(CheckerTextureName, checkerTextureID, arguments);
    // The sizes follow the id, so a removal or a failed load leaves 0 x 0 instead of the size of
    // an image that is not there. They are read before the record is freed.
    checkerWidth = checkerTextureID ? arguments->width : 0;
    checkerHeight = checkerTextureID ? arguments->height : 0;
    if (checkerTextureID) {
        // Wrapping is state of the texture object, so it has to be set again for every newly
        // loaded checker.
        glBindTexture(GL_TEXTURE_2D, checkerTextureID);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    FreeArguments(arguments);
}

// A refused or failed copy queues nothing and the texture in place stays. An empty buffer does
// queue, because it asks for removal.
void Queue(const char* entryPoint, DrawingRendererEventHandler handler, HostData pixels, int32_t width,
           int32_t height)
{
    EngineLockScope locked;
    if (TextureArguments* arguments = CopyArguments(entryPoint, pixels, width, height))
        DrawingRenderer_AddInEventQueue(handler, arguments);
}

} // namespace

void PE_ENTRY(SetBackgroundTexture)(JNIEnv*, JClass, HostData pixels, int32_t width, int32_t height)
{
    Queue("SetBackgroundTexture", SetBackgroundTexture, pixels, width, height);
}

void PE_ENTRY(SetCheckerTexture)(JNIEnv*, JClass, HostData pixels, int32_t width, int32_t height)
{
    Queue("SetCheckerTexture", SetCheckerTexture, pixels, width, height);
}

void PE_ENTRY(SetBackgroundTextureFrame)(JNIEnv*, JClass, int32_t x, int32_t y, int32_t width, int32_t height)
{
    EngineLockScope locked;
    backgroundTextureFrame = RectMake(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height));
}

void PE_ENTRY(SetBackgroundTextureHidden)(JNIEnv*, JClass, bool hidden)
{
    EngineLockScope locked;
    backgroundTextureHidden = hidden;
}

void PE_ENTRY(SetBackgroundTextureVeil)(JNIEnv*, JClass, float veil)
{
    EngineLockScope locked;
    backgroundTextureVeil = veil;
}
