/*
 * Collects deferred operations in one global array and runs them in batches. Both add functions
 * share one append, which creates the array on demand; the drain detaches that array, runs and
 * frees its events, then looks for a new one. Nothing here locks, so the global pointer relies on
 * the caller's lock.
 */
#include "renderer/DrawingRendererEvent.h"

#include "api/HostCallback.h"
#include "runtime/Array.h"
#include "runtime/Log.h"

#include <cstdlib>

Array* eventQueue = nullptr;

namespace {

void Append(DrawingRendererEventHandler handler, void* arguments, bool readsOnly)
{
    if (!handler) {
        Log(0, DrawingRendererTag, "DrawingRenderer_AddInEventQueue: refused an event without a handler\n");
        return;
    }
    auto* event = static_cast<DrawingRendererEvent*>(std::malloc(sizeof(DrawingRendererEvent)));
    if (!event) {
        Log(0, DrawingRendererTag, "DrawingRenderer_AddInEventQueue: out of memory, event dropped\n");
        return;
    }
    *event = DrawingRendererEvent{nullptr, handler, arguments, readsOnly};
    if (!eventQueue)
        eventQueue = Array_Alloc();
    Array_AddLast(eventQueue, event);
}

} // namespace

void DrawingRenderer_AddInEventQueue(DrawingRendererEventHandler handler, void* arguments)
{
    Append(handler, arguments, false);
}

void DrawingRenderer_AddReadingEventInQueue(DrawingRendererEventHandler handler, void* arguments)
{
    Append(handler, arguments, true);
}

bool DrawingRenderer_HasQueuedEvents()
{
    return eventQueue && Array_Length(eventQueue) > 0;
}

int32_t DrawingRenderer_ManageEventQueue(JNIEnv* env, int32_t* changing)
{
    int32_t ran = 0;
    int32_t changed = 0;
    for (int32_t turn = 0; eventQueue; ++turn) {
        // Tested before the batch is detached, so leftover events stay in the queue: turns 0 to 63
        // run, and turn 64 stops with the array intact.
        if (turn == DrawingRenderer_MaxDrainTurns) {
            Log(0, DrawingRendererTag, "Event queue: %u events queued during %d turns wait for the next frame.\n",
                Array_Length(eventQueue), DrawingRenderer_MaxDrainTurns);
            break;
        }
        Array* batch = eventQueue;
        // Clearing the global first makes an append from a handler start a new array instead of
        // growing the one being iterated; the outer loop then picks it up.
        eventQueue = nullptr;
        Log(LogLevel_Debug, DrawingRendererTag, "Event queue not empty: %s\n", "managing events.");
        for (ArrayIterator i = Array_Iterator(batch); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
            auto* event = static_cast<DrawingRendererEvent*>(ArrayIterator_GetData(i));
            event->environment = env;
            // Events run minus this count gives the reading events.
            if (!event->readsOnly)
                ++changed;
            event->handler(event);
            std::free(event);
            ++ran;
        }
        Array_Free(batch);
    }
    if (changing)
        *changing = changed;
    return ran;
}
