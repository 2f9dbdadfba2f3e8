/*
 * Changes a layer's hidden flag through an undo record whose name carries the index, the old flag
 * and the new one. The entry point queues the arguments, the event hands them to
 * `DrawingRenderer_StackSetHidden`, and the record's callbacks read the name back in
 * `ApplyRecord`. Without an undo stack the flag is set directly.
 */
#include "renderer/LayerHidden.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Heap block handed over with the event; `SetHiddenEvent` frees it whether or not the change was
// accepted.
struct HiddenArguments {
    int32_t index;
    bool hidden;
};

// Applies the old (undo) or new (prepare, redo) flag the record names.
void ApplyRecord(const char* name, bool useNew)
{
    unsigned index = 0, oldHidden = 0, newHidden = 0;
    // All three numbers must parse before anything is touched. For "hideLayer#2#0#1", undo takes
    // the 0 and shows layer 2, while prepare and redo take the 1 and hide it.
    if (std::sscanf(name, "hideLayer#%u#%u#%u", &index, &oldHidden, &newHidden) != 3)
        return;
    if (Layer* layer = Layers_Get(static_cast<int32_t>(index)))
        Layer_SetHidden(layer, (useNew ? newHidden : oldHidden) != 0);
}

void* PrepareSetHidden(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
    return nullptr;
}

void UndoSetHidden(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, false);
}

void RedoSetHidden(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
}

void SetHiddenEvent(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<HiddenArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetHidden");
    DrawingRenderer_StackSetHidden(arguments->index, arguments->hidden);
    std::free(arguments);
}

} // namespace

bool DrawingRenderer_StackSetHidden(int32_t index, bool hidden)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("SetHidden", index, Layers_Count()))
        return false;
    // Not tested for null: the index check above has already turned away indices outside the
    // layers.
    Layer* layer = Layers_Get(index);
    if (!undoStack) {
        Layer_SetHidden(layer, hidden);
        return true;
    }
    // Ample room: the prefix, a ten-digit index and two one-digit flags take 24 characters plus
    // the terminator.
    char name[64];
    // The old flag is read when the event runs, not when it was queued, so hiding and then showing
    // a visible layer 2 gives "#2#0#1" followed by "#2#1#0".
    std::snprintf(name, sizeof name, "hideLayer#%u#%u#%u", static_cast<unsigned>(index),
                  Layer_IsHidden(layer) ? 1u : 0u, hidden ? 1u : 0u);
    UndoStack_Stack(undoStack, name, PrepareSetHidden, UndoSetHidden, RedoSetHidden, nullptr);
    return true;
}

void PE_ENTRY(SetHidden)(JNIEnv*, JClass, int32_t index, bool hidden)
{
    EngineLockScope locked;
    auto* arguments = static_cast<HiddenArguments*>(std::malloc(sizeof(HiddenArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "SetHidden: out of memory, not queued\n");
        return;
    }
    *arguments = HiddenArguments{index, hidden};
    DrawingRenderer_AddInEventQueue(SetHiddenEvent, arguments);
}
