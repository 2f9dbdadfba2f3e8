// AlphaBrushTexture: the host's choice of the alpha brush's pattern.
//
// `PESetAlphaBrushTextureFileName` and `PESetAlphaBrushTexture` queue an
// event (under the engine lock); the event runs in the next frame, where the
// GL context is current, and hands the pattern to the alpha brush when the
// current renderer is one (AlphaBrush.h). Any other renderer is left alone.
//
// Raw patterns are checked before they are used: the tile and pixel sizes
// must all be positive and the bytes must hold width x height RGBA pixels;
// otherwise the refusal is logged and the alpha brush keeps its pattern.
//
// Ownership: each event owns its argument record (a copy of the name, or
// of the bytes with the four sizes) and frees it in any case.
#pragma once

#include <cstddef>
#include <cstdint>

struct DrawingRendererEvent;

// Argument of DrawingRenderer_SetAlphaBrushTexture (malloc'd, with its
// pixel copy; both freed by the event).
struct AlphaBrushTextureRequest {
    uint8_t* pixels; // malloc'd copy of the host's bytes, or null
    size_t length;   // bytes in pixels
    int32_t width;   // pixel size
    int32_t height;
    int32_t tileWidth; // tile size in layer pixels
    int32_t tileHeight;
};

// Argument: a String_Copy of the asset name.
void DrawingRenderer_SetAlphaBrushTextureFileName(DrawingRendererEvent* event);
// Argument: an AlphaBrushTextureRequest.
void DrawingRenderer_SetAlphaBrushTexture(DrawingRendererEvent* event);
// Whether a raw pattern of length bytes is usable at those sizes: positive
// sizes, sides GL takes (up to Textures_MaxImageSide), bytes for them all.
bool AlphaBrushTexture_IsUsable(size_t length, int32_t width, int32_t height, int32_t tileWidth,
                                int32_t tileHeight);
