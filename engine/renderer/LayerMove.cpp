/*
 * A move travels from the entry point through the event queue to a handler, which stacks a record
 * holding nothing but the two indexes in its name. Stacking, undo and redo all go through one
 * parser that performs the move in the direction asked for. No pixels are saved, because a move is
 * reversed by swapping its indexes.
 */
#include "renderer/LayerMove.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstdlib>

namespace {

// With layers A B C D, "move#1#3" takes B out and inserts it at 3, giving A C D B. Backwards, the
// layer at 3 is taken out and inserted at 1, which restores A B C D.
void ApplyRecord(const char* name, bool forward)
{
    unsigned from = 0, to = 0;
    if (std::sscanf(name, "move#%u#%u", &from, &to) != 2)
        return;
    // A history replayed onto other layers must not move what is not there.
    if (from >= Layers_Count() || to >= Layers_Count())
        return;
    if (forward)
        Layers_Move(static_cast<int32_t>(from), static_cast<int32_t>(to));
    else
        Layers_Move(static_cast<int32_t>(to), static_cast<int32_t>(from));
}

void* PrepareMoveLayer(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
    return nullptr;
}

void UndoMoveLayer(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, false);
}

void RedoMoveLayer(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name, true);
}

struct MoveArguments {
    int32_t from;
    int32_t to;
};

// The handler owns the arguments and frees them whether or not the move was accepted; the colour
// map is restarted in both cases.
void DrawingRenderer_Move(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<MoveArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "Move");
    DrawingRenderer_StackMoveLayer(arguments->from, arguments->to);
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
    std::free(arguments);
}

} // namespace

bool DrawingRenderer_StackMoveLayer(int32_t from, int32_t to)
{
    if (disableUndoStack)
        return false;
    uint32_t count = Layers_Count();
    // Both indexes are checked before they are cast to unsigned for the name, so a negative one
    // never reaches a record.
    if (!DrawingRendererState_CheckLayerIndex("Move", from, count) ||
        !DrawingRendererState_CheckLayerIndex("Move", to, count))
        return false;
    if (!undoStack) {
        Layers_Move(from, to);
        return true;
    }
    char name[512] = {};
    std::snprintf(name, sizeof name, "move#%u#%u", static_cast<unsigned>(from), static_cast<unsigned>(to));
    UndoStack_Stack(undoStack, name, PrepareMoveLayer, UndoMoveLayer, RedoMoveLayer, nullptr);
    return true;
}

void PE_ENTRY(Move)(JNIEnv*, JClass, int32_t from, int32_t to)
{
    EngineLockScope locked;
    auto* arguments = static_cast<MoveArguments*>(std::malloc(sizeof(MoveArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "Move: out of memory, not queued\n");
        return;
    }
    *arguments = MoveArguments{from, to};
    DrawingRenderer_AddInEventQueue(DrawingRenderer_Move, arguments);
}
