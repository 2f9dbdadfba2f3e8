/*
 * Carries a request for a new layer from the host's call to the layer stack. The entry point fills
 * in missing sizes and queues the arguments; when the event is drained, the layer is created
 * directly or through an undo record. The record holds nothing but its name, from which both the
 * first addition and a redo read the size, so the format written and the one parsed must stay the
 * same.
 */
#include "renderer/LayerAdd.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerBlank.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct AddLayerArguments {
    int32_t layerCount; // at the time of the call; not read
    int32_t width;
    int32_t height;
    bool stack;
};

// "addLayer#1024#768" gives a 1024 by 768 layer. A bare "addLayer", a missing number or a size
// that is not positive falls back to the document size at the time of the call, for both
// dimensions.
void CreateFromName(const char* name)
{
    int width = 0;
    int height = 0;
    if (std::sscanf(name, "addLayer#%d#%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        width = static_cast<int>(documentSize.x);
        height = static_cast<int>(documentSize.y);
    }
    DrawingRenderer_CreateLayer(static_cast<float>(width), static_cast<float>(height));
}

// Stacking the record runs this, which makes the first addition. Nothing has to be remembered for
// undo, hence the null.
void* PrepareAddLayer(const UndoStackCallbackArgs* arguments)
{
    CreateFromName(arguments->name);
    return nullptr;
}

// Relies on records being undone in reverse order, so that the added layer is the last again: with
// 3 layers it removes index 2. An empty stack is left alone.
void UndoAddLayer(const UndoStackCallbackArgs*)
{
    uint32_t count = Layers_Count();
    if (count > 0)
        Layers_Remove(static_cast<int32_t>(count - 1));
}

void RedoAddLayer(const UndoStackCallbackArgs* arguments)
{
    CreateFromName(arguments->name);
}

// Owns the arguments allocated by the entry point and frees them after either path.
void AddLayerEvent(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<AddLayerArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "AddLayer");
    if (arguments->stack)
        DrawingRenderer_StackAddLayer(arguments->width, arguments->height);
    else
        DrawingRenderer_CreateLayer(static_cast<float>(arguments->width), static_cast<float>(arguments->height));
    std::free(arguments);
}

} // namespace

// The new layer goes to `layers`, so the returned pointer is borrowed and the caller must not free
// it. On failure the stack is unchanged.
Layer* DrawingRenderer_CreateLayer(float width, float height)
{
    if (!layers)
        return nullptr;
    Layer* layer = LayerBlank_MakeDocumentLayer(width, height);
    if (layer)
        Layers_AddLast(layer);
    return layer;
}

void DrawingRenderer_StackAddLayer(int width, int height)
{
    if (disableUndoStack)
        return;
    if (!undoStack) {
        DrawingRenderer_CreateLayer(static_cast<float>(width), static_cast<float>(height));
        return;
    }
    // Two int values of at most 11 characters, the prefix, the separator and the terminator need
    // 33 bytes at most.
    char name[48];
    if (width == 0 || height == 0)
        std::snprintf(name, sizeof name, "addLayer");
    else
        std::snprintf(name, sizeof name, "addLayer#%d#%d", width, height);
    UndoStack_Stack(undoStack, name, PrepareAddLayer, UndoAddLayer, RedoAddLayer, nullptr);
}

// Each zero is replaced on its own: width 0 with height 500 gives the document width by 500.
// Negative sizes are refused before anything is queued.
void PE_ENTRY(AddLayer)(JNIEnv*, JClass, int32_t width, int32_t height, bool stack)
{
    EngineLockScope locked;
    auto* arguments = static_cast<AddLayerArguments*>(std::malloc(sizeof(AddLayerArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "AddLayer: out of memory, not queued\n");
        return;
    }
    if (width < 0 || height < 0) {
        Log(0, DrawingRendererTag, "AddLayer: refused size %d x %d\n", width, height);
        std::free(arguments);
        return;
    }
    *arguments = AddLayerArguments{static_cast<int32_t>(Layers_Count()),
                                   width ? width : static_cast<int32_t>(documentSize.x),
                                   height ? height : static_cast<int32_t>(documentSize.y), stack};
    DrawingRenderer_AddInEventQueue(AddLayerEvent, arguments);
}
