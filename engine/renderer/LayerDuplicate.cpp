/*
 * Copies a layer and inserts the copy directly above it, either at once or through an undo record
 * whose callbacks read the index back from the record's name. The event handler takes the queued
 * index, stacks the record and then restarts the colour map. Stacking and redo share one path, so
 * a redo makes a new copy from the layer as it stands then.
 */
#include "renderer/LayerDuplicate.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerReplica.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdint>
#include <cstdio>

namespace {

bool ParseIndex(const char* name, int32_t* index)
{
    unsigned parsed = 0;
    if (std::sscanf(name, "duplicateLayer#%u", &parsed) != 1)
        return false;
    *index = static_cast<int32_t>(parsed);
    return true;
}

void* DrawingRenderer_PrepareDuplicateLayer(const UndoStackCallbackArgs* arguments)
{
    int32_t index;
    if (ParseIndex(arguments->name, &index))
        DrawingRenderer_UndoStackDuplicateLayer(index);
    return nullptr;
}

// The name holds the source's index, not the copy's: for "duplicateLayer#2" the copy went in at 3,
// so 3 is removed and the original stays at 2.
void DrawingRenderer_UndoDuplicateLayer(const UndoStackCallbackArgs* arguments)
{
    int32_t index;
    if (ParseIndex(arguments->name, &index))
        Layers_Remove(index + 1);
}

void DrawingRenderer_RedoDuplicateLayer(const UndoStackCallbackArgs* arguments)
{
    DrawingRenderer_PrepareDuplicateLayer(arguments);
}

// The queued argument is the index itself cast to a pointer, so there is nothing to free. The
// colour map is restarted whatever the stacking answers, even when it refused.
void DrawingRenderer_Duplicate(DrawingRendererEvent* event)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "Duplicate");
    DrawingRenderer_StackDuplicateLayer(static_cast<int32_t>(reinterpret_cast<intptr_t>(event->arguments)));
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

} // namespace

void DrawingRenderer_UndoStackDuplicateLayer(int32_t index)
{
    // When no copy can be made the layer list stays as it was.
    Layer* copy = LayerReplica_Make(Layers_Get(index), LayerReplicaMirror::None);
    if (copy)
        Layers_Insert(copy, index + 1);
}

bool DrawingRenderer_StackDuplicateLayer(int32_t index)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("Duplicate", index, Layers_Count()))
        return false;
    if (!undoStack) {
        DrawingRenderer_UndoStackDuplicateLayer(index);
        return true;
    }
    char name[512] = {};
    std::snprintf(name, sizeof name, "duplicateLayer#%u", static_cast<unsigned>(index));
    UndoStack_Stack(undoStack, name, DrawingRenderer_PrepareDuplicateLayer, DrawingRenderer_UndoDuplicateLayer, DrawingRenderer_RedoDuplicateLayer, nullptr);
    return true;
}

void PE_ENTRY(Duplicate)(JNIEnv*, JClass, int32_t index)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(DrawingRenderer_Duplicate, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
}
