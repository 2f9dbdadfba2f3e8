/*
 * Takes the paint of a finished stroke or tap out of the render layer, or leaves it there to stay
 * wet. The commit either merges it into the super layer, lets it wait, or applies it to the main
 * layer through a dry or a wet path. The paths share the global layers, the compositing scratch
 * and curveArea, which bounds both the drawing and the undo snapshots. Snapshots must be taken
 * before a target is drawn on, and the render layer is erased only after its paint has landed.
 * Blend settings and opacities changed for a draw are put back afterwards.
 */
#include "renderer/StrokeCommit.h"

#include "api/HostCallback.h"
#include "brushes/Brush.h"
#include "brushes/Renderer.h"
#include "renderer/BoxScratch.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EdgeDarkening.h"
#include "renderer/LayerCopy.h"
#include "renderer/PresetLoading.h"
#include "renderer/ColorMapRecord.h"
#include "renderer/RenderLayerScissor.h"
#include "renderer/RendererKind.h"
#include "renderer/TouchInput.h"
#include "renderer/TouchState.h"
#include "runtime/Array.h"
#include "runtime/Dictionary.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cmath>
#include <cstdlib>

namespace {

// The kept box-sized scratch for a commit into target within the scissor
// box, or null for a box too large for one (the commit then draws through
// the layer-sized compositing scratch).
Layer* StrokeBoxScratch(Layer* target)
{
    int32_t width = 0, height = 0;
    LayerCopy_BoxSize(target, &width, &height);
    return BoxScratch_Get(width, height);
}

// Closes the one-step group of a wet mode 3 stroke, once the darkening
// queued before it has joined the group.
void CloseUndoGroup(DrawingRendererEvent*)
{
    // Runs later from the event queue, so the undo stack is tested again here.
    if (undoStack)
        UndoStack_CloseGroup(undoStack);
}

// The super-layer merge: the stroke composited over the super
// layer replaces the super layer's pixels inside the stroke's box.
void MergeIntoSuperLayer(bool dryAuto, bool darken)
{
    // Wet mode 3: the stroke, its merge and its darkening undo as one step;
    // the group closes after the queued darkening.
    bool oneStep = dryAuto && darken && undoStack;
    if (oneStep)
        UndoStack_OpenGroup(undoStack);
    // Comes before any drawing, so that the snapshot holds the super layer without the stroke. Its
    // own group nests inside the one-step group when that is open.
    StrokeCommit_RecordUndo(true, !dryAuto, false);
    Layer_Use(superLayer);
    DrawingRenderer_BeginScissor(false, curveArea);
    int32_t mode = Layer_GetCompositingMode(renderLayer);
    GLenum destination = Layer_GetBlendDstFactor(renderLayer);
    // A destination factor of zero drops the old pixels from the blend. The composited result
    // already contains them, so they would otherwise count twice. Mode and factor are put back
    // after the draw.
    Layer_SetCompositingMode(renderLayer, 0);
    Layer_SetBlendDstFactor(renderLayer, GL_ZERO);
    // Asked for after the scissor has begun, since the scratch is sized to that box.
    Layer* scratch = StrokeBoxScratch(superLayer);
    LayerCopy_RenderOntoThrough(superLayer, renderLayer, scratch ? scratch : compositingLayersTemp, false, true);
    Layer_SetCompositingMode(renderLayer, mode);
    Layer_SetBlendDstFactor(renderLayer, destination);
    Layer_SetEmpty(superLayer, false);
    LayerCopy_EraseThrough(renderLayer, false, scratch);
    DrawingRenderer_EndScissor(curveArea);
    DrawingRenderer_UpdateBoundLayers();
    if (dryAuto && darken) {
        // The darkening is queued before the closing of the group, so that it is still recorded
        // inside it.
        DrawingRenderer_AddInEventQueue(DrawingRenderer_DarkenMainLayerEdges, nullptr);
        if (oneStep)
            DrawingRenderer_AddInEventQueue(CloseUndoGroup, nullptr);
    }
}

void SetOpacityToOne(Layer* layer, float* saved)
{
    *saved = Layer_GetOpacity(layer);
    // At full opacity the layer's own setting, say 0.5, is not worked into the pixels being
    // written. The caller must put the saved value back.
    Layer_SetOpacity(layer, 1.0f);
}

void ApplyDry(Layer* main, Layer* under)
{
    float opacity = 1.0f;
    SetOpacityToOne(under, &opacity);
    Layer_SetBlendSrcFactor(renderLayer, GL_ONE);
    Layer_SetBlendDstFactor(renderLayer, GL_ZERO);
    Layer* scratch = StrokeBoxScratch(main);
    // When the stroke is composited over the main layer itself, that layer is both read and
    // written, so the result goes through a scratch. Otherwise it can be drawn straight into the
    // main layer.
    if (under == main) {
        // A box-sized scratch, else the compositing scratch, free during a
        // commit; a layer-sized scratch made here would cost as much as the
        // draw.
        LayerCopy_RenderOntoThrough(main, renderLayer, scratch ? scratch : compositingLayersTemp, false);
    } else {
        Layer_Use(main);
        Layer_Render(renderLayer, false, Layer_GetBounds(renderLayer), Layer_GetBounds(renderLayer));
    }
    Layer_SetOpacity(under, opacity);
    LayerCopy_EraseThrough(renderLayer, true, scratch);
}

void ApplyWet(Layer* main, Layer* under)
{
    Layer* temp = compositingLayersTemp;
    float opacity = 1.0f;
    SetOpacityToOne(under, &opacity);
    Layer_SetBlendSrcFactor(renderLayer, GL_ONE);
    Layer_SetBlendDstFactor(renderLayer, GL_ZERO);
    // The first of two passes: the wet paint is resolved into the scratch, which is then
    // composited onto the main layer as if it were the stroke.
    Layer_Use(temp);
    Layer_Render(renderLayer, false, Layer_GetBounds(renderLayer), Layer_GetBounds(renderLayer));
    // Put back before the main layer's opacity is saved. If both are the same layer, the second
    // save would otherwise record 1 and the real opacity would be lost.
    Layer_SetOpacity(under, opacity);

    float mainOpacity = 1.0f;
    SetOpacityToOne(main, &mainOpacity);
    Layer_SetOpacity(temp, 1.0f);
    Layer_SetCompositingMode(temp, DrawingRenderer_LayerCompositingMode(currentLayer));
    Layer_SetSuperlayer(temp, main);
    LayerCopy_RenderOnto(main, temp, false);
    // The scratch is shared, so it must not stay attached to this main layer.
    Layer_SetSuperlayer(temp, nullptr);
    Layer_SetOpacity(main, mainOpacity);
    // Both layers are erased whole, which fits the whole-document area that the caller sets for
    // wet paint.
    Layer_EraseAll(renderLayer);
    if (superLayer)
        Layer_EraseAll(superLayer);
    DrawingRenderer_UpdateBoundLayers();
}

} // namespace

bool StrokeCommit_DarkenOn()
{
    return darkenEdgesOpacity > 0.0f && darkenEdgesOpacity1 > 0.0f;
}

bool StrokeCommit_DryAuto()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    // With no main layer nothing counts as locked, so mode 3 alone decides.
    return wetMode == 3 && !(main && Layer_IsAlphaLockedOnRender(main));
}

Rect StrokeCommit_WholeDocument()
{
    Point size = DrawingRenderer_GetSize();
    return RectMake(0.0f, 0.0f, size.x, size.y);
}

const char* StrokeCommit_RandomEntry(const Array* names)
{
    uint32_t count = names ? Array_Length(names) : 0;
    // Also keeps the modulo below from dividing by zero. With 3 names, a random 7 picks index 1.
    if (count == 0)
        return nullptr;
    return static_cast<const char*>(Array_Get(names, static_cast<uint32_t>(std::rand()) % count));
}

void StrokeCommit_RecordUndo(bool stackSuperLayer, bool stackAlphaLayer, bool stackMainLayer)
{
    if (!undoStack)
        return;
    // One group makes the snapshots a single undo step. The super and alpha layers go by the
    // indices -2 and -1, the main layer by its real index.
    UndoStack_OpenGroup(undoStack);
    if (stackSuperLayer)
        DrawingRenderer_StackLayer(-2, true);
    if (stackAlphaLayer)
        DrawingRenderer_StackLayer(-1, true);
    if (stackMainLayer)
        DrawingRenderer_StackLayer(DrawingRenderer_GetMainLayerIndex(), true);
    if (DrawingRenderer_NeedStackColorMap())
        DrawingRenderer_StackColorMap(true);
    UndoStack_CloseGroup(undoStack);
}

void DrawingRenderer_CommitStroke(bool flushedDry)
{
    if (renderLayer) {
        bool dryAuto = StrokeCommit_DryAuto();
        bool darken = StrokeCommit_DarkenOn();
        bool wet = Layer_IsWet(renderLayer);
        // Tested before wetness, so a stroke under the super layer is merged there whether it is
        // wet or dry.
        if (superLayer && Layer_GetSuperlayer(renderLayer) == superLayer) {
            MergeIntoSuperLayer(dryAuto, darken);
        } else if (wet && darken) {
            // The stroke stays wet in the render layer; the next stroke draws
            // over it. No undo group is left open here: the one-step group of
            // wet mode 3 is opened only where the darkening closes it.
        } else {
            DrawingRenderer_ApplyStrokeToMainLayer(nullptr);
        }
        if (flushedDry && alphaLayer && Renderer_AlphaMode(currentRenderer, false) > 1)
            Layer_Erase(alphaLayer, false);
    }
    // Cleared even without a render layer, so that a finished touch is not committed again.
    touchEnded = false;
    tap = false;
    usePressure = false;
    usePencil = false;
}

void DrawingRenderer_ApplyStrokeToMainLayer(DrawingRendererEvent*)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "ApplyStrokeToMainLayer");
    if (!renderLayer)
        return;
    bool wet = Layer_IsWet(renderLayer);
    // A wet layer carries no paper grain while it waits, as StrokeCommit_PrepareNextStroke clears
    // it, so it gets its grain now, just before it is applied.
    if (wet && paperTextures) {
        Layer_SetGrain1FileName(renderLayer, StrokeCommit_RandomEntry(paperTextures));
        Layer_SetGrainPower(renderLayer, grainPower);
        Layer_SetGrainAngle(renderLayer, 1, paperAngle);
    }
    Layer* main = DrawingRenderer_GetMainLayer();
    // Wet paint that waits always lies in the render layer, whichever layer
    // the last idle frame chose.
    if (main && (currentLayer == renderLayer || DrawingRenderer_IsWetAndNotEmpty())) {
        // Waiting wet paint may come from several strokes, while curveArea starts afresh with each
        // one, so the whole document is used. This must precede the undo snapshots, which cover
        // curveArea.
        if (RectIsNull(curveArea) || wet)
            curveArea = StrokeCommit_WholeDocument();
        StrokeCommit_RecordUndo(wet, wet, true);
        bool scissor = Renderer_CanRelyOnScissor(currentRenderer);
        if (scissor)
            DrawingRenderer_BeginScissor(false, curveArea);
        // Both apply paths overwrite these factors and leave it to this function to put them back.
        GLenum source = Layer_GetBlendSrcFactor(renderLayer);
        GLenum destination = Layer_GetBlendDstFactor(renderLayer);
        Layer* under = Layer_GetSuperlayer(renderLayer);
        // With no superlayer the render layer stands in, so the apply paths have a layer whose
        // opacity they can set and restore.
        if (!under)
            under = renderLayer;
        if (wet)
            ApplyWet(main, under);
        else
            ApplyDry(main, under);
        Layer_SetBlendSrcFactor(renderLayer, source);
        Layer_SetBlendDstFactor(renderLayer, destination);
        if (scissor)
            DrawingRenderer_EndScissor(curveArea);
        Layer_SetEmpty(main, false);
        usingRenderLayer = false;
        // Changed only after the apply, because ApplyWet takes the compositing mode from the
        // current layer.
        currentLayer = main;
    }
    StrokeCommit_PrepareNextStroke();
}

void StrokeCommit_PrepareNextStroke()
{
    if (!renderLayer)
        return;
    // Read before the dry settings are restored at the end, since those may turn the layer dry.
    bool wet = Layer_IsWet(renderLayer);
    if (brushTextures)
        Layer_SetGrain0FileName(renderLayer, StrokeCommit_RandomEntry(brushTextures));
    if (paperTextures) {
        const char* file = wet ? nullptr : StrokeCommit_RandomEntry(paperTextures);
        Layer_SetGrain1FileName(renderLayer, file);
        // Without a paper file, for a wet layer or an empty list, the power goes to 1 instead of
        // keeping the preset's value.
        Layer_SetGrainPower(renderLayer, file ? grainPower : 1.0f);
        Layer_SetGrainAngle(renderLayer, 1, paperAngle);
    }
    DrawingRenderer_RestoreDrySettings();
}

void DrawingRenderer_RestoreDrySettings()
{
    if (!useDrySettings)
        return;
    // Set before the render layer is tested, so the mode takes effect even when there is no such
    // layer yet.
    compositingMode = dryCompositingMode;
    if (!renderLayer)
        return;
    Layer_SetOpacity(renderLayer, dryOpacity);
    Layer_SetCompositingMode(renderLayer, compositingMode);
    Layer_SetWet(renderLayer, false);
}

void DrawingRenderer_UpdateBoundLayers()
{
    // Callers come here after changing the pixels; refreshed earlier, the copies would hold the
    // old paint. Either copy may be absent.
    if (!boundLayers)
        return;
    if (Layer* copy = static_cast<Layer*>(Dictionary_Get(boundLayers, "alphaLayer")))
        LayerCopy_Pixels(copy, alphaLayer);
    if (Layer* copy = static_cast<Layer*>(Dictionary_Get(boundLayers, "superLayer")))
        LayerCopy_Pixels(copy, superLayer);
}
