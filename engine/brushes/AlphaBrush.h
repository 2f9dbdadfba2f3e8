// AlphaBrush: a renderer that reveals a pattern, a wrapper around one Brush.
//
// At the start of a stroke the render layer is filled with the pattern,
// tiled over the whole layer with one tile centred on the touch-down point
// (moved by a random offset when the engine asks for one, and tinted by a
// random grey when the brush is noisy); the brush stamps the stroke into the
// alpha layer as a mask, and alpha mode 2 ("multiply") shows the pattern
// only under the mask. A tap flood-fills the tapped region of the layer into
// the mask, filling that region with the pattern.
//
// The pattern is a PNG asset loaded by name, or RGBA pixels the host hands
// in (registered as "alphaBrush:generated"), whose tile size may differ
// from the pixel size.
//
// An alpha brush begins with its `Renderer` (one static operation table),
// so an `AlphaBrush*` is a `Renderer*`. Ownership: the alpha brush owns its
// inner brush, its name copy and one reference to its pattern texture
// (released by name). GL thread, under the engine lock.
#pragma once

#include "brushes/Renderer.h"

#include <cstdint>

struct Brush;

inline constexpr const char* AlphaBrush_GeneratedTextureName = "alphaBrush:generated";

struct AlphaBrush {
    Renderer renderer;
    uint32_t texture;       // GL id of the pattern, 0 none
    char* textureName;      // owned; null none
    int32_t textureWidth;   // one tile, in layer pixels
    int32_t textureHeight;
    bool tilable;           // from the preset; the pattern always repeats
    bool noisy;             // tint each stroke's pattern by a random grey
    Brush* brush;           // owned
};

AlphaBrush* AlphaBrush_Alloc();         // null when it cannot be allocated
void* AlphaBrush_Create();              // ObjectAllocator form
void AlphaBrush_Free(void* alphaBrush); // ObjectDeallocator; null does nothing
Brush* AlphaBrush_GetBrush(AlphaBrush* alphaBrush);

// Loads the PNG asset of that name as the pattern, its size the tile size;
// the same name as the current one reloads nothing. name is borrowed; null
// drops the pattern.
void AlphaBrush_SetTextureName(AlphaBrush* alphaBrush, const char* name);
const char* AlphaBrush_GetTexturehName(AlphaBrush* alphaBrush);
// The pattern from RGBA pixels (borrowed) of width x height, tiled at
// tileWidth x tileHeight layer pixels. The caller has checked the sizes
// against the bytes (DrawingRenderer_SetAlphaBrushTexture).
void AlphaBrush_SetTexture(AlphaBrush* alphaBrush, const uint8_t* pixels, int32_t width, int32_t height,
                           int32_t tileWidth, int32_t tileHeight);
void AlphaBrush_SetTilable(AlphaBrush* alphaBrush, bool tilable);
bool AlphaBrush_IsTilable(AlphaBrush* alphaBrush);
void AlphaBrush_SetNoisy(AlphaBrush* alphaBrush, bool noisy);
bool AlphaBrush_IsNoisy(AlphaBrush* alphaBrush);
// Repeat wrapping and linear filtering on the texture bound now.
void AlphaBrush_InitTexture();

// Slot 15, the tap (AlphaBrushTap.cpp): the region of the layer under the
// tap (the render layer's mask layer when it has one, else the main layer),
// flood-filled into the alpha layer as the mask; dirty rect (0, 0, W, H) of
// that layer.
void AlphaBrush_AlphaRenderTap(const RendererTapArguments* arguments);
