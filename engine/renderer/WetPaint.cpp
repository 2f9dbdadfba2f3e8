/*
 * Decides whether wet paint is waiting and which of two routes moves it onto the main layer, a
 * darkening pass or a plain apply. DrawingRenderer_DryIfWet runs the chosen route at once, while
 * the entry points queue it for the frame under the engine lock. Both ways of drying clear the
 * colour map before the paint is moved.
 */
#include "renderer/WetPaint.h"

#include "api/EntryPoints.h"
#include "brushes/ColorMap.h"
#include "renderer/ColorMapRecord.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/EdgeDarkening.h"
#include "renderer/EngineLock.h"
#include "renderer/PresetLoading.h"
#include "renderer/RendererKind.h"
#include "renderer/StickerCommit.h"
#include "renderer/StrokeCommit.h"
#include "runtime/Layer.h"

namespace {

bool DriesWithDarkening()
{
    return DrawingRenderer_CanUseSuperLayer() && StrokeCommit_DarkenOn();
}

} // namespace

bool DrawingRenderer_IsMainLayerWet()
{
    return renderLayer && Layer_IsWet(renderLayer);
}

bool DrawingRenderer_IsWet()
{
    return renderLayer && Layer_IsWet(renderLayer);
}

bool DrawingRenderer_CanUseSuperLayer()
{
    RendererKind kind = RendererKind_Current();
    // None has to be excluded by name, or a missing renderer would count as one that uses the
    // super layer.
    return kind != RendererKind::None && kind != RendererKind::Brush && kind != RendererKind::Pixelator &&
           kind != RendererKind::Smudge;
}

void DrawingRenderer_DryIfWet()
{
    if (!DrawingRenderer_IsWetAndNotEmpty())
        return;
    // A floating sticker lands before the paint is moved. The drying functions get a null event
    // because they are called directly, not from the queue.
    DrawingRenderer_ApplyStickerIfExists();
    ColorMap_Clear();
    if (DriesWithDarkening())
        DrawingRenderer_DarkenMainLayerEdges(nullptr);
    else
        DrawingRenderer_ApplyStrokeToMainLayer(nullptr);
}

extern "C" {

void PE_ENTRY(ApplyRenderLayer)(JNIEnv*, JClass)
{
    EngineLockScope scope;
    DrawingRenderer_AddInEventQueue(DrawingRenderer_ApplyStrokeToMainLayer, nullptr);
}

bool PE_ENTRY(IsMainLayerWet)(JNIEnv*, JClass)
{
    // A colour map that is not clean counts as wet here, even when no paint waits in the render
    // layer.
    return !ColorMap_IsClean() || DrawingRenderer_IsWetAndNotEmpty();
}

bool PE_ENTRY(IsMainLayerWetAndNotEmpty)(JNIEnv*, JClass)
{
    return DrawingRenderer_IsWetAndNotEmpty();
}

bool PE_ENTRY(IsColorMapClean)(JNIEnv*, JClass)
{
    return ColorMap_IsClean();
}

bool PE_ENTRY(DryMainLayerUsesEdgeDarkening)(JNIEnv*, JClass)
{
    return DrawingRenderer_IsWetAndNotEmpty() && DriesWithDarkening();
}

bool PE_ENTRY(DryMainLayer)(JNIEnv*, JClass)
{
    EngineLockScope scope;
    if (DrawingRenderer_IsWetAndNotEmpty()) {
        ColorMap_Clear();
        if (DriesWithDarkening())
            DrawingRenderer_AddInEventQueue(DrawingRenderer_DarkenMainLayerEdges, nullptr);
        else
            DrawingRenderer_AddInEventQueue(DrawingRenderer_ApplyStrokeToMainLayer, nullptr);
        return true;
    }
    // No paint waits, but the colour map still holds something: it is cleared and recorded without
    // queueing a drying step. The answer is false only when neither had anything to dry.
    if (!ColorMap_IsClean()) {
        ColorMap_Clear();
        DrawingRenderer_StackColorMap(true);
        return true;
    }
    return false;
}

void PE_ENTRY(SetDarkenEdgesOpacity)(JNIEnv*, JClass, int32_t which, float opacity)
{
    EngineLockScope scope;
    if (which != 0)
        darkenEdgesOpacity1 = opacity;
    else
        darkenEdgesOpacity = opacity;
}

} // extern "C"
