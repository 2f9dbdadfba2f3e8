/*
 * Maps names to counted GL textures, so that several holders can share one. A level 0 load creates
 * or refills a texture and counts a reference, while higher levels only upload into an entry that
 * already exists. Releases count down, and the last one removes the entry, then deletes the GL
 * texture if the context allows it. The dictionary is shared by all these operations without a
 * lock, so they must stay on the engine's GL thread.
 */
#include "runtime/Textures.h"

#include "runtime/Context.h"
#include "runtime/Dictionary.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <new>

namespace {

// Name -> TextureEntry*; made at the first registration, freed with the last
// entry. Entries are owned here.
Dictionary* allTextures = nullptr;

// "texture#%u" always fits: 8 characters, at most 10 digits, the NUL.
struct UnnamedTextureName {
    char text[24];
};

// Loading and releasing both build the key here, so the two must agree: GL name 7 gives
// "texture#7". The text is returned by value, so the caller's local keeps it alive during the
// lookup.
UnnamedTextureName UnnamedName(uint32_t glName)
{
    UnnamedTextureName name;
    std::snprintf(name.text, sizeof name.text, "texture#%u", glName);
    return name;
}

TextureEntry* FindEntry(const char* name)
{
    if (!name)
        return nullptr;
    // allTextures is null before the first registration and after the last release, and is passed
    // on as it is.
    return static_cast<TextureEntry*>(Dictionary_Get(allTextures, name));
}

GLint MinificationFilter(int32_t mipmapMode)
{
    // A mipmap filter on a texture that has only level 0 makes it incomplete in GL, so mode 0 must
    // use the plain linear filter.
    return mipmapMode == TextureMipmapNone ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
}

// Uploads one level of the bound texture from tight rows.
void UploadLevel(int32_t level, int32_t format, int32_t width, int32_t height, const void* pixels)
{
    // At GL's default alignment of 4, a GL_ALPHA row 3 pixels wide would be read as 4 bytes and
    // the following rows would shift. The earlier setting is put back because it is context state
    // that other uploads share.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, format, width, height, 0, GLenum(format), GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Binds, sets the sampling parameters, uploads level 0 (unless the platform
// already did) and builds mipmaps for mode 2.
void SetUpLevelZero(uint32_t id, int32_t width, int32_t height, int32_t format, const void* pixels,
                    int32_t mipmapMode, bool uploaded)
{
    // The bind must come first: the parameter, upload and mipmap calls below act on whatever
    // texture is bound.
    Context_GlBindTexture(id, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinificationFilter(mipmapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!uploaded)
        UploadLevel(0, format, width, height, pixels);
    // Must follow the upload, since GL derives the smaller levels from the contents of level 0.
    if (mipmapMode == TextureMipmapGenerated)
        glGenerateMipmap(GL_TEXTURE_2D);
}

void Register(const char* name, TextureEntry* entry)
{
    // Checked at each registration because Textures_ReleaseTexture frees the dictionary when it
    // becomes empty.
    if (!allTextures)
        allTextures = Dictionary_CreateWithStringKeys();
    Dictionary_Set(allTextures, name, entry);
}

uint32_t LoadLevelZero(const char* name, int32_t width, int32_t height, int32_t format, const void* pixels,
                       int32_t mipmapMode, int32_t platformFlag)
{
    // A registered name keeps its entry and GL texture: holders stay valid.
    if (TextureEntry* existing = FindEntry(name)) {
        bool uploaded = false;
        if (existing->id == 0)  // its generation failed: try again
            uploaded = GenerateTexture(width, height, GLenum(format), pixels, platformFlag, &existing->id);
        // When generation fails again, GL is left alone, but the size and reference below are
        // still recorded, so the caller's later release balances.
        if (existing->id != 0)
            SetUpLevelZero(existing->id, width, height, format, pixels, mipmapMode, uploaded);
        existing->format = format;
        existing->width = width;
        existing->height = height;
        existing->references += 1;
        return existing->id;
    }

    GLuint id = 0;
    // The result tells whether GenerateTexture has already uploaded the pixels; the GL name comes
    // back through id, which stays 0 on failure.
    bool uploaded = GenerateTexture(width, height, GLenum(format), pixels, platformFlag, &id);
    // Without a GL name the entry is still registered, so that its holders'
    // releases balance; it answers 0 and nothing is bound or uploaded.
    if (id == 0)
        Log(0, "TEXTURES", "Error in texture generation: %d", int(glGetError()));
    else
        SetUpLevelZero(id, width, height, format, pixels, mipmapMode, uploaded);

    // The key can be formed only now, because an unnamed texture is called after the GL name it
    // has just received.
    UnnamedTextureName unnamed = UnnamedName(id);
    const char* key = name ? name : unnamed.text;
    if (TextureEntry* stale = FindEntry(key)) {
        // Only an unnamed entry whose GL texture was deleted behind the
        // registry's back can meet a recycled GL name; it now names this one.
        stale->format = format;
        stale->width = width;
        stale->height = height;
        stale->references += 1;
        return id;
    }
    TextureEntry* entry = new (std::nothrow) TextureEntry{id, format, width, height, 1};
    if (!entry) {
        Log(0, "TEXTURES", "Out of memory registering texture \"%s\"\n", key);
        // Without an entry nothing could release this GL texture later, so it is deleted at once
        // and the caller gets no reference.
        DeleteTexture(id);
        return 0;
    }
    Register(key, entry);
    return id;
}

uint32_t LoadLevel(const char* name, int32_t width, int32_t height, int32_t format, const void* pixels,
                   int32_t mipmapMode, int32_t level)
{
    // Other modes do not take levels from the caller, so the call ends before any binding changes.
    if (mipmapMode != TextureMipmapFromFiles)
        return 0;
    TextureEntry* entry = FindEntry(name);
    if (!entry)
        return 0;
    Context_GlBindTexture(entry->id, nullptr);
    UploadLevel(level, format, width, height, pixels);
    return entry->id;
}

} // namespace

uint32_t Textures_LoadTexture(const char* name, int32_t width, int32_t height, int32_t format,
                              const void* pixels, int32_t mipmapMode, int32_t level, int32_t platformFlag)
{
    // Refused before the registry is touched: no reference is counted, and the caller has none to
    // give back.
    if (width < 0 || height < 0 || level < 0) {
        Log(0, "TEXTURES", "Refused texture \"%s\": size %d x %d, level %d\n", name ? name : "(unnamed)",
            width, height, level);
        return 0;
    }
    if (level > 0)
        return LoadLevel(name, width, height, format, pixels, mipmapMode, level);
    return LoadLevelZero(name, width, height, format, pixels, mipmapMode, platformFlag);
}

uint32_t Textures_RetainTexture(const char* name)
{
    TextureEntry* entry = FindEntry(name);
    if (!entry)
        return 0;
    // An entry whose generation failed also answers 0, yet its reference is counted.
    // Textures_HasTexture tells that case from an absent name.
    entry->references += 1;
    return entry->id;
}

void Textures_ReleaseTexture(const char* name)
{
    TextureEntry* entry = FindEntry(name);
    if (!entry)
        return;
    // A load followed by a retain gives 2; the first release leaves 1 and returns below, the
    // second reaches 0 and tears the entry down.
    entry->references -= 1;
    if (entry->references > 0)
        return;
    // The entry leaves the dictionary before it is deleted, so no lookup can find a freed entry.
    Dictionary_Remove(allTextures, name);
    if (Dictionary_Length(allTextures) == 0) {
        Dictionary_Free(allTextures);
        allTextures = nullptr;
    }
    // Only the GL deletion depends on the context; the entry's memory is freed either way.
    if (Context_MayDeleteGLObject("TEXTURES"))
        DeleteTexture(entry->id);
    delete entry;
}

void Textures_ReleaseTextureWithName(uint32_t glName)
{
    UnnamedTextureName name = UnnamedName(glName);
    Textures_ReleaseTexture(name.text);
}

bool Textures_HasTexture(const char* name)
{
    return FindEntry(name) != nullptr;
}

int32_t Textures_GetTextureFormat(const char* name)
{
    TextureEntry* entry = FindEntry(name);
    return entry ? entry->format : 0;
}

int32_t Textures_GetTextureWidth(const char* name)
{
    TextureEntry* entry = FindEntry(name);
    return entry ? entry->width : 0;
}

int32_t Textures_GetTextureHeight(const char* name)
{
    TextureEntry* entry = FindEntry(name);
    return entry ? entry->height : 0;
}
