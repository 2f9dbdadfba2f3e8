// LayerAlphaLock: locking a layer's alpha, at once and without a record.
//
// `PESetAlphaLocked` sets the layer's alpha-locked-on-render flag (strokes
// on it then keep its alpha). While a dual-brush preset is loaded, locking
// the main layer also makes it paint plain (DrawingRenderer_SetDualBrushPlain
// in BrushSettings.h); choosing the main layer (`PESetLayerIndex`) applies
// the same rule with that layer's flag. Under the engine lock.
#include "api/EntryPoints.h"
#include "renderer/BrushSettings.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "runtime/Layer.h"

void PE_ENTRY(SetAlphaLocked)(JNIEnv*, JClass, int32_t index, bool locked)
{
    EngineLockScope scope;
    if (!DrawingRendererState_CheckLayerIndex("SetAlphaLocked", index, Layers_Count()))
        return;
    Layer_SetAlphaLockedOnRender(Layers_Get(index), locked);
    if (index == DrawingRenderer_GetMainLayerIndex())
        DrawingRenderer_SetDualBrushPlain(locked); // a dual brush paints plain on a locked layer
}
