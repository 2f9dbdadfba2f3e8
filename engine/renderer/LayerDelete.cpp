/*
 * Turns a delete request into a group of undo records and supplies the callbacks that play the
 * deletion forward and back. The index reaches the callbacks only through the record's name, which
 * they parse again on each call. Stacking, undo and redo thus depend on the layer order being the
 * same as when the name was written.
 */
#include "renderer/LayerDelete.h"

#include "api/EntryPoints.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerBlank.h"
#include "renderer/LayerStateRecords.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/UndoStack.h"

#include <cstdint>
#include <cstdio>

namespace {

// Refuses an index at or past the layer count, so that a removal naming no layer does nothing.
bool ParseIndex(const char* name, int32_t* index)
{
    unsigned parsed = 0;
    if (std::sscanf(name, "deleteLayer#%u", &parsed) != 1 || parsed >= Layers_Count())
        return false;
    *index = static_cast<int32_t>(parsed);
    return true;
}

void* DrawingRenderer_PrepareDeleteLayer(const UndoStackCallbackArgs* arguments)
{
    int32_t index;
    if (ParseIndex(arguments->name, &index))
        Layers_Remove(index);
    return nullptr;
}

void DrawingRenderer_UndoDeleteLayer(const UndoStackCallbackArgs* arguments)
{
    // An index equal to the count is allowed here, since the layer is already gone: deleting layer
    // 2 of three leaves two, and the blank goes back in at 2, the end.
    unsigned index = 0;
    if (std::sscanf(arguments->name, "deleteLayer#%u", &index) != 1 || index > Layers_Count())
        return;
    if (Layer* blank = LayerBlank_MakeDocumentLayer(documentSize.x, documentSize.y))
        Layers_Insert(blank, static_cast<int32_t>(index));
}

void DrawingRenderer_RedoDeleteLayer(const UndoStackCallbackArgs* arguments)
{
    DrawingRenderer_PrepareDeleteLayer(arguments);
}

void DrawingRenderer_DeleteLayer(DrawingRendererEvent* event)
{
    DrawingRenderer_StackDeleteLayer(static_cast<int32_t>(reinterpret_cast<intptr_t>(event->arguments)));
}

} // namespace

bool DrawingRenderer_StackDeleteLayer(int32_t index)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("DeleteLayer", index, Layers_Count()))
        return false;
    if (!undoStack) {
        Layers_Remove(index);
        return true;
    }
    UndoStack_OpenGroup(undoStack);
    curveArea = DrawingRenderer_WholeDocumentArea();
    // The state records must be stacked while the layer still exists, because stacking the delete
    // record below removes it.
    DrawingRenderer_StackLayerState(index);
    char name[512] = {};
    std::snprintf(name, sizeof name, "deleteLayer#%u", static_cast<unsigned>(index));
    UndoStack_Stack(undoStack, name, DrawingRenderer_PrepareDeleteLayer, DrawingRenderer_UndoDeleteLayer, DrawingRenderer_RedoDeleteLayer, nullptr);
    UndoStack_CloseGroup(undoStack);
    return true;
}

void PE_ENTRY(DeleteLayer)(JNIEnv*, JClass, int32_t index)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(DrawingRenderer_DeleteLayer, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
}
