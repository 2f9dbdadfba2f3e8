#include "renderer/LayerOpacity.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ApplyRecord(const char* name, bool useNew)
{
    unsigned index = 0, oldBits = 0, newBits = 0;
    if (std::sscanf(name, "setLayerOpacity#%u#%u#%u", &index, &oldBits, &newBits) != 3)
        return;
    if (Layer* layer = Layers_Get(static_cast<int32_t>(index)))
        Layer_SetOpacity(layer, FromBits(useNew ? newBits : oldBits));
}

void* PrepareSetOpacity(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
    return nullptr;
}

void UndoSetOpacity(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, false);
}

void RedoSetOpacity(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
}

} // namespace

bool DrawingRenderer_StackSetOpacity(int32_t index, float opacity)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("SetOpacity", index, Layers_Count()))
        return false;
    Layer* layer = Layers_Get(index);
    if (!undoStack) {
        Layer_SetOpacity(layer, opacity);
        return true;
    }
    char name[512] = {};
    std::snprintf(name, sizeof name, "setLayerOpacity#%u#%u#%u", static_cast<unsigned>(index),
                  Bits(Layer_GetOpacity(layer)), Bits(opacity));
    UndoStack_Stack(undoStack, name, PrepareSetOpacity, UndoSetOpacity, RedoSetOpacity, nullptr);
    return true;
}
