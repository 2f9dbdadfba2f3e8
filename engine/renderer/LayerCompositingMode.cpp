/*
 * Changes how a layer blends with those below it, as a queued event that can be undone. Draining
 * the event stacks a record whose name holds the layer index, the old mode and the new one;
 * preparing and redoing apply the new mode, undoing the old. All paths, including the one without
 * an undo stack, end in DrawingRenderer_UndoStackSetCompositingMode, which makes the actual
 * change.
 */
#include "renderer/LayerCompositingMode.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct CompositingModeArguments {
    int32_t index;
    int32_t mode;
};

// With "setLayerCompositingMode#2#0#1", undo gives layer 2 mode 0 and redo gives it mode 1. A name
// without all three numbers changes nothing.
void ApplyRecord(const char* name, bool useNew)
{
    unsigned index = 0, oldMode = 0, newMode = 0;
    if (std::sscanf(name, "setLayerCompositingMode#%u#%u#%u", &index, &oldMode, &newMode) != 3)
        return;
    // The index was valid when the record was made, but is checked again because the stack can be
    // shorter when it is replayed.
    if (index < Layers_Count())
        DrawingRenderer_UndoStackSetCompositingMode(static_cast<int32_t>(index),
                                                    static_cast<int32_t>(useNew ? newMode : oldMode));
}

void* DrawingRenderer_PrepareSetCompositingMode(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
    return nullptr;
}

void DrawingRenderer_UndoSetCompositingMode(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, false);
}

void DrawingRenderer_RedoSetCompositingMode(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
}

// The index is checked here, at drain time, rather than when the call was queued; the arguments
// are freed even if it is refused.
void DrawingRenderer_SetCompositingMode(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<CompositingModeArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetCompositingMode");
    DrawingRenderer_StackSetCompositingMode(arguments->index, arguments->mode);
    std::free(arguments);
}

} // namespace

void DrawingRenderer_UndoStackSetCompositingMode(int32_t index, int32_t mode)
{
    Layer* layer = Layers_Get(index);
    if (!layer)
        return;
    // For opaque colours, multiply gives source times destination, so 0.5 over 0.8 becomes 0.4;
    // screen gives 0.5 + 0.8 * (1 - 0.5) = 0.9. A mode not listed keeps the layer's present
    // factors but is still stored below.
    switch (mode) {
    case CompositingMode_Normal:
        Layer_SetBlendSrcFactor(layer, GL_ONE);
        Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case CompositingMode_Multiply:
        Layer_SetBlendSrcFactor(layer, GL_DST_COLOR);
        Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case CompositingMode_Screen:
        Layer_SetBlendSrcFactor(layer, GL_ONE);
        Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_COLOR);
        break;
    default:
        break;
    }
    Layer_SetCompositingMode(layer, mode);
    DrawingRenderer_SetRenderLayerCompositingMode(mode);
}

// Answers true once the mode was applied directly or handed to the undo stack, and false when undo
// is disabled or the index is out of range.
bool DrawingRenderer_StackSetCompositingMode(int32_t index, int32_t mode)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("SetCompositingMode", index, Layers_Count()))
        return false;
    if (!undoStack) {
        DrawingRenderer_UndoStackSetCompositingMode(index, mode);
        return true;
    }
    char name[512] = {};
    // The old mode must be read before stacking, since preparing the record already overwrites it.
    std::snprintf(name, sizeof name, "setLayerCompositingMode#%u#%u#%u", static_cast<unsigned>(index),
                  static_cast<unsigned>(Layer_GetCompositingMode(Layers_Get(index))), static_cast<unsigned>(mode));
    UndoStack_Stack(undoStack, name, DrawingRenderer_PrepareSetCompositingMode, DrawingRenderer_UndoSetCompositingMode, DrawingRenderer_RedoSetCompositingMode,
                    nullptr);
    return true;
}

void PE_ENTRY(SetCompositingMode)(JNIEnv*, JClass, int32_t index, int32_t mode)
{
    EngineLockScope locked;
    auto* arguments = static_cast<CompositingModeArguments*>(std::malloc(sizeof(CompositingModeArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "SetCompositingMode: out of memory, not queued\n");
        return;
    }
    *arguments = CompositingModeArguments{index, mode};
    // From here the event owns the arguments.
    DrawingRenderer_AddInEventQueue(DrawingRenderer_SetCompositingMode, arguments);
}
