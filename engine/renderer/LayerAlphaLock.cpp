#include "renderer/LayerAlphaLock.h"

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
