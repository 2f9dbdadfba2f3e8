/*
 * Opacity changes take one of two paths. A preview writes the limited value straight to the layer
 * under the engine lock, while a commit is queued and later stacked as a record holding the old
 * and new values. Stacking, undo and redo share one parser that picks which of the two values to
 * set.
 */
#include "renderer/LayerOpacity.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Copying the bits lets a record carry the float as a whole number and give back exactly the same
// value, which rounded decimal text might not. For example, 0.25 is written as 1048576000.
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
    // A record whose index no longer names a layer is passed over.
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

struct OpacityArguments {
    int32_t index;
    float opacity;
};

void DrawingRenderer_SetOpacity(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<OpacityArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetOpacity");
    DrawingRenderer_StackSetOpacity(arguments->index, arguments->opacity);
    std::free(arguments);
}

} // namespace

float DrawingRenderer_PreviewOpacity(float opacity)
{
    // The lower limit is applied last and so wins if the limits cross: with a maximum of 0.3 and a
    // minimum of 0.5, an opacity of 1 becomes 0.3 and then 0.5.
    return std::max(std::min(opacity, maxOpacity), minOpacity);
}

// The opacity is taken as given; the preset's limits apply to previews only.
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
    // The old value has to be read before stacking, since stacking the record already sets the new
    // one.
    std::snprintf(name, sizeof name, "setLayerOpacity#%u#%u#%u", static_cast<unsigned>(index),
                  Bits(Layer_GetOpacity(layer)), Bits(opacity));
    UndoStack_Stack(undoStack, name, PrepareSetOpacity, UndoSetOpacity, RedoSetOpacity, nullptr);
    return true;
}

void PE_ENTRY(SetOpacity)(JNIEnv*, JClass, int32_t index, float opacity, bool commit)
{
    EngineLockScope locked;
    if (!layers)
        return;
    if (!commit) {
        if (DrawingRendererState_CheckLayerIndex("SetOpacity", index, Layers_Count()))
            Layer_SetOpacity(Layers_Get(index), DrawingRenderer_PreviewOpacity(opacity));
        return;
    }
    auto* arguments = static_cast<OpacityArguments*>(std::malloc(sizeof(OpacityArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "SetOpacity: out of memory, not queued\n");
        return;
    }
    *arguments = OpacityArguments{index, opacity};
    DrawingRenderer_AddInEventQueue(DrawingRenderer_SetOpacity, arguments);
}
