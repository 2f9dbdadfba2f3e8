/*
 * Queues a request to empty a layer and carries it out when the event is handled. The request
 * travels in a heap block that the entry point allocates and the handler frees. The erase itself
 * can also be called directly, and then no sticker is committed first.
 */
#include "renderer/LayerErase.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerStateRecords.h"
#include "renderer/Layers.h"
#include "renderer/StickerCommit.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <cstdlib>

namespace {

struct EraseArguments {
    int32_t index;
    bool stack;
};

// The sticker is committed before the index is checked, so it lands even when the erase is then
// dropped. The block is freed here on that path too, as the erase returns normally.
void DrawingRenderer_EraseLayer(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<EraseArguments*>(event->arguments);
    // A floating sticker lands first: it never survives a change of pixels.
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "EraseLayer");
    DrawingRenderer_EraseLayerAt(arguments->index, arguments->stack);
    std::free(arguments);
}

} // namespace

void DrawingRenderer_EraseLayerAt(int32_t index, bool stack)
{
    if (!DrawingRendererState_CheckLayerIndex("EraseLayer", index, Layers_Count()))
        return;
    if (stack) {
        // The area is widened to the whole document before stacking, and the record must be
        // stacked before the erase, or it would hold the emptied pixels.
        curveArea = DrawingRenderer_WholeDocumentArea();
        DrawingRenderer_StackLayer(index, true);
    }
    Layer_EraseAll(Layers_Get(index));
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

void PE_ENTRY(EraseLayer)(JNIEnv*, JClass, int32_t index, bool stack)
{
    EngineLockScope locked;
    auto* arguments = static_cast<EraseArguments*>(std::malloc(sizeof(EraseArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "EraseLayer: out of memory, not queued\n");
        return;
    }
    *arguments = EraseArguments{index, stack};
    DrawingRenderer_AddInEventQueue(DrawingRenderer_EraseLayer, arguments);
}
