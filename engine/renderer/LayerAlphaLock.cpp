#include "renderer/LayerAlphaLock.h"

#include "api/EntryPoints.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "runtime/Layer.h"

void DrawingRenderer_ApplyAlphaLockToDualBrush(bool locked)
{
    if (!currentRenderer || !currentRendererIsDual || !renderLayer)
        return;
    Layer_SetWet(renderLayer, locked ? false : currentWet);
}

void PE_ENTRY(SetAlphaLocked)(JNIEnv*, JClass, int32_t index, bool locked)
{
    EngineLockScope scope;
    if (!DrawingRendererState_CheckLayerIndex("SetAlphaLocked", index, Layers_Count()))
        return;
    Layer_SetAlphaLockedOnRender(Layers_Get(index), locked);
    if (index == DrawingRenderer_GetMainLayerIndex())
        DrawingRenderer_ApplyAlphaLockToDualBrush(locked);
}
