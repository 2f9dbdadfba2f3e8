// WrappedRenderer: the renderer operations of a wrapper around one inner
// Brush (the alpha brush, the eraser) that it hands on unchanged.
//
// Each operation is a template over `Inner`, the wrapper's own function that
// answers its inner brush's renderer for the wrapper's `Renderer*`, so the
// wrapper's operation table names `WrappedRenderer_EndCurve<Inner>` and the
// like where it does nothing of its own. The alpha passes stamp with texture
// unit 0 and flush without forcing. Nothing is owned here. GL thread, under
// the engine lock, as every renderer operation.
#pragma once

#include "brushes/BrushStamping.h"
#include "brushes/Renderer.h"

using WrappedRendererInner = Renderer* (*)(Renderer* wrapper);

template <WrappedRendererInner Inner>
void WrappedRenderer_BeginCurve(Renderer* renderer)
{
    Renderer_BeginCurve(Inner(renderer));
}

template <WrappedRendererInner Inner>
void WrappedRenderer_EndCurve(Renderer* renderer)
{
    Renderer_EndCurve(Inner(renderer));
}

template <WrappedRendererInner Inner>
void WrappedRenderer_SetShader(const RendererShaderArguments* a)
{
    Renderer_SetShader(Inner(a->renderer), a->name);
}

template <WrappedRendererInner Inner>
Shader* WrappedRenderer_GetShader(Renderer* renderer)
{
    return Renderer_GetShader(Inner(renderer));
}

template <WrappedRendererInner Inner>
void WrappedRenderer_SetState(const RendererStateArguments* a)
{
    Renderer_SetState(Inner(a->renderer), a->state);
}

template <WrappedRendererInner Inner>
Array* WrappedRenderer_GetState(Renderer* renderer)
{
    return Renderer_GetState(Inner(renderer));
}

template <WrappedRendererInner Inner>
Array* WrappedRenderer_GetDependencies(Renderer* renderer)
{
    return Renderer_GetDependencies(Inner(renderer));
}

template <WrappedRendererInner Inner>
void WrappedRenderer_AlphaRenderLine(const RendererLineArguments* a)
{
    Brush_SetUnit(0);
    Renderer_RenderLine(Inner(a->renderer), a->from, a->to, a->share, a->dirty);
}

template <WrappedRendererInner Inner>
bool WrappedRenderer_AlphaFlush(const RendererFlushArguments* a)
{
    Brush_SetUnit(0);
    return Renderer_Flush(Inner(a->renderer), false, a->dirty);
}
