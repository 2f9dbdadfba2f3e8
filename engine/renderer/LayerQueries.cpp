// The layer count, the main layer index and the per-layer getters the host
// reads without queuing.
#include "api/EntryPoints.h"
#include "brushes/ColorMap.h"
#include "renderer/BrushSettings.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"

#include <cstdio>

namespace {

// The layer an index names, or null (logged) for an index that names none.
Layer* CheckedLayer(const char* entryPoint, int32_t index)
{
    if (!DrawingRendererState_CheckLayerIndex(entryPoint, index, Layers_Count()))
        return nullptr;
    return Layers_Get(index);
}

} // namespace

int64_t PE_ENTRY(GetLayerCount)(JNIEnv*, JClass)
{
    return Layers_Count();
}

int64_t PE_ENTRY(NumberOfLayers)(JNIEnv*, JClass)
{
    return Layers_Count();
}

int64_t PE_ENTRY(GetLayerIndex)(JNIEnv*, JClass)
{
    return DrawingRenderer_GetMainLayerIndex();
}

// Any value is stored: the main index is clamped when read, so -1 (or the
// layer count) selects the top layer.
void PE_ENTRY(SetLayerIndex)(JNIEnv*, JClass, int32_t index)
{
    EngineLockScope locked;
    layerIndex = index;
    // A dual brush follows the alpha lock of the layer it now paints on.
    if (Layer* main = layers ? DrawingRenderer_GetMainLayer() : nullptr)
        DrawingRenderer_SetDualBrushPlain(Layer_IsAlphaLockedOnRender(main));
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

float PE_ENTRY(GetOpacity)(JNIEnv*, JClass, int32_t index)
{
    Layer* layer = CheckedLayer("GetOpacity", index);
    return layer ? Layer_GetOpacity(layer) : 0.0f;
}

bool PE_ENTRY(IsAlphaLocked)(JNIEnv*, JClass, int32_t index)
{
    Layer* layer = CheckedLayer("IsAlphaLocked", index);
    return layer && Layer_IsAlphaLockedOnRender(layer);
}

bool PE_ENTRY(IsHidden)(JNIEnv*, JClass, int32_t index)
{
    Layer* layer = CheckedLayer("IsHidden", index);
    return layer && Layer_IsHidden(layer);
}

int64_t PE_ENTRY(GetCompositingMode)(JNIEnv*, JClass, int32_t index)
{
    // The host's mode, as the layer's blend factors encode it.
    Layer* layer = CheckedLayer("GetCompositingMode", index);
    if (!layer)
        return 0;
    if (Layer_GetBlendSrcFactor(layer) == GL_DST_COLOR)
        return 1;
    return Layer_GetBlendDstFactor(layer) == GL_ONE_MINUS_SRC_COLOR ? 2 : 0;
}

HostObject PE_ENTRY(GetUniqueIdentifier)(JNIEnv* env, JClass, int32_t index)
{
    if (!layers)
        return nullptr;
    Layer* layer = CheckedLayer("GetUniqueIdentifier", index);
    if (!layer)
        return nullptr;
    char identity[32];
    int length = std::snprintf(identity, sizeof identity, "layer-%llu",
                               static_cast<unsigned long long>(layer->identifier));
    // The host reads the identity with its terminating NUL counted.
    return CreateStringObject(env, identity, length + 1);
}

bool PE_ENTRY(IsLayerEmpty)(JNIEnv*, JClass, int32_t index)
{
    if (!layers)
        return true;
    Layer* layer = CheckedLayer("IsLayerEmpty", index);
    return !layer || Layer_IsEmpty(layer);
}
