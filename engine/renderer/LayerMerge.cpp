/*
 * A merge request is copied to the heap by the entry point, waits in the event queue and is
 * carried out by its handler during a frame. The handler has the state of both layers stacked
 * first and the merge record last, all in one group. The pixels are composited by the record's own
 * callback, so first stacking and redo run the same code and find the two indexes by parsing the
 * record's name. Undo reads the same name to work out where the old layers stood.
 */
#include "renderer/LayerMerge.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerBlank.h"
#include "renderer/LayerStateRecords.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct MergeArguments {
    int32_t a;
    int32_t b;
};

bool ValidPair(int32_t a, int32_t b)
{
    uint32_t count = Layers_Count();
    if (!DrawingRendererState_CheckLayerIndex("Merge", a, count) ||
        !DrawingRendererState_CheckLayerIndex("Merge", b, count))
        return false;
    if (a == b) {
        Log(0, DrawingRendererTag, "Merge: refused merging layer %d into itself\n", a);
        return false;
    }
    return true;
}

// Both outputs are written only when the whole name matches, so a caller may use them only after
// true. "mergeLayer#1#3" gives a = 1 and b = 3, while "mergeLayer#1" yields one number and is
// turned down.
bool ParsePair(const char* name, int32_t* a, int32_t* b)
{
    unsigned first = 0, second = 0;
    if (std::sscanf(name, "mergeLayer#%u#%u", &first, &second) != 2)
        return false;
    *a = static_cast<int32_t>(first);
    *b = static_cast<int32_t>(second);
    return true;
}

void* DrawingRenderer_PrepareMergeLayer(const UndoStackCallbackArgs* arguments)
{
    int32_t a, b;
    if (ParsePair(arguments->name, &a, &b))
        DrawingRenderer_UndoStackMerge(a, b);
    return nullptr;
}

void DrawingRenderer_RedoMergeLayer(const UndoStackCallbackArgs* arguments)
{
    DrawingRenderer_PrepareMergeLayer(arguments);
}

// Two blank layers where a and b were; the group's other records refill them.
void DrawingRenderer_UndoMergeLayer(const UndoStackCallbackArgs* arguments)
{
    int32_t a, b;
    if (!ParsePair(arguments->name, &a, &b) || a == b)
        return;
    // The merged layer sits one lower than b when a was below it. With a = 1 and b = 3 it is at 2:
    // it is taken out, the lower blank goes in at 2, and the upper blank inserted at 1 pushes that
    // one up to 3.
    int32_t merged = a < b ? b - 1 : b;
    Layer* result = Layers_Get(merged);
    // An index equal to the count is allowed, because the stack is one layer short at this point
    // and the upper blank may belong on its very top.
    if (!result || static_cast<uint32_t>(a) > Layers_Count())
        return;
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* lower = LayerBlank_Make(Layer_GetBackgroundColor(result), documentSize.x, documentSize.y,
                                   Layer_GetFrame(result), merged != 0);
    Layer* upper = LayerBlank_Make(transparent, documentSize.x, documentSize.y, Layer_GetFrame(result), true);
    // Both blanks must exist before the merged layer is removed, so running out of memory leaves
    // the stack as it is.
    if (!lower || !upper) {
        Layer_Free(lower);
        Layer_Free(upper);
        return;
    }
    Layers_Remove(merged);
    Layers_Insert(lower, merged);
    Layers_Insert(upper, a);
}

void DrawingRenderer_Merge(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<MergeArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "Merge");
    DrawingRenderer_StackMergeLayer(arguments->a, arguments->b);
    // The colour map starts afresh even when the merge was refused.
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
    std::free(arguments);
}

} // namespace

void DrawingRenderer_UndoStackMerge(int32_t a, int32_t b)
{
    Layer* merged = Layers_Get(a);
    Layer* into = Layers_Get(b);
    if (!merged || !into || a == b)
        return;
    Layer* result = LayerBlank_Make(Layer_GetBackgroundColor(into), documentSize.x, documentSize.y,
                                    Layer_GetFrame(into), b != 0);
    // Two targets are needed because GL does not define drawing into a texture that the same draw
    // samples. Each pass reads one of them and writes the other.
    Layer* temporary = LayerBlank_Make(Layer_GetBackgroundColor(into), documentSize.x, documentSize.y,
                                       Layer_GetFrame(into), b != 0);
    if (!result || !temporary) {
        Layer_Free(result);
        Layer_Free(temporary);
        return;
    }
    const float* bounds = Layer_GetBounds(result);
    const float view[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};

    // b with its own mode and opacity into the temporary layer.
    Layer_Use(temporary);
    Layer_SetSuperlayer(into, result);
    Layer_SetBlendSrcFactor(into, GL_ONE);
    Layer_SetBlendDstFactor(into, GL_ZERO);
    Layer_Render(into, false, view, view);
    Layer_SetSuperlayer(into, nullptr);

    // a composited over that (its shader reads the temporary layer), copied
    // into the result.
    Layer_Use(result);
    Layer_SetSuperlayer(merged, temporary);
    // One and zero overwrite the target, since the shader has already mixed in what lies beneath.
    // The factors are not put back, as both layers leave the stack below.
    Layer_SetBlendSrcFactor(merged, GL_ONE);
    Layer_SetBlendDstFactor(merged, GL_ZERO);
    Layer_Render(merged, false, view, view);
    Layer_SetSuperlayer(merged, nullptr);

    Layer_Free(temporary);
    Layer_SetEmpty(result, false);

    Layers_Remove(a);
    // Removing a shifts b down when a was lower: for a = 1 and b = 3, the second removal and the
    // insertion both happen at 2.
    if (a < b)
        --b;
    Layers_Remove(b);
    Layers_Insert(result, b);
}

bool DrawingRenderer_StackMergeLayer(int32_t a, int32_t b)
{
    if (disableUndoStack)
        return false;
    if (!ValidPair(a, b))
        return false;
    if (!undoStack) {
        DrawingRenderer_UndoStackMerge(a, b);
        return true;
    }
    // The state records must come before the merge record, because stacking that one already
    // removes both layers.
    UndoStack_OpenGroup(undoStack);
    curveArea = DrawingRenderer_WholeDocumentArea();
    DrawingRenderer_StackLayerState(a);
    DrawingRenderer_StackLayerState(b);
    char name[512] = {};
    std::snprintf(name, sizeof name, "mergeLayer#%u#%u", static_cast<unsigned>(a), static_cast<unsigned>(b));
    UndoStack_Stack(undoStack, name, DrawingRenderer_PrepareMergeLayer, DrawingRenderer_UndoMergeLayer, DrawingRenderer_RedoMergeLayer, nullptr);
    UndoStack_CloseGroup(undoStack);
    return true;
}

// The indexes are not checked here but when the event runs, as events queued earlier may still
// change the stack.
void PE_ENTRY(Merge)(JNIEnv*, JClass, int32_t a, int32_t b)
{
    EngineLockScope locked;
    auto* arguments = static_cast<MergeArguments*>(std::malloc(sizeof(MergeArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "Merge: out of memory, not queued\n");
        return;
    }
    *arguments = MergeArguments{a, b};
    DrawingRenderer_AddInEventQueue(DrawingRenderer_Merge, arguments);
}
