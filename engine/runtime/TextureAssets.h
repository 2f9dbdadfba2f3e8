// TextureAssets: PNG image assets as registered textures.
//
// An asset texture is registered under its asset path (Textures.h) the first
// time it is loaded; later loads retain it. Each successful load hands the
// caller one reference, given back with `Textures_ReleaseTexture` (asset
// name). Loading pads or crops the image to a requested aspect ratio and, in
// TextureMipmapFromFiles mode, uploads explicit mip levels from sibling files
// ("tip0.png" at level 0, "tip1.png" at level 1, ... up to the first missing).
//
// A missing asset, a ".pvr" file (never decoded on this platform) or a PNG
// the codec refuses registers nothing and answers 0, with a log line under
// "TEXTURES"; callers then take their no-texture path.
//
// Only the thread that runs engine calls, with the GL context current.
#pragma once

#include <cstdint>

// Answers the GL name of the asset's texture (0 on failure). `ratio` is the
// requested height / width: an image flatter than that by more than 1% gets
// transparent rows above and below, centred. `requestedFormat` has no effect.
uint32_t Textures_LoadPNGAssetIntoTextureWithRatio(const char* name, int32_t mipmapMode,
                                                   int32_t requestedFormat, float ratio);
// The same with ratio 1.
uint32_t Textures_LoadPNGAssetIntoTexture(const char* name, int32_t mipmapMode, int32_t requestedFormat);
// The same for a texture that can use no side above `maximumSide` (a brush
// tip or grain, no larger than the brush's work grid): a larger image is
// refused from its header, before it is decoded. An asset already
// registered under the name is retained as it is.
uint32_t Textures_LoadPNGAssetIntoTextureWithin(const char* name, int32_t mipmapMode, int32_t requestedFormat,
                                                uint32_t maximumSide);
