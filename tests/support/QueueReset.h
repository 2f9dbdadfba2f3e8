// Frees whatever a test left queued without running it (the events carry no
// argument records), so tests do not see each other's events.
#pragma once

#include "renderer/DrawingRendererEvent.h"
#include "runtime/Array.h"

#include <cstdlib>

inline void QueueReset()
{
    while (eventQueue) {
        Array* leftover = eventQueue;
        eventQueue = nullptr;
        for (ArrayIterator i = Array_Iterator(leftover); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            std::free(ArrayIterator_GetData(i));
        Array_Free(leftover);
    }
}
