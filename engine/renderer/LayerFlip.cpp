/*
 * Mirrors a layer by swapping in a mirrored replica at the same index. A queued event reaches
 * `StackFlip`, which writes the axis and index into a record name; the record's callbacks parse
 * that name back and call `Mirror`. The name is thus the only state a record needs, and its format
 * must stay in step with the patterns in `ApplyRecord`.
 */
#include "renderer/LayerFlip.h"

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
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdint>
#include <cstdio>

namespace {

// The replica is made before the old layer is removed, so when none can be made the layers stay as
// they were. An index naming no layer changes nothing.
void Mirror(int32_t index, LayerReplicaMirror mirror)
{
    Layer* layer = Layers_Get(index);
    if (!layer)
        return;
    Layer* mirrored = LayerReplica_Make(layer, mirror);
    if (!mirrored)
        return;
    // Removal comes first so that the insertion at the same index puts the layers above back in
    // their places: with index 2, the old layer 3 drops to 2 and returns to 3.
    Layers_Remove(index);
    Layers_Insert(mirrored, index);
}

// Prepare, undo and redo of both records mirror once more.
void ApplyRecord(const char* name)
{
    unsigned index = 0;
    // The literal letter decides the axis: "flipLayerV#3" fails the first pattern at the V,
    // matches the second and mirrors layer 3 top to bottom. A name matching neither is ignored.
    if (std::sscanf(name, "flipLayerH#%u", &index) == 1)
        Mirror(static_cast<int32_t>(index), LayerReplicaMirror::Horizontal);
    else if (std::sscanf(name, "flipLayerV#%u", &index) == 1)
        Mirror(static_cast<int32_t>(index), LayerReplicaMirror::Vertical);
}

void* DrawingRenderer_PrepareFlipLayerH(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name);
    // No data is kept for undo, since the name already tells how to reverse the mirror.
    return nullptr;
}

void* DrawingRenderer_PrepareFlipLayerV(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name);
    return nullptr;
}

// The undo functions serve as redo too: a mirror undoes itself.
void DrawingRenderer_UndoFlipLayerH(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name);
}

void DrawingRenderer_UndoFlipLayerV(const UndoStackCallbackArgs* arguments)
{
    ApplyRecord(arguments->name);
}

// Answers true once the index is accepted and the mirror has been handed on, either directly or
// through the record.
bool StackFlip(const char* format, int32_t index, LayerReplicaMirror mirror, UndoStackPrepareFunction prepare,
               UndoStackFunction undo)
{
    if (disableUndoStack)
        return false;
    if (!DrawingRendererState_CheckLayerIndex("Flip", index, Layers_Count()))
        return false;
    if (!undoStack) {
        Mirror(index, mirror);
        return true;
    }
    char name[512] = {};
    std::snprintf(name, sizeof name, format, static_cast<unsigned>(index));
    // Stacking runs `prepare`, which makes the first mirror; a further `Mirror` call here would
    // turn the layer back.
    UndoStack_Stack(undoStack, name, prepare, undo, undo, nullptr);
    return true;
}

// Undoes the packing done in `PEFlip`: the index is the pointer's value, not an address, and going
// through `intptr_t` keeps the sign, so -1 comes back as -1 and reaches the index check.
int32_t EventIndex(const DrawingRendererEvent* event)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(event->arguments));
}

void DrawingRenderer_FlipH(DrawingRendererEvent* event)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "FlipH");
    DrawingRenderer_StackFlipLayerH(EventIndex(event));
    // The answer is not used: the colour map restarts even when the flip was refused.
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

void DrawingRenderer_FlipV(DrawingRendererEvent* event)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "FlipV");
    DrawingRenderer_StackFlipLayerV(EventIndex(event));
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

} // namespace

void DrawingRenderer_UndoStackFlipLayerH(int32_t index)
{
    Mirror(index, LayerReplicaMirror::Horizontal);
}

void DrawingRenderer_UndoStackFlipLayerV(int32_t index)
{
    Mirror(index, LayerReplicaMirror::Vertical);
}

bool DrawingRenderer_StackFlipLayerH(int32_t index)
{
    return StackFlip("flipLayerH#%u", index, LayerReplicaMirror::Horizontal, DrawingRenderer_PrepareFlipLayerH,
                     DrawingRenderer_UndoFlipLayerH);
}

bool DrawingRenderer_StackFlipLayerV(int32_t index)
{
    return StackFlip("flipLayerV#%u", index, LayerReplicaMirror::Vertical, DrawingRenderer_PrepareFlipLayerV,
                     DrawingRenderer_UndoFlipLayerV);
}

void PE_ENTRY(Flip)(JNIEnv*, JClass, int32_t index, bool horizontal)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(horizontal ? DrawingRenderer_FlipH : DrawingRenderer_FlipV, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
}
