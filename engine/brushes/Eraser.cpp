/*
 * Removes paint by steering one inner brush with two flags that Eraser_Setup keeps: whether wet
 * paint is being cleared, and whether the main layer is a drawing layer. The second flag routes
 * the stamps, either to the render layer through RenderLine, Flush and RenderTap, or to the alpha
 * layer through the Alpha operations while those three draw nothing. Shader, state and dependency
 * calls pass to the inner brush. Since the operations share these flags, the set-up has to run
 * before the first stamp.
 */
#include "brushes/Eraser.h"

#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "brushes/WrappedRenderer.h"
#include "renderer/DrawingRenderer.h"
#include "runtime/Layer.h"

#include <epoxy/gl.h>

#include <new>

namespace {

Eraser* AsEraser(Renderer* renderer)
{
    return reinterpret_cast<Eraser*>(renderer);
}

Renderer* Inner(Renderer* renderer)
{
    return &AsEraser(renderer)->brush->renderer;
}

void SetNull(Rect* dirty)
{
    if (dirty)
        *dirty = RectNull;
}

void BeginCurve(Renderer* renderer)
{
    Eraser_Setup(AsEraser(renderer));
    Renderer_BeginCurve(Inner(renderer));
}

void RenderLine(const RendererLineArguments* a)
{
    Brush_SetUnit(0);
    // On the paper layer nothing is drawn here, and the null rectangle reports that no area
    // changed.
    if (AsEraser(a->renderer)->erasesDrawingLayer)
        Renderer_RenderLine(Inner(a->renderer), a->from, a->to, a->share, a->dirty);
    else
        SetNull(a->dirty);
}

bool Flush(const RendererFlushArguments* a)
{
    Brush_SetUnit(0);
    if (AsEraser(a->renderer)->erasesDrawingLayer)
        return Renderer_Flush(Inner(a->renderer), false, a->dirty);
    return true;
}

void RenderTap(const RendererTapArguments* a)
{
    Brush_SetUnit(0);
    if (AsEraser(a->renderer)->erasesDrawingLayer)
        Renderer_RenderTap(Inner(a->renderer), a->point, a->dirty);
    else
        SetNull(a->dirty);
}

uint8_t AlphaMode(const RendererAlphaModeArguments* a)
{
    return AsEraser(a->renderer)->erasesDrawingLayer ? 0 : 2;
}

void AlphaRenderTap(const RendererTapArguments* a)
{
    Brush_SetUnit(0);
    // The set-up can be repeated at each tap, because the wet mode is entered or left only when
    // the wet state has changed.
    Eraser_Setup(AsEraser(a->renderer));
    Renderer_RenderTap(Inner(a->renderer), a->point, a->dirty);
}

// Erasing the paper: the paper's image goes into the layer the stroke lands
// on, and the stroke's mask in the alpha layer reveals it.
void WillRenderOnLayer(const RendererLayerArguments* a)
{
    Eraser* eraser = AsEraser(a->renderer);
    // While wet paint waits, the stroke clears that paint instead, so the paper is not drawn.
    if (!a->layer || eraser->erasesDrawingLayer || DrawingRenderer_IsWetAndNotEmpty())
        return;
    // The background is taken from the superlayer when there is one; a layer without one supplies
    // its own.
    Layer* paper = Layer_GetSuperlayer(a->layer);
    if (!paper)
        paper = a->layer;
    Layer_RenderTexture(a->layer, Layer_GetBackgroundName(paper), Layer_GetBackgroundColor(paper),
                        Layer_GetBackgroundOffset(paper));
}

bool IsEraserNeeded(Renderer* renderer)
{
    return AsEraser(renderer)->erasesDrawingLayer;
}

bool CanRelyOnScissor(Renderer* renderer)
{
    return AsEraser(renderer)->erasesDrawingLayer;
}

const RendererOperations eraserOperations = {
    .BeginCurve = BeginCurve,
    .RenderLine = RenderLine,
    .Flush = Flush,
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
    .AlphaRenderTap = AlphaRenderTap,
    .WillRenderOnLayer = WillRenderOnLayer,
    .IsEraserNeeded = IsEraserNeeded,
    .CanRelyOnScissor = CanRelyOnScissor,
    .SaveState = nullptr,
    .RestoreState = nullptr,
};

void SaveColour(const float* colour, float* saved)
{
    // Only red, green and blue are copied; the switch to white and back touches no further
    // component.
    for (int i = 0; i < 3; ++i)
        saved[i] = colour[i];
}

void RestoreColour(float* colour, const float* saved)
{
    for (int i = 0; i < 3; ++i)
        colour[i] = saved[i];
}

void SetWhite(float* colour)
{
    colour[0] = colour[1] = colour[2] = 1.0f;
}

// The brush becomes white and multiplies what lies under it by one minus
// its coverage: the wet paint under the stroke is cleared.
void EnterWetPaintMode(Eraser* e)
{
    Brush* b = e->brush;
    e->wetPaintMode = true;
    // The colour has to be saved before SetWhite, which overwrites it in place through the pointer
    // from Brush_GetColor.
    SaveColour(Brush_GetColor(b), e->savedColor);
    e->savedBlendSrc = Brush_GetBlendSrcFactor(b);
    e->savedBlendDst = Brush_GetBlendDstFactor(b);
    SetWhite(Brush_GetColor(b));
    Brush_SetBlendSrcFactor(b, GL_ZERO);
    // With a zero source factor only dst * (1 - src) remains: a source value of 0.25 leaves 0.75
    // of the wet paint, and a value of 1 leaves none.
    Brush_SetBlendDstFactor(b, GL_ONE_MINUS_SRC_COLOR);
    SaveColour(Brush_GetTapColor(b), e->savedTapColor);
    e->savedTapBlendSrc = Brush_GetTapBlendSrcFactor(b);
    e->savedTapBlendDst = Brush_GetTapBlendDstFactor(b);
    SetWhite(Brush_GetTapColor(b));
    Brush_SetTapBlendSrcFactor(b, GL_ZERO);
    Brush_SetTapBlendDstFactor(b, GL_ONE_MINUS_SRC_COLOR);
}

void LeaveWetPaintMode(Eraser* e)
{
    Brush* b = e->brush;
    e->wetPaintMode = false;
    // Undoes EnterWetPaintMode value by value; without an earlier enter it would write the zeros
    // of a fresh record into the brush.
    RestoreColour(Brush_GetColor(b), e->savedColor);
    Brush_SetBlendSrcFactor(b, e->savedBlendSrc);
    Brush_SetBlendDstFactor(b, e->savedBlendDst);
    RestoreColour(Brush_GetTapColor(b), e->savedTapColor);
    Brush_SetTapBlendSrcFactor(b, e->savedTapBlendSrc);
    Brush_SetTapBlendDstFactor(b, e->savedTapBlendDst);
}

} // namespace

Eraser* Eraser_Alloc()
{
    Eraser* eraser = new (std::nothrow) Eraser{};
    if (!eraser)
        return nullptr;
    eraser->brush = Brush_Alloc();
    if (!eraser->brush) {
        delete eraser;
        return nullptr;
    }
    eraser->renderer.operations = &eraserOperations;
    return eraser;
}

void* Eraser_Create()
{
    return Eraser_Alloc();
}

void Eraser_Free(void* object)
{
    Eraser* eraser = static_cast<Eraser*>(object);
    if (!eraser)
        return;
    Brush_Free(eraser->brush);
    delete eraser;
}

Brush* Eraser_GetBrush(Eraser* eraser)
{
    return eraser ? eraser->brush : nullptr;
}

void Eraser_Setup(Eraser* eraser)
{
    if (!eraser)
        return;
    if (DrawingRenderer_IsWetAndNotEmpty()) {
        // Entering twice would save the white brush as the preset, and the original colours could
        // not come back.
        if (!eraser->wetPaintMode)
            EnterWetPaintMode(eraser);
    } else if (eraser->wetPaintMode) {
        LeaveWetPaintMode(eraser);
    }
    // While the wet mode is on, the flag keeps its last dry value, so a change of main layer from
    // 0 to 2 is noticed only at the first set-up without wet paint.
    if (!eraser->wetPaintMode)
        eraser->erasesDrawingLayer = DrawingRenderer_GetMainLayerIndex() != 0;
}
