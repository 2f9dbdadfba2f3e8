/*
 * Uncovers a pattern with a wrapped Brush by splitting each stroke into two parts:
 * WillRenderOnLayer paints colour into the layer, and the alpha slots shape what shows of it. Most
 * slots of the operation table forward to the inner brush through Inner, while the plain line and
 * tap slots draw nothing and report an empty dirty rect. The two pattern setters share
 * ReleasePattern, so a brush holds at most one texture reference, and both bind a new texture
 * before setting its wrapping and filters. Random offsets and tints come from the C library's
 * process-wide generator.
 */
#include "brushes/AlphaBrush.h"

#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "brushes/WrappedRenderer.h"
#include "renderer/BrushSettings.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/TouchInput.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/String.h"
#include "brushes/BrushDab.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The cast holds because renderer is the first member of AlphaBrush. It is valid only for
// renderers that really are alpha brushes, such as those reached through the table below.
AlphaBrush* AsAlphaBrush(Renderer* renderer)
{
    return reinterpret_cast<AlphaBrush*>(renderer);
}

// Passed as a template argument to the WrappedRenderer functions to lead from the outer renderer
// to the wrapped one. No null check is needed on brush, since AlphaBrush_Alloc never returns an
// alpha brush without one.
Renderer* Inner(Renderer* renderer)
{
    return &AsAlphaBrush(renderer)->brush->renderer;
}

// A value of the C library's generator as a fraction of 2^31.
float RandomFraction()
{
    // With a RAND_MAX of 2^31 - 1 the quotient stays below 1 as a double, but the cast to float
    // can round the largest values up to exactly 1.0, so callers must accept both ends of the
    // range.
    return static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
}

// The stroke itself goes through the AlphaRenderLine slot; the null rect tells the caller that
// this slot changed no pixels.
void RenderLine(const RendererLineArguments* a)
{
    Brush_SetUnit(0);
    if (a->dirty)
        *a->dirty = RectNull;
}

void RenderTap(const RendererTapArguments* a)
{
    Brush_SetUnit(0);
    if (a->dirty)
        *a->dirty = RectNull;
}

uint8_t AlphaMode(const RendererAlphaModeArguments*)
{
    return 2;
}

// The pattern over the whole layer, one tile's corner where the tile
// centred on the touch-down point (plus the random offset) begins.
void WillRenderOnLayer(const RendererLayerArguments* a)
{
    AlphaBrush* b = AsAlphaBrush(a->renderer);
    // Each fill draws a new random offset and tint, so filling again while the wet layer already
    // holds paint would change the pattern under what has been drawn.
    if (!a->layer || DrawingRenderer_IsWetAndNotEmpty())
        return;
    Point p = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(stickerStartPoint);
    float tw = static_cast<float>(b->textureWidth);
    float th = static_cast<float>(b->textureHeight);
    // Scales the point to pixels and steps back half a tile. With p.x = 100, a scale of 2 and a 64
    // pixel tile, ox = 200 - 32 = 168, so the tile spans 168 to 232 around the touch at 200.
    float ox = p.x * contentScaleFactor.x - tw * 0.5f;
    float oy = p.y * contentScaleFactor.y - th * 0.5f;
    // The shift goes in the positive direction only, by up to about a third of a tile: at most
    // 21.12 pixels for a tile of 64.
    if (DrawingRenderer_AlphaBrushNeedsRandom()) {
        ox += RandomFraction() * tw * 0.33f;
        oy += RandomFraction() * th * 0.33f;
    }
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (b->noisy) {
        // Splits 0 to 3 into three equal bands: 0.5 gives the darker 0.85, 1.5 leaves the pattern
        // unchanged and 2.5 gives the lighter 1.15. The channels share one value so the hue stays,
        // and alpha remains 1.
        float f = RandomFraction() * 3.0f;
        float grey = f < 1.0f ? 0.85f : (f < 2.0f ? 1.0f : 1.15f);
        tint[0] = tint[1] = tint[2] = grey;
    }
    // Without a pattern the tint alone fills the layer; the tile size then
    // plays no part.
    const float rect[4] = {-ox, -oy, b->texture ? tw : 1.0f, b->texture ? th : 1.0f};
    Layer_RenderTexture(a->layer, b->texture, tint, rect);
}

bool IsEraserNeeded(Renderer*)
{
    return false;
}

bool CanRelyOnScissor(Renderer*)
{
    return false;
}

// Flush and AlphaFlush share one function, so either slot flushes the inner brush the same way.
// Designated initialisers have to follow the order in which the slots are declared.
const RendererOperations alphaBrushOperations = {
    .BeginCurve = WrappedRenderer_BeginCurve<Inner>,
    .RenderLine = RenderLine,
    .Flush = WrappedRenderer_AlphaFlush<Inner>,
    .RenderTap = RenderTap,
    .EndCurve = WrappedRenderer_EndCurve<Inner>,
    .SetShader = WrappedRenderer_SetShader<Inner>,
    .GetShader = WrappedRenderer_GetShader<Inner>,
    .SetState = WrappedRenderer_SetState<Inner>,
    .GetState = WrappedRenderer_GetState<Inner>,
    .GetDependencies = WrappedRenderer_GetDependencies<Inner>,
    .AlphaMode = AlphaMode,
    .AlphaModeLevel = nullptr,
    .AlphaModeWetOpacity = nullptr,
    .AlphaRenderLine = WrappedRenderer_AlphaRenderLine<Inner>,
    .AlphaFlush = WrappedRenderer_AlphaFlush<Inner>,
    .AlphaRenderTap = AlphaBrush_AlphaRenderTap,
    .WillRenderOnLayer = WillRenderOnLayer,
    .IsEraserNeeded = IsEraserNeeded,
    .CanRelyOnScissor = CanRelyOnScissor,
    .SaveState = nullptr,
    .RestoreState = nullptr,
};

// The texture is released by name, so that has to happen before the name is freed. Clearing the
// fields leaves a valid brush without a pattern, which WillRenderOnLayer fills with the tint
// alone.
void ReleasePattern(AlphaBrush* b)
{
    if (b->textureName)
        Textures_ReleaseTexture(b->textureName);
    String_Free(b->textureName);
    b->textureName = nullptr;
    b->texture = 0;
    b->textureWidth = b->textureHeight = 0;
}

} // namespace

AlphaBrush* AlphaBrush_Alloc()
{
    AlphaBrush* b = new (std::nothrow) AlphaBrush{};
    if (!b)
        return nullptr;
    // An alpha brush without its inner brush is never handed out; when this allocation fails, the
    // half-built object is deleted.
    b->brush = Brush_Alloc();
    if (!b->brush) {
        delete b;
        return nullptr;
    }
    b->renderer.operations = &alphaBrushOperations;
    b->tilable = true;
    b->noisy = true;
    return b;
}

void* AlphaBrush_Create()
{
    return AlphaBrush_Alloc();
}

void AlphaBrush_Free(void* object)
{
    AlphaBrush* b = static_cast<AlphaBrush*>(object);
    if (!b)
        return;
    Brush_Free(b->brush);
    ReleasePattern(b);
    delete b;
}

Brush* AlphaBrush_GetBrush(AlphaBrush* b)
{
    return b ? b->brush : nullptr;
}

void AlphaBrush_SetTextureName(AlphaBrush* b, const char* name)
{
    if (!b)
        return;
    // This also covers a caller passing back the brush's own name string, which ReleasePattern
    // would free before it could be copied. The name is kept when loading yields no texture, so
    // asking for the same name again does not retry; setting null first does.
    if (b->textureName && name && std::strcmp(b->textureName, name) == 0)
        return;
    ReleasePattern(b);
    if (!name)
        return;
    b->textureName = String_Copy(name);
    if (!b->textureName)
        return;
    b->texture = Textures_LoadPNGAssetIntoTextureWithin(b->textureName, TextureMipmapNone, GL_RGBA, BrushDabMaximumGridSize);
    b->textureWidth = Textures_GetTextureWidth(b->textureName);
    b->textureHeight = Textures_GetTextureHeight(b->textureName);
    if (b->texture) {
        // AlphaBrush_InitTexture acts on whatever texture is bound, so the bind has to come first.
        Context_GlBindTexture(b->texture, nullptr);
        AlphaBrush_InitTexture();
    }
}

const char* AlphaBrush_GetTexturehName(AlphaBrush* b)
{
    return b ? b->textureName : nullptr;
}

void AlphaBrush_SetTexture(AlphaBrush* b, const uint8_t* pixels, int32_t width, int32_t height, int32_t tileWidth,
                           int32_t tileHeight)
{
    if (!b || !pixels)
        return;
    // There is no same-name shortcut here, because each set of pixels uses the same fixed name.
    // The old texture is released before the new pixels are registered under it.
    ReleasePattern(b);
    b->textureName = String_Copy(AlphaBrush_GeneratedTextureName);
    if (!b->textureName)
        return;
    b->texture = Textures_LoadTexture(b->textureName, width, height, GL_RGBA, pixels, TextureMipmapNone, 0, 0);
    // The tile size is kept apart from the pixel size: a 256 pixel image with a tileWidth of 128
    // repeats every 128 layer pixels.
    b->textureWidth = tileWidth;
    b->textureHeight = tileHeight;
    if (b->texture) {
        Context_GlBindTexture(b->texture, nullptr);
        AlphaBrush_InitTexture();
    }
}

void AlphaBrush_SetTilable(AlphaBrush* b, bool tilable)
{
    if (b)
        b->tilable = tilable;
}

bool AlphaBrush_IsTilable(AlphaBrush* b)
{
    return b && b->tilable;
}

void AlphaBrush_SetNoisy(AlphaBrush* b, bool noisy)
{
    if (b)
        b->noisy = noisy;
}

bool AlphaBrush_IsNoisy(AlphaBrush* b)
{
    return b && b->noisy;
}

// Repeat wrapping is what makes the pattern tile. The minifying filter must be one without
// mipmaps, since the patterns are loaded without them and OpenGL's default filter would leave the
// texture incomplete. The settings belong to the texture object, so once per load is enough.
void AlphaBrush_InitTexture()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
