/*
 * Takes undo, redo and snapshot requests from the host, queues them under the engine lock and lets
 * the frame carry them out. The undo, redo, group and clear handlers share one function that lands
 * a floating sticker before it touches the undo stack. A layer snapshot is a record whose name
 * carries the layer index and the redoable flag: one callback reads the pixels when it is stacked,
 * one writes them back, and one discards them. The callbacks find the layer again from that name.
 */
#include "renderer/UndoRecords.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "api/HostProtocols.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/StackLayerElement.h"
#include "renderer/Sticker.h"
#include "renderer/StickerCommit.h"
#include "renderer/TouchInput.h"
#include "runtime/Dictionary.h"
#include "runtime/HostBridge.h"
#include "runtime/HostData.h"
#include "runtime/HostFiles.h"
#include "runtime/Layer.h"
#include "runtime/Lock.h"
#include "runtime/Log.h"
#include "runtime/UndoStack.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Tested when a snapshot is about to be stacked, not when it is queued, so setting it also holds
// back requests already waiting. Undo and redo of existing records ignore it.
bool disableUndoStack = false;

namespace {

constexpr float Epsilon = 0.00001f;

// Compares within a tolerance because the fields are floats. An empty area of size {0, 0} is not
// the marker and goes through the ordinary clipping.
bool IsWholeLayerMarker(Rect area)
{
    return std::fabs(area.origin.x) < Epsilon && std::fabs(area.origin.y) < Epsilon && std::fabs(area.size.width + 1.0f) < Epsilon &&
           std::fabs(area.size.height + 1.0f) < Epsilon;
}

int32_t Clip(double value, int32_t limit)
{
    // Written as a negated test so that NaN also gives 0. Both bounds are checked before the cast
    // because converting a double outside the int32_t range is undefined.
    if (!(value > 0.0))
        return 0;
    return value > limit ? limit : static_cast<int32_t>(value);
}

bool ParseLayerName(const char* name, uint32_t* index, bool* redoable)
{
    // The defaults stand for whatever the name leaves out: "layer#3" gives index 3 and redoable
    // true, and a name that does not match gives 0xFFFFFFFF, the alpha layer's index.
    unsigned parsedIndex = 0xFFFFFFFFu, parsedRedoable = 1;
    int fields = std::sscanf(name, "layer#%u#%u", &parsedIndex, &parsedRedoable);
    *index = parsedIndex;
    *redoable = parsedRedoable != 0;
    return fields >= 1;
}

// The layer or its copy in `boundLayers` for the alpha and super layers.
Layer* SnapshotSource(Layer* layer)
{
    if (!boundLayers)
        return layer;
    const char* key = layer == alphaLayer ? "alphaLayer" : layer == superLayer ? "superLayer" : nullptr;
    if (!key)
        return layer;
    auto* copy = static_cast<Layer*>(Dictionary_Get(boundLayers, key));
    return copy ? copy : layer;
}

// Uses the same keys as SnapshotSource but answers null when there is no copy, so ApplyToLayer
// knows that only the layer itself needs writing.
Layer* BoundCopy(Layer* layer)
{
    if (!boundLayers)
        return nullptr;
    const char* key = layer == alphaLayer ? "alphaLayer" : layer == superLayer ? "superLayer" : nullptr;
    return key ? static_cast<Layer*>(Dictionary_Get(boundLayers, key)) : nullptr;
}

// Takes the element's region of `source` into its pixels (at once or over
// the next frames) and queues it for the writer once read.
void SetLayer(Layer* source, StackLayerElement* element)
{
    SnapshotReadback_Take(source, element);
}

void Upload(Layer* layer, const StackLayerElement* element, const uint8_t* bytes)
{
    Layer_BindTexture(layer);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, element->x, element->y, element->width, element->height, element->format,
                    GL_UNSIGNED_BYTE, bytes);
}

// Answers the data the record keeps, or null without a layer or an element. When only the pixel
// buffer cannot be allocated, the element is still answered, but no readback is started for it.
void* PrepareSetLayer(const UndoStackCallbackArgs* arguments)
{
    uint32_t index;
    bool redoable;
    ParseLayerName(arguments->name, &index, &redoable);
    Layer* layer = DrawingRenderer_ResolveRecordLayer(index);
    if (!layer)
        return nullptr;
    UndoRegion region = DrawingRenderer_LayerSnapshotRegion(curveArea, static_cast<int32_t>(Layer_GetWidth(layer)),
                                                            static_cast<int32_t>(Layer_GetHeight(layer)),
                                                            contentScaleFactor);
    StackLayerElement* element =
        StackLayerElement_Create(region.x, region.y, region.width, region.height, 4, redoable);
    if (!element)
        return nullptr;
    element->wasEmpty = Layer_IsEmpty(layer);
    if (StackLayerElement_AllocatePixels(element))
        SetLayer(SnapshotSource(layer), element);
    return element;
}

bool LayerEmptyFlag(void* target)
{
    return Layer_IsEmpty(static_cast<Layer*>(target));
}

void SetLayerEmptyFlag(void* target, bool flag)
{
    Layer_SetEmpty(static_cast<Layer*>(target), flag);
}

void RefillFromLayer(void* target, StackLayerElement* element)
{
    SetLayer(static_cast<Layer*>(target), element); // the layer itself, never a bound copy
}

// Writes the bound copy too. Otherwise it would differ from its layer after an undo, and the next
// snapshot, which prefers the copy, would take stale pixels.
void ApplyToLayer(void* target, const StackLayerElement* element, const uint8_t* bytes)
{
    auto* layer = static_cast<Layer*>(target);
    Upload(layer, element, bytes);
    if (Layer* copy = BoundCopy(layer))
        Upload(copy, element, bytes);
}

// Serves as the undo callback and, for redoable records, as the redo callback too: the restore
// keeps the layer's current pixels, so running it again swaps them back.
void UndoSetLayer(const UndoStackCallbackArgs* arguments)
{
    auto* element = static_cast<StackLayerElement*>(*arguments->data);
    uint32_t index;
    bool redoable;
    ParseLayerName(arguments->name, &index, &redoable);
    Layer* layer = DrawingRenderer_ResolveRecordLayer(index);
    if (!element || !layer)
        return;
    // A large region may still be in the middle of its readback; its pixels must be complete
    // before they are written back.
    SnapshotReadback_Finish(element);
    StackLayerRestoreTarget target{LayerEmptyFlag, SetLayerEmptyFlag, RefillFromLayer, ApplyToLayer, layer};
    StackLayerElement_Restore(element, &target, arguments->name);
}

void UnstackSetLayer(const UndoStackCallbackArgs* arguments)
{
    auto* element = static_cast<StackLayerElement*>(*arguments->data);
    if (!element)
        return;
    // Stops a readback still under way before the element it fills is freed.
    SnapshotReadback_Cancel(element);
    Lock_Lock(UndoStackLayer_Lock);
    StackLayerElement_Destroy(element);
    Lock_Unlock(UndoStackLayer_Lock);
    *arguments->data = nullptr;
}

struct StackLayerArguments {
    int32_t index;
    bool redoable;
};

// The host asks for a snapshot of a layer it is about to change as a
// whole; whatever dirty rectangle the last stroke left would make its undo
// partial.
void CallStackLayer(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<StackLayerArguments*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "CallStackLayer");
    Rect area = curveArea;
    // PrepareSetLayer takes its region from curveArea, so the whole-layer value is in place only
    // while the record is stacked; the earlier rectangle is put back afterwards.
    curveArea = RectNull;
    DrawingRenderer_StackLayer(arguments->index, arguments->redoable);
    curveArea = area;
    std::free(arguments);
}

// Tells a recording that the next record is an undo or a redo. The event
// holds the record handler that was set at the call (retained), so a
// recording stopped before the frame still hears of it.
void SendRecordMethod(DrawingRendererEvent* event, const HostProtocolMethod& notice)
{
    auto target = static_cast<HostObject>(event->arguments);
    HostMethod method = HostCallback_Find(event->environment, target, notice.name, notice.signature, notice.missing);
    if (method)
        CallMethod(event->environment, target, method);
    // Balances the Retain in QueueRecordNotice, and must run even when the method was not found.
    Release(event->environment, target);
}

void CallUndoRecord(DrawingRendererEvent* event)
{
    SendRecordMethod(event, HostProtocolMethods::UndoRecord);
}
void CallRedoRecord(DrawingRendererEvent* event)
{
    SendRecordMethod(event, HostProtocolMethods::RedoRecord);
}

void CallUndo(DrawingRendererEvent*)
{
    DrawingRenderer_CallUndoManager(UndoStack_Undo);
}
void CallRedo(DrawingRendererEvent*)
{
    DrawingRenderer_CallUndoManager(UndoStack_Redo);
}
void CallOpenGroup(DrawingRendererEvent*)
{
    DrawingRenderer_CallUndoManager(UndoStack_OpenGroup);
}
void CallCloseGroup(DrawingRendererEvent*)
{
    DrawingRenderer_CallUndoManager(UndoStack_CloseGroup);
}
void CallUnstackAll(DrawingRendererEvent*)
{
    DrawingRenderer_CallUndoManager(UndoStack_UnstackAll);
}

// Needs the engine lock held by the caller, and is called before the undo or redo itself is queued
// so that the recording hears of it first. The reference taken here passes to the event.
void QueueRecordNotice(DrawingRendererEventHandler handler)
{
    if (!recordHandler)
        return;
    Retain(nullptr, recordHandler);
    DrawingRenderer_AddInEventQueue(handler, recordHandler);
}

void Queue(DrawingRendererEventHandler handler)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(handler, nullptr);
}

} // namespace

UndoRegion DrawingRenderer_LayerSnapshotRegion(Rect area, int32_t width, int32_t height, Point scale)
{
    if (IsWholeLayerMarker(area))
        return UndoRegion{0, 0, width, height};
    // Floor and ceil widen the area to whole pixels, and the extra 1 adds the margin. An area at
    // (10, 20) of size 30 x 40, at scale 2 on a 200 x 300 layer, has left 19, top 39, right 81 and
    // bottom 121. Counted from the bottom, y is 300 - 121 = 179, so the region is {19, 179, 62,
    // 82}.
    int32_t left = Clip(std::floor(static_cast<double>(area.origin.x) * scale.x) - 1.0, width);
    int32_t top = Clip(std::floor(static_cast<double>(area.origin.y) * scale.y) - 1.0, height);
    int32_t right = Clip(std::ceil((static_cast<double>(area.origin.x) + area.size.width) * scale.x) + 1.0, width);
    int32_t bottom = Clip(std::ceil((static_cast<double>(area.origin.y) + area.size.height) * scale.y) + 1.0, height);
    int32_t regionWidth = std::max(right - left, 0);
    int32_t regionHeight = std::max(bottom - top, 0);
    return UndoRegion{left, height - bottom, regionWidth, regionHeight};
}

Layer* DrawingRenderer_ResolveRecordLayer(uint32_t index)
{
    // Ordinary indices are tried first. With 3 layers, 0 to 2 name a layer, 0xFFFFFFFE the super
    // layer, and 3 or 0xFFFFFFFF the alpha layer.
    if (index < Layers_Count())
        return Layers_Get(static_cast<int32_t>(index));
    return index == 0xFFFFFFFEu ? superLayer : alphaLayer;
}

void DrawingRenderer_StackLayer(int32_t layerIndex, bool redoable)
{
    if (disableUndoStack || !undoStack)
        return;
    UndoStackLayer_Init();
    char name[512] = {};
    // The cast prints -1 as 4294967295, and the parse gives the same 32 bits back, so the special
    // indices survive the trip through the text.
    std::snprintf(name, sizeof name, "layer#%u#%u", static_cast<uint32_t>(layerIndex), redoable ? 1u : 0u);
    UndoStack_Stack(undoStack, name, PrepareSetLayer, UndoSetLayer, redoable ? UndoSetLayer : nullptr,
                    UnstackSetLayer);
}

void DrawingRenderer_CallUndoManager(void (*operation)(UndoStack* stack))
{
    // A floating sticker lands first. When that landing was a cancel, it
    // undid the sticker's own record: an undo asked for has been done, and
    // a redo would only re-apply the cut without its sticker.
    bool cancelled = DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "CallUndoManager");
    // Group and clear operations go on even after a cancelled landing; only undo and redo stop
    // here.
    if (cancelled && (operation == UndoStack_Undo || operation == UndoStack_Redo))
        return;
    if (undoStack)
        operation(undoStack);
}

void PE_ENTRY(Undo)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    QueueRecordNotice(CallUndoRecord);
    DrawingRenderer_AddInEventQueue(CallUndo, nullptr);
}
void PE_ENTRY(Redo)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    QueueRecordNotice(CallRedoRecord);
    DrawingRenderer_AddInEventQueue(CallRedo, nullptr);
}
void PE_ENTRY(OpenUndoGroup)(JNIEnv*, JClass)
{
    Queue(CallOpenGroup);
}
void PE_ENTRY(CloseUndoGroup)(JNIEnv*, JClass)
{
    Queue(CallCloseGroup);
}
void PE_ENTRY(InitUndoManager)(JNIEnv*, JClass)
{
    // Clears the existing stack rather than creating one; with no stack set, the handler still
    // lands a floating sticker.
    Queue(CallUnstackAll);
}

void PE_ENTRY(StackLayer)(JNIEnv*, JClass, int32_t layerIndex, bool redoable)
{
    EngineLockScope locked;
    // The event outlives this call, so its arguments go on the heap; CallStackLayer frees them
    // after use.
    auto* arguments = static_cast<StackLayerArguments*>(std::malloc(sizeof(StackLayerArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "StackLayer: out of memory, not queued\n");
        return;
    }
    *arguments = StackLayerArguments{layerIndex, redoable};
    DrawingRenderer_AddInEventQueue(CallStackLayer, arguments);
}

bool PE_ENTRY(CanUndo)(JNIEnv*, JClass)
{
    // A non-null allPoints means a stroke is live. During a stroke or a drag neither undo nor redo
    // is offered.
    if (allPoints || stickerTouched || textTouched)
        return false;
    // Undoing with a floating sticker lands (or cancels) it first.
    return (undoStack && UndoStack_CanUndo(undoStack)) || Sticker_Exists();
}

bool PE_ENTRY(CanRedo)(JNIEnv*, JClass)
{
    if (allPoints || stickerTouched || textTouched || Sticker_Exists())
        return false;
    return undoStack && UndoStack_CanRedo(undoStack);
}

void PE_ENTRY(DisableUndoStack)(JNIEnv*, JClass, bool disable)
{
    disableUndoStack = disable;
}

bool PE_ENTRY(IsUndoStackEnable)(JNIEnv*, JClass)
{
    return !disableUndoStack;
}
