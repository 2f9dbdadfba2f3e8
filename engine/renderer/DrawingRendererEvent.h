// DrawingRendererEvent: the queue of operations deferred to the next frame.
//
// Entry points that change layers, read pixels, load presets or undo append
// an event {environment, handler, arguments} under the engine lock; the
// frame drains the queue when no sticker drag, stroke or tap is pending.
// Events queued while a drain runs (by handlers or by host callbacks they
// make) run in the same drain, after the current batch.
//
// A drain runs at most DrawingRenderer_MaxDrainTurns batches: a host that
// queues a new request from every callback would otherwise never let a
// drain end. What is still queued then waits for the next frame, and the
// drain logs it.
//
// Ownership: the queue owns its events; running an event hands its
// arguments to the handler, which frees them (and releases the host objects
// they retain); the drain then frees the event. Callers hold the engine lock.
#pragma once

#include "runtime/HostBridge.h"

#include <cstdint>

struct Array;
struct DrawingRendererEvent;

using DrawingRendererEventHandler = void (*)(DrawingRendererEvent* event);

struct DrawingRendererEvent {
    JNIEnv* environment; // null when queued; the drain sets the frame's
    DrawingRendererEventHandler handler;
    void* arguments; // argument record, or a small value carried in the pointer
    bool readsOnly;  // answers the host from the document and changes nothing of it
};

constexpr int32_t DrawingRenderer_MaxDrainTurns = 64;

// Events in arrival order; null until the first append after a drain.
extern Array* eventQueue;

// Appends {null, handler, arguments}. A null handler is refused (logged).
void DrawingRenderer_AddInEventQueue(DrawingRendererEventHandler handler, void* arguments);
// The same for an event that only reads the document (a layer or preview
// read-back): it leaves the kept composite as it is.
void DrawingRenderer_AddReadingEventInQueue(DrawingRendererEventHandler handler, void* arguments);
// Runs the queued events in order, and those they queue, for at most
// DrawingRenderer_MaxDrainTurns batches. Answers the number of events run;
// `changing`, when given, receives how many of them were not reading events.
int32_t DrawingRenderer_ManageEventQueue(JNIEnv* env, int32_t* changing = nullptr);
// True when events wait.
bool DrawingRenderer_HasQueuedEvents();
