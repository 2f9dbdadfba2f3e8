// Textures: the engine's registry of GL textures by name, with reference
// counts.
//
// Everything that samples a texture finds it here: image assets under their
// asset path (TextureAssets.h), generated textures under fixed names
// ("backgroundTexture", "checkerTexture", "mask"), and unnamed textures (every
// layer's surface) under "texture#%u" formed from their GL name.
//
// Ownership: every successful level-0 `Textures_LoadTexture` and every
// successful `Textures_RetainTexture` hands the caller one reference, which
// it gives back with `Textures_ReleaseTexture` under the same name (or
// `Textures_ReleaseTextureWithName` for an unnamed texture). The entry and its
// GL texture go with the last reference. Loading under a name that is already
// registered re-uploads into the same GL texture and entry (holders keep a
// valid name and id) and adds the new loader's reference to those already
// held; it never drops an entry someone still holds.
//
// Every texture made here has linear magnification, clamp-to-edge wrapping
// and rows packed without padding. GL textures are deleted only while the
// engine may delete GL objects (`initalized`, Context.h); otherwise the
// release logs and leaves the GL texture to the lost context.
//
// Only the thread that runs engine calls, with the GL context current.
#pragma once

#include <cstdint>

struct TextureEntry {
    uint32_t id;         // GL texture name
    int32_t format;      // GL_RGBA, GL_ALPHA or GL_LUMINANCE_ALPHA
    int32_t width;       // level 0, in pixels
    int32_t height;
    int32_t references;  // 1 at registration
};

// Mipmap modes of the loading operations.
enum : int32_t {
    TextureMipmapNone = 0,       // minification GL_LINEAR
    TextureMipmapFromFiles = 1,  // levels uploaded one by one; GL_LINEAR_MIPMAP_LINEAR
    TextureMipmapGenerated = 2,  // GL builds them from level 0; GL_LINEAR_MIPMAP_LINEAR
};

// Level 0: creates (or, for a registered name, re-uploads), registers and
// answers the GL texture name; `name` null registers "texture#<GL name>".
// `pixels` (borrowed, may be null for undefined contents) holds tight rows of
// `format`. Level above 0: uploads that mip level into the texture registered
// under `name` when the mode is TextureMipmapFromFiles; answers its GL name,
// 0 otherwise. `platformFlag` is handed to GenerateTexture. Negative sizes
// are refused (answer 0, logged).
uint32_t Textures_LoadTexture(const char* name, int32_t width, int32_t height, int32_t format,
                              const void* pixels, int32_t mipmapMode, int32_t level, int32_t platformFlag);

// One more reference; answers the GL name, 0 (nothing counted) when absent.
uint32_t Textures_RetainTexture(const char* name);
// Gives one reference back; the last one deletes the texture. Unregistered
// names do nothing.
void Textures_ReleaseTexture(const char* name);
// Releases "texture#<glName>".
void Textures_ReleaseTextureWithName(uint32_t glName);

// True when an entry is registered under the name (even one whose GL name
// is 0 because GL could not make one).
bool Textures_HasTexture(const char* name);

// The entry's field; 0 when the name is not registered.
int32_t Textures_GetTextureFormat(const char* name);
int32_t Textures_GetTextureWidth(const char* name);
int32_t Textures_GetTextureHeight(const char* name);
