// StackLayerElement: the pixel snapshot behind a "layer#%u#%u" or
// "colormap#%u" undo record, and the snapshot writer that moves it to disk.
//
// An element holds a region (x, y, width, height; bytesPerPixel 4 for a
// layer, 16 for the colour map) in `pixels` until the writer thread has
// gzip-compressed it into its temporary file "stack#%u.bytes" (numbers only
// grow, never reused in a process); from then on it lives only in the file.
// The writer runs only while its queue holds work: queueing starts it, the
// pass that finds the queue empty stops it.
//
// The writer compresses `pixels` in place, without a copy and without the
// lock: a restore that drops that buffer meanwhile leaves it in
// `droppedPixels` for the writer to free once done, so the engine thread
// never waits for a region to be copied.
//
// An element whose `pixels` are still being read back from the GPU over
// several frames (SnapshotReadback.h) is `filling`: the writer takes no
// such element from its queue (the read-back queues it again once done),
// and keeps its buffer.
//
// Locking: `UndoStackLayer_Lock` guards the queue and, in every element,
// `pixels`, `fileName`, `pendingWrites`, `destroyRequested`, `writingPixels`,
// `droppedPixels` and `filling`. Callers take
// the engine lock before it, never after; the writer never takes the engine
// lock and never holds its own while it compresses or writes.
//
// Ownership: the record that stacked an element owns it and drops it with
// StackLayerElement_Destroy; a drop while a write is pending is finished by
// the writer right after the write. The element owns `pixels` and
// `fileName`, and its file.
#pragma once

#include "runtime/HostData.h"

#include <cstddef>
#include <cstdint>

struct Array;
struct Lock;
struct Thread;

struct StackLayerElement {
    int32_t x, y, width, height; // region (layer: rows from the bottom; colour map: cells from the top)
    uint32_t format;             // GL_RGBA
    int32_t bytesPerPixel;       // 4 layer, 16 colour map
    char* fileName;              // "stack#%u.bytes", null for an empty region
    uint8_t* pixels;             // width * height * bytesPerPixel, null once written
    bool wasEmpty;               // the layer's empty flag (colour map: clean flag) for the region
    bool redoable;
    int32_t pendingWrites;       // queued for the writer and not yet finished
    bool destroyRequested;       // dropped while pendingWrites was positive
    const uint8_t* writingPixels; // the buffer the writer is compressing, or null
    uint8_t* droppedPixels;      // a buffer let go while the writer read it; the writer frees it
    bool filling;                // `pixels` not complete yet: the writer leaves them
};

// The writer's lock, queue (StackLayerElement*) and thread: made on first
// use, kept for the process.
extern Lock* UndoStackLayer_Lock;
extern Array* UndoStackLayer_Queue;
extern Thread* UndoStackLayer_Thread;
extern uint32_t UndoStackLayer_UniqueIndex;

// Makes the writer's lock, queue and thread if they are not there yet.
void UndoStackLayer_Init();

// A new element for the region with no pixels and no file yet.
StackLayerElement* StackLayerElement_Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                            int32_t bytesPerPixel, bool redoable);
// Gives the element a new, zeroed buffer for its region and the next file
// name; without a region (or memory) it keeps neither. Answers whether it
// has pixels. Call with UndoStackLayer_Lock held once the element is shared.
bool StackLayerElement_AllocatePixels(StackLayerElement* element);
// Queues the element for the writer (one more pending write) and starts the
// writer when it is not running. Called without UndoStackLayer_Lock held.
void StackLayerElement_Queue(StackLayerElement* element);
// Drops the element (see above). Call with UndoStackLayer_Lock held.
void StackLayerElement_Destroy(StackLayerElement* element);
// width * height * bytesPerPixel (0 for an empty region).
size_t StackLayerElement_RegionBytes(const StackLayerElement* element);
// The bytes a restore puts back: the element's memory while it holds it,
// else its file's content when that holds the whole region; null when
// neither does (nor while it is `filling`). `*fileData` receives the data object read (or null), which
// the caller releases after using the bytes. Call with UndoStackLayer_Lock.
const uint8_t* StackLayerElement_RestoreBytes(StackLayerElement* element, HostData* fileData);
// What a restore acts on: the layer or the colour map behind an element.
struct StackLayerRestoreTarget {
    bool (*currentFlag)(void* target);             // the target's empty (clean) flag now
    void (*setFlag)(void* target, bool flag);
    // Reads the target's current region into the element's new pixels and
    // queues the element (the opposite direction of a redoable record).
    void (*refill)(void* target, StackLayerElement* element);
    void (*apply)(void* target, const StackLayerElement* element, const uint8_t* bytes);
    void* target;
};
// Puts the element's region back into the target, swapping the flag (and,
// for a redoable element, the region) with the target's. When no bytes can
// be restored the target keeps its pixels and its flag and the refusal is
// logged under `name`; an empty region swaps only the flag. Takes
// UndoStackLayer_Lock for the whole restore.
void StackLayerElement_Restore(StackLayerElement* element, const StackLayerRestoreTarget* target, const char* name);
// True while the writer has queued work or a write under way.
bool UndoStackLayer_IsBusy();

// How the writer stores a region: WriteDataInTemp unless replaced (tests
// use this to act while a write is under way); null restores it. Set it
// while the writer is idle.
using UndoStackLayerWriteFunction = bool (*)(HostData data, const char* fileName);
void UndoStackLayer_SetWriteFunction(UndoStackLayerWriteFunction function);

// One pass of the writer (on the writer thread; tests may call it).
void DrawingRenderer_UndoStackLayer_ThreadRunloop(void* userData);
