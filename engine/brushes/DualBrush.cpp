/*
 * Draws one stroke with two brushes, choosing at each call by the current alpha mode which of them
 * works. In a masked stroke AlphaRenderLine and AlphaFlush drive the alpha brush on unit 1, while
 * RenderLine and Flush drive the colour brush on unit 0; below mode 2 the alpha brush takes the
 * unit 0 calls itself. BeginCurve clears alphaFlushed, AlphaFlush sets it and Flush hands it to
 * the colour brush, so AlphaFlush has to come before Flush. The mode must stay the same from
 * BeginCurve to EndCurve.
 */
#include "brushes/DualBrush.h"

#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "renderer/WetPaint.h"
#include "runtime/Array.h"

#include <epoxy/gl.h>

#include <new>

namespace {

// Valid because renderer is the first field of DualBrush.
DualBrush* AsDual(Renderer* renderer)
{
    return reinterpret_cast<DualBrush*>(renderer);
}

Renderer* AlphaOf(Renderer* renderer)
{
    return &AsDual(renderer)->alphaBrush->renderer;
}

Renderer* ColourOf(Renderer* renderer)
{
    return &AsDual(renderer)->brush->renderer;
}

bool Masks(Renderer* renderer)
{
    return AsDual(renderer)->alphaMode >= 2;
}

// The brush that paints the render layer: the colour brush behind a mask,
// else the alpha brush alone.
Renderer* Painter(Renderer* renderer)
{
    return Masks(renderer) ? ColourOf(renderer) : AlphaOf(renderer);
}

// Prepares the alpha brush for the mask pass: its preset factors are kept
// once, then white screen-like accumulation (modes 2 to 9) or its own colour
// over (10 and 11). A brush with another blend equation keeps its set-up.
void PrepareMaskBrush(DualBrush* d)
{
    Brush* alpha = d->alphaBrush;
    if (Brush_GetBlendFunc(alpha) != GL_FUNC_ADD)
        return;
    // Saved on the first masked stroke only: later the brush may already carry the mask factors,
    // and saving again would lose the preset's.
    if (!d->blendSaved) {
        d->savedBlendSrc = Brush_GetBlendSrcFactor(alpha);
        d->savedBlendDst = Brush_GetBlendDstFactor(alpha);
        d->blendSaved = true;
    }
    Brush_SetBlendSrcFactor(alpha, GL_ONE);
    if (d->alphaMode >= 10) {
        Brush_SetBlendDstFactor(alpha, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
    float* colour = Brush_GetColor(alpha);
    colour[0] = colour[1] = colour[2] = 1.0f;
    // With white stamps the result is s + d * (1 - s), so 0.5 over 0.5 gives 0.75, and overlaps
    // approach 1 without passing it.
    Brush_SetBlendDstFactor(alpha, GL_ONE_MINUS_SRC_COLOR);
}

void BeginCurve(Renderer* renderer)
{
    DualBrush* d = AsDual(renderer);
    // Cleared so that a Flush before this stroke's first AlphaFlush does not see the previous
    // stroke's result.
    d->alphaFlushed = false;
    if (d->alphaMode <= 1) {
        // Before the first masked stroke nothing has been saved, and restoring would write zeros
        // over the brush's own factors.
        if (d->blendSaved) {
            Brush_SetBlendSrcFactor(d->alphaBrush, d->savedBlendSrc);
            Brush_SetBlendDstFactor(d->alphaBrush, d->savedBlendDst);
        }
        Renderer_BeginCurve(AlphaOf(renderer));
        return;
    }
    PrepareMaskBrush(d);
    Renderer_BeginCurve(AlphaOf(renderer));
    Renderer_BeginCurve(ColourOf(renderer));
}

void RenderLine(const RendererLineArguments* a)
{
    Brush_SetUnit(0);
    Renderer_RenderLine(Painter(a->renderer), a->from, a->to, a->share, a->dirty);
}

bool Flush(const RendererFlushArguments* a)
{
    Brush_SetUnit(0);
    // Behind a mask the colour brush gets the latest AlphaFlush result; alone, the alpha brush
    // gets false because no mask pass goes before it.
    if (Masks(a->renderer))
        return Renderer_Flush(ColourOf(a->renderer), AsDual(a->renderer)->alphaFlushed, a->dirty);
    return Renderer_Flush(AlphaOf(a->renderer), false, a->dirty);
}

void RenderTap(const RendererTapArguments* a)
{
    Brush_SetUnit(0);
    Renderer_RenderTap(Painter(a->renderer), a->point, a->dirty);
}

void EndCurve(Renderer* renderer)
{
    Renderer_EndCurve(AlphaOf(renderer));
    // The mode is read afresh, so a change from 0 to 2 during a stroke would end a colour brush
    // that never began.
    if (Masks(renderer))
        Renderer_EndCurve(ColourOf(renderer));
}

void SetShader(const RendererShaderArguments* a)
{
    Renderer_SetShader(AlphaOf(a->renderer), a->name);
    Renderer_SetShader(ColourOf(a->renderer), a->name);
}

Shader* GetShader(Renderer* renderer)
{
    return Renderer_GetShader(AlphaOf(renderer));
}

// The list holds the alpha brush's state list, then the colour brush's.
void SetState(const RendererStateArguments* a)
{
    Array* state = a->state;
    // A list of one sets only the alpha brush, and a null or empty list sets neither; the entry
    // order must match GetState.
    uint32_t count = state ? Array_Length(state) : 0;
    if (count > 0)
        Renderer_SetState(AlphaOf(a->renderer), static_cast<Array*>(Array_Get(state, 0)));
    if (count > 1)
        Renderer_SetState(ColourOf(a->renderer), static_cast<Array*>(Array_Get(state, 1)));
}

Array* GetState(Renderer* renderer)
{
    DualBrush* d = AsDual(renderer);
    if (!d->state)
        d->state = Array_Alloc();
    // The same list is refilled on each call, so a caller that holds an earlier answer sees its
    // contents replaced.
    Array_RemoveAll(d->state);
    Array_AddLast(d->state, Renderer_GetState(AlphaOf(renderer)));
    Array_AddLast(d->state, Renderer_GetState(ColourOf(renderer)));
    return d->state;
}

Array* GetDependencies(Renderer* renderer)
{
    DualBrush* d = AsDual(renderer);
    // Filled once, which is enough because nothing here replaces either brush between
    // DualBrush_Alloc and DualBrush_Free.
    if (!d->dependencies) {
        d->dependencies = Array_Alloc();
        Array_AddLast(d->dependencies, d->alphaBrush);
        Array_AddLast(d->dependencies, d->brush);
    }
    return d->dependencies;
}

// A tap on a dry layer is painted without a mask: hard mix keeps its
// threshold (mode 1), every other mode paints plainly.
uint8_t AlphaMode(const RendererAlphaModeArguments* a)
{
    int32_t mode = AsDual(a->renderer)->alphaMode;
    // For a dry tap mode 3 gives 1 and mode 2 gives 0, while a wet tap or a line gives 3 and 2
    // unchanged.
    if (a->tap && !DrawingRenderer_IsWet())
        return mode == 3 ? 1 : 0;
    return static_cast<uint8_t>(mode);
}

void AlphaModeLevel(const RendererAlphaValueArguments* a)
{
    DualBrush* d = AsDual(a->renderer);
    *a->out = d->alphaMode != 0 ? d->alphaModeLevel : Brush_GetTextureStrokeAlphaModeLevel(d->alphaBrush);
}

void AlphaModeWetOpacity(const RendererAlphaValueArguments* a)
{
    *a->out = AsDual(a->renderer)->alphaModeWetOpacity;
}

void AlphaRenderLine(const RendererLineArguments* a)
{
    Brush_SetUnit(1);
    Renderer_RenderLine(AlphaOf(a->renderer), a->from, a->to, a->share, a->dirty);
}

bool AlphaFlush(const RendererFlushArguments* a)
{
    Brush_SetUnit(1);
    bool flushed = Renderer_Flush(AlphaOf(a->renderer), false, a->dirty);
    AsDual(a->renderer)->alphaFlushed = flushed;
    return flushed;
}

// Empty, so a tap adds no mask here; RenderTap alone stamps it, with the brush that Painter picks.
void AlphaRenderTap(const RendererTapArguments*) {}

void SaveState(Renderer* renderer)
{
    if (Masks(renderer))
        Renderer_SaveSate(ColourOf(renderer));
    Renderer_SaveSate(AlphaOf(renderer));
}

void RestoreState(Renderer* renderer)
{
    if (Masks(renderer))
        Renderer_RestoreSate(ColourOf(renderer));
    Renderer_RestoreSate(AlphaOf(renderer));
}

const RendererOperations dualBrushOperations = {
    .BeginCurve = BeginCurve,
    .RenderLine = RenderLine,
    .Flush = Flush,
    .RenderTap = RenderTap,
    .EndCurve = EndCurve,
    .SetShader = SetShader,
    .GetShader = GetShader,
    .SetState = SetState,
    .GetState = GetState,
    .GetDependencies = GetDependencies,
    .AlphaMode = AlphaMode,
    .AlphaModeLevel = AlphaModeLevel,
    .AlphaModeWetOpacity = AlphaModeWetOpacity,
    .AlphaRenderLine = AlphaRenderLine,
    .AlphaFlush = AlphaFlush,
    .AlphaRenderTap = AlphaRenderTap,
    .WillRenderOnLayer = nullptr,
    .IsEraserNeeded = nullptr,
    .CanRelyOnScissor = nullptr,
    .SaveState = SaveState,
    .RestoreState = RestoreState,
};

} // namespace

DualBrush* DualBrush_Alloc()
{
    DualBrush* d = new (std::nothrow) DualBrush{};
    if (!d)
        return nullptr;
    d->alphaBrush = Brush_Alloc();
    d->brush = Brush_Alloc();
    if (!d->alphaBrush || !d->brush) {
        Brush_Free(d->alphaBrush);
        Brush_Free(d->brush);
        delete d;
        return nullptr;
    }
    d->renderer.operations = &dualBrushOperations;
    d->alphaMode = 2;
    d->alphaModeWetOpacity = 0.5f;
    return d;
}

void* DualBrush_Create()
{
    return DualBrush_Alloc();
}

void DualBrush_Free(void* object)
{
    DualBrush* d = static_cast<DualBrush*>(object);
    if (!d)
        return;
    Brush_Free(d->alphaBrush);
    Brush_Free(d->brush);
    Array_Free(d->state);
    Array_Free(d->dependencies);
    delete d;
}

Brush* DualBrush_GetAlphaBrush(DualBrush* d)
{
    return d ? d->alphaBrush : nullptr;
}

Brush* DualBrush_GetBrush(DualBrush* d)
{
    return d ? d->brush : nullptr;
}

void DualBrush_SetAlphaMode(DualBrush* d, int32_t mode)
{
    if (d)
        d->alphaMode = mode;
}

int32_t DualBrush_GetAlphaMode(DualBrush* d)
{
    return d ? d->alphaMode : 0;
}

void DualBrush_SetAlphaModeLevel(DualBrush* d, float level)
{
    if (!d)
        return;
    // The level goes where the mode of this moment points, so set the mode first: 0.3 set in mode
    // 0 lands in the alpha brush, and after a switch to mode 2 the getter reads the dual brush's
    // own level, still 0 if it was never set.
    if (d->alphaMode == 0)
        Brush_SetTextureStrokeAlphaModeLevel(d->alphaBrush, level);
    else
        d->alphaModeLevel = level;
}

float DualBrush_GetAlphaModeLevel(DualBrush* d)
{
    if (!d)
        return 0.0f;
    return d->alphaMode == 0 ? Brush_GetTextureStrokeAlphaModeLevel(d->alphaBrush) : d->alphaModeLevel;
}

void DualBrush_SetAlphaModeWetOpacity(DualBrush* d, float opacity)
{
    if (d)
        d->alphaModeWetOpacity = opacity;
}

float DualBrush_GetAlphaModeWetOpacity(DualBrush* d)
{
    return d ? d->alphaModeWetOpacity : 0.0f;
}

Brush* DualBrush_GetPaintingBrush(DualBrush* d)
{
    if (!d)
        return nullptr;
    // Has to split the modes as Masks does, or the answer would differ from the brush that Painter
    // draws with.
    return d->alphaMode <= 1 ? d->alphaBrush : d->brush;
}
